#pragma once
// The JSON form of a note and of the note array files (notes.json, trash.json, JSON export).

#include "model/Note.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace NoteJson {

QJsonObject toJson(const Note &note);
std::optional<Note> fromJson(const QJsonValue &value);

// The whole array file, in list order.
QByteArray encode(const QList<Note> &notes);
// One note as it stands inside the array file (indented, without the comma between notes), and
// the array file made of such elements: joinElements of each note's element equals encode.
QByteArray encodeElement(const Note &note);
QByteArray joinElements(const QList<QByteArray> &elements);
// Fails whole: one unreadable element means no notes at all.
std::optional<QList<Note>> decode(const QByteArray &bytes);

} // namespace NoteJson
