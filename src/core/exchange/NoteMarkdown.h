#pragma once
// The Markdown note file: one "# yyyy-MM-dd" heading per day, a "- HH:mm text" line per note and
// an indented "> quote" line under it. Reading accepts a superset: other list markers, task
// boxes, times with seconds, slashes in dates, untimed lines.

#include "model/Note.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace NoteMarkdown {

// The notes in the order given, days and times in the current calendar, ended by one "\n".
QString exportMarkdown(const QList<Note> &notes);

// Notes with new ids, no links and no quote links. Lines before the first dated heading belong
// to the day of `fallbackDay`; a timed note is set to its written wall-clock time on its day, an
// untimed one to the day's start plus 0, 1, 2 … seconds in reading order. A byte-order mark at
// the start is ignored and CR LF counts as one line end.
QList<Note> parse(const QString &text, const QDateTime &fallbackDay);
// As parse(text, …) on a file's bytes read as UTF-8. Each maximal ill-formed subsequence (the
// longest start of a well-formed sequence, or else one byte) becomes one U+FFFD, as Unicode
// recommends: a truncated four-byte character is one replacement, not three.
QList<Note> parse(const QByteArray &utf8, const QDateTime &fallbackDay);

struct TimePrefix {
    std::optional<int> seconds; // since the start of the day
    QString rest;
};
// A leading "H:mm" or "HH:mm:ss" followed by white space; without one, the line unchanged.
TimePrefix splitTimePrefix(const QString &line);

} // namespace NoteMarkdown
