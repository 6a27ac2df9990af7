#pragma once
// Many short texts laid end to end, with a line break after each, so that one search runs over
// all of them instead of one search per text.

#include <QString>
#include <QStringView>

#include <vector>

class FormArena {
public:
    void assign(const std::vector<const QString *> &forms);
    qsizetype count() const { return qsizetype(m_starts.size()) - 1; }

    // The positions of the texts that contain `part`, ascending: exactly those for which
    // TextContainment::containsPrepared(text, part) holds.
    std::vector<qsizetype> containing(QStringView part) const;

private:
    QString m_text;
    std::vector<qsizetype> m_starts { 0 }; // m_starts[i]: where text i starts; last: the end
};
