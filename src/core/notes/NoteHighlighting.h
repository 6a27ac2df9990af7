#pragma once
// Cuts a note's text into the runs that the views colour: tags, amounts/dates/times, and the places
// where a filter query occurs. Positions are UTF-16 offsets (QString indices).

#include <QList>
#include <QString>

namespace NoteHighlighting {

// Upper-case keys: QML reads enumerators only when they begin with a capital.
enum class SegmentKind {
    Plain,
    Number,
    Tag,
    Match,
};

struct Segment {
    SegmentKind kind = SegmentKind::Plain;
    QString text; // the run as it stands in the note; a tag keeps its "#"

    friend bool operator==(const Segment &a, const Segment &b)
    {
        return a.kind == b.kind && a.text == b.text;
    }
};

// Plain, number and tag runs. Their texts concatenated always give the input; an empty text gives
// no segment.
QList<Segment> segments(const QString &text);

// The note's tags with their "#", in text order; a tag written twice is listed twice.
QList<QString> tags(const QString &text);

// As segments(text), with every case-insensitive occurrence of the trimmed query as a match run.
// Occurrences do not overlap and win over tags and numbers; a blank query changes nothing.
QList<Segment> segments(const QString &text, const QString &query);

} // namespace NoteHighlighting
