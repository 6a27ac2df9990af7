#pragma once
// Realistic one-line notes for the benchmarks: short mixed Chinese and English jottings with
// tags, numbers, the odd quote and link, spread over the past year.

#include "model/Note.h"
#include "notes/NoteJson.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

inline QList<Note> benchNotes(int count, quint32 seed = 42)
{
    static const QStringList openings = {
        QStringLiteral("明天下午3点开会"),      QStringLiteral("买牛奶和鸡蛋"),
        QStringLiteral("Call mom about"),       QStringLiteral("读完《三体》第二部"),
        QStringLiteral("Fix the login bug in"), QStringLiteral("周五交报告"),
        QStringLiteral("Idea: a tiny app for"), QStringLiteral("和老王吃饭"),
        QStringLiteral("Pay rent ¥ 4,200"),     QStringLiteral("健身 45 分钟"),
        QStringLiteral("Meeting notes:"),       QStringLiteral("给小李回邮件"),
    };
    static const QStringList middles = {
        QStringLiteral("the quarterly plan"),
        QStringLiteral("项目进度"),
        QStringLiteral("next week's trip"),
        QStringLiteral("搬家的事情"),
        QStringLiteral("API design review"),
        QStringLiteral("孩子的学校"),
        QStringLiteral("dentist appointment"),
        QStringLiteral("读书笔记"),
        QStringLiteral("garden 🌱"),
    };
    static const QStringList tags = {
        QStringLiteral(" #工作"),
        QStringLiteral(" #家"),
        QStringLiteral(" #idea"),
        QStringLiteral(" #读书"),
        QString(),
        QString(),
        QString(),
    };
    QRandomGenerator random(seed);
    const QDateTime end = QDateTime(QDate(2026, 12, 18), QTime(20, 0), Qt::UTC);
    QList<Note> notes;
    notes.reserve(count);
    for (int i = 0; i < count; ++i) {
        Note note;
        note.id = QUuid::createUuid();
        note.text = openings[random.bounded(int(openings.size()))] + u' '
            + middles[random.bounded(int(middles.size()))] + u' '
            + QString::number(random.bounded(1000)) + tags[random.bounded(int(tags.size()))];
        if (random.bounded(10) == 0) {
            note.quote = openings[random.bounded(int(openings.size()))];
            note.quoteID = QUuid::createUuid();
        }
        if (random.bounded(20) == 0)
            note.link = Url::parse(QStringLiteral("https://example.com/post/%1").arg(i));
        // Newest first, a few minutes to a few hours apart.
        note.createdAt = end.addSecs(-qint64(i) * 600 - random.bounded(600));
        notes.append(note);
    }
    return notes;
}

// Writes `notes` as a note file at `path`, for a store to load.
// The resident size in MiB of this process, or of another by its /proc status file.
inline double residentMB(const QString &statusFile = QStringLiteral("/proc/self/status"))
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

inline void writeNoteFile(const QString &path, const QList<Note> &notes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(NoteJson::encode(notes));
}

// The drafts of typing `line` one character at a time (a surrogate pair as one), then the emptied
// field: each is one real change of the draft.
inline QStringList typedDrafts(const QString &line)
{
    QStringList drafts;
    for (qsizetype i = 1; i <= line.size(); ++i) {
        if (line.at(i - 1).isHighSurrogate())
            continue;
        drafts.append(line.left(i));
    }
    drafts.append(QString());
    return drafts;
}
