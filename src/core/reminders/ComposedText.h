#pragma once
// The text the pattern date detector searches: canonically composed (so that its composed words
// match however the text was written), with a way back to the caller's UTF-16 offsets, and
// lower-cased without moving any offset. Pure; a text that cannot be composed is taken as it is.

#include <QList>
#include <QString>

#include <utility>

class ComposedText {
public:
    explicit ComposedText(const QString &original);

    const QString &text() const { return m_text; }

    // The caller's offset at or before (for a start) or at or after (for an end) a composed one.
    qsizetype originalStart(qsizetype composed) const;
    qsizetype originalEnd(qsizetype composed) const;

    // Simple (one-to-one) lower-casing, which keeps every UTF-16 offset.
    static QString lowercasedKeepingOffsets(const QString &text);

private:
    using Mark = std::pair<qsizetype, qsizetype>; // (composed offset, original offset)

    QString m_text;
    QList<Mark> m_marks; // ascending
};
