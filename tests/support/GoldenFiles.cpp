/*
 * Reads expected results from the test data folder and brings actual ones into the same form for
 * comparison. Texts are escaped to plain ASCII, and long lists are shortened to digests, so both
 * sides must go through the same steps in the same order.
 */
#include "support/GoldenFiles.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

// An unreadable file and an empty one both give empty bytes.
QByteArray goldenFile(const QString &path)
{
    QFile file(QStringLiteral(NIMBREL_TEST_DATA_DIR "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QHash<QString, QString> goldenOutcomes(const QString &path)
{
    QHash<QString, QString> outcomes;
    // Splits at the first tab, so a value may hold further tabs. Lines without a tab are skipped,
    // and a repeated key keeps its last value.
    for (const QByteArray &line : goldenFile(path).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab >= 0)
            outcomes.insert(QString::fromUtf8(line.left(tab)),
                            QString::fromUtf8(line.mid(tab + 1)));
    }
    return outcomes;
}

QString goldenEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != u'\\' && u != u'|')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar(u'0'));
    }
    return out;
}

QStringList goldenBlockDigests(const QStringList &outcomes, int block)
{
    QStringList digests;
    // The block size must be above zero or the loop would not advance. With 2500 outcomes and
    // blocks of 1000, the last digest covers 500.
    for (qsizetype at = 0; at < outcomes.size(); at += block) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qsizetype i = at; i < std::min(outcomes.size(), at + block); ++i) {
            hash.addData(outcomes.at(i).toUtf8());
            // The newline marks where an outcome ends, so "ab", "c" and "a", "bc" hash
            // differently.
            hash.addData("\n");
        }
        digests.append(QString::fromLatin1(hash.result().toHex().left(16)));
    }
    return digests;
}

QString goldenDigest(const QByteArray &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}
