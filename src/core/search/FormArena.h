#pragma once
// Many short texts laid end to end, with a line break after each, so that one search runs over
// all of them instead of one search per text. The arena is the only copy it keeps of each text.
// Const members may run on several threads at once; changes need the arena to themselves.

#include <QString>
#include <QStringView>

#include <vector>

class FormArena {
public:
    // `forms` must not view into this arena.
    void assign(const std::vector<QStringView> &forms);
    // Adds one text at the end; `squeeze` then gives back much room kept for more.
    void reserve(qsizetype characters, qsizetype forms);
    void append(QStringView form);
    void squeeze();
    qsizetype characters() const { return m_text.size(); }
    qsizetype count() const { return qsizetype(m_starts.size()) - 1; }
    QStringView form(qsizetype i) const
    {
        return QStringView(m_text).mid(m_starts[size_t(i)],
                                       m_starts[size_t(i) + 1] - m_starts[size_t(i)] - 1);
    }
    size_t bytesUsed() const
    {
        return size_t(m_text.capacity()) * sizeof(QChar) + m_starts.capacity() * sizeof(qsizetype);
    }

    // The positions of the texts that contain `part`, ascending: exactly those for which
    // TextContainment::containsPrepared(text, part) holds.
    std::vector<qsizetype> containing(QStringView part) const;

private:
    QString m_text;
    std::vector<qsizetype> m_starts { 0 }; // m_starts[i]: where text i starts; last: the end
};
