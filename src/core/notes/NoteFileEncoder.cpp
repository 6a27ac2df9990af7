#include "notes/NoteFileEncoder.h"

#include "notes/NoteJson.h"

#include <QHash>

namespace {

// Two copies of one QString share their data, so most unchanged notes compare by pointer.
bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameNote(const Note &a, const Note &b)
{
    return a.id == b.id && sameText(a.text, b.text) && a.createdAt == b.createdAt
        && a.quote.has_value() == b.quote.has_value() && (!a.quote || sameText(*a.quote, *b.quote))
        && a.quoteID == b.quoteID && a.link == b.link;
}

} // namespace

QList<QByteArray> NoteFileEncoder::encode(const QList<Note> &notes)
{
    QByteArray file = std::move(m_spare);
    file.resize(0);
    if (notes.isEmpty()) {
        file.append("[\n\n]", 4);
    } else {
        file.reserve(m_file.size() + 4096);
        file.append("[\n", 2);
    }
    std::vector<Span> spans;
    spans.reserve(size_t(notes.size()));

    // Old elements waiting to be copied: bytes [runFrom, runTo) of the old file, which hold them
    // with the ",\n" between them as the new file wants them.
    qsizetype runFrom = -1;
    qsizetype runTo = -1;
    const auto flush = [&] {
        if (runFrom >= 0)
            file.append(m_file.constData() + runFrom, runTo - runFrom);
        runFrom = -1;
    };

    QHash<QUuid, qsizetype> oldIndex; // made only when the lists part
    qsizetype j = 0; // the old note expected next
    qsizetype lastOld = -2; // the old index of the previous note, when it was copied
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const Note &note = notes.at(i);
        // Where this note stood in the old list: in step, one further on (the one in step was
        // removed), nowhere (it was added in front of the one in step), or found by its id.
        qsizetype old = -1;
        if (j < m_notes.size() && note.id == m_notes.at(j).id) {
            old = j;
        } else if (j + 1 < m_notes.size() && note.id == m_notes.at(j + 1).id) {
            old = j + 1;
        } else if (j < m_notes.size() && i + 1 < notes.size()
                   && notes.at(i + 1).id == m_notes.at(j).id) {
            old = -1;
        } else if (!m_notes.isEmpty()) {
            if (oldIndex.isEmpty()) {
                oldIndex.reserve(m_notes.size());
                for (qsizetype k = m_notes.size() - 1; k >= 0; --k)
                    oldIndex.insert(m_notes.at(k).id, k);
            }
            old = oldIndex.value(note.id, -1);
        }
        if (old >= 0)
            j = old + 1;
        const bool kept = old >= 0 && sameNote(note, m_notes.at(old));

        if (kept && runFrom >= 0 && old == lastOld + 1) {
            // The next element of the run: it follows the previous one in the old file too.
            const Span &was = m_spans[size_t(old)];
            spans.push_back({ file.size() + (was.offset - runFrom), was.size });
            runTo = was.offset + was.size;
        } else {
            flush();
            if (i > 0)
                file.append(",\n", 2);
            if (kept) {
                const Span &was = m_spans[size_t(old)];
                spans.push_back({ file.size(), was.size });
                runFrom = was.offset;
                runTo = was.offset + was.size;
            } else {
                const QByteArray element = NoteJson::encodeElement(note);
                spans.push_back({ file.size(), element.size() });
                file.append(element);
            }
        }
        lastOld = kept ? old : -2;
    }
    flush();
    if (!notes.isEmpty())
        file.append("\n]", 2);

    m_spare = std::move(m_file);
    m_file = std::move(file);
    m_spans = std::move(spans);
    m_notes = notes;
    return { m_file };
}
