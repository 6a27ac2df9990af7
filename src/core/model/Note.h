#pragma once
// The note record and the two small records of the lists.

#include "model/Url.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct Note {
    QUuid id;
    QString text;
    std::optional<QString> quote;
    std::optional<QUuid> quoteID;
    std::optional<Url> link;
    QDateTime createdAt; // exact to the millisecond in memory; files keep whole seconds

    friend bool operator==(const Note &a, const Note &b)
    {
        return a.id == b.id && a.text == b.text && a.quote == b.quote && a.quoteID == b.quoteID
            && a.link == b.link && a.createdAt == b.createdAt;
    }
};

// One day of a list: the start of the day in the current calendar and its notes in list order.
struct DaySection {
    QDateTime day;
    QList<Note> notes;

    friend bool operator==(const DaySection &a, const DaySection &b)
    {
        return a.day == b.day && a.notes == b.notes;
    }
};

// One tag of the tag list: its name without "#" and its occurrences in the live notes.
struct TagSummary {
    QString name;
    qint64 count = 0;

    friend bool operator==(const TagSummary &a, const TagSummary &b)
    {
        return a.name == b.name && a.count == b.count;
    }
};
