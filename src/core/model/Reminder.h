#pragma once
// The reminder record: one moment tied to one note.

#include <QDateTime>
#include <QString>
#include <QUuid>

struct Reminder {
    QUuid id;
    QUuid noteID;
    QString text;     // the content: the notification's body and the line the lists show
    QString fullText; // the whole trimmed note text when the reminder was made
    QDateTime fireAt;
    QDateTime createdAt;

    friend bool operator==(const Reminder &a, const Reminder &b)
    {
        return a.id == b.id && a.noteID == b.noteID && a.text == b.text
            && a.fullText == b.fullText && a.fireAt == b.fireAt && a.createdAt == b.createdAt;
    }
};
