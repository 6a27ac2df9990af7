#include "search/FormArena.h"

#include "search/TextContainment.h"
#include "text/TextUtil.h"

#include <algorithm>

void FormArena::assign(const std::vector<QStringView> &forms)
{
    qsizetype size = 0;
    for (QStringView form : forms)
        size += form.size() + 1;
    m_text.clear();
    m_text.reserve(size);
    m_starts.assign(forms.size() + 1, 0);
    for (size_t i = 0; i < forms.size(); ++i) {
        m_starts[i] = m_text.size();
        m_text += forms[i];
        m_text += QLatin1Char('\n');
    }
    m_starts[forms.size()] = m_text.size();
}

void FormArena::reserve(qsizetype characters, qsizetype forms)
{
    m_text.reserve(characters);
    m_starts.reserve(size_t(forms) + 1);
}

void FormArena::append(QStringView form)
{
    m_text += form;
    m_text += QLatin1Char('\n');
    m_starts.push_back(m_text.size());
}

void FormArena::squeeze()
{
    // A little room is left alone: giving it back copies the whole text.
    if (m_text.capacity() - m_text.size() > m_text.size() / 16 + 64)
        m_text.squeeze();
    m_starts.shrink_to_fit();
}

std::vector<qsizetype> FormArena::containing(QStringView part) const
{
    std::vector<qsizetype> found;
    if (part.isEmpty())
        return found;
    // An occurrence counts when it lies within one text and on that text's character
    // boundaries, judged on the text alone; the search then goes on at the next text.
    const QStringView all(m_text);
    const auto starts = m_starts.begin();
    const qsizetype texts = count();
    qsizetype text = 0;
    qsizetype from = 0;
    while (text < texts) {
        const qsizetype at = all.indexOf(part, from);
        if (at < 0)
            break;
        text = qsizetype(std::upper_bound(starts + text, starts + texts + 1, at) - starts) - 1;
        const qsizetype start = m_starts[size_t(text)];
        const qsizetype end = m_starts[size_t(text) + 1] - 1; // the line break
        if (at + part.size() <= end) {
            const QStringView form = all.mid(start, end - start);
            if (TextUtil::isCharacterBoundary(form, at - start)
                && TextUtil::isCharacterBoundary(form, at - start + part.size())) {
                found.push_back(text);
                from = end + 1;
                ++text;
                continue;
            }
        }
        from = at + 1;
    }
    return found;
}
