#pragma once
// The golden files under tests/data: expected bytes and outcomes written once by earlier coders,
// which the current ones must still match.
//
// outcomes.txt holds one "key<TAB>value" line per case. Long runs of generated cases are kept as
// digests of blocks of their outcomes, so a mismatch names its block rather than its case.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The bytes of tests/data/<path> (empty when missing).
QByteArray goldenFile(const QString &path);
// The key/value lines of a golden outcomes file.
QHash<QString, QString> goldenOutcomes(const QString &path);
// A text in printable ASCII: other UTF-16 units (and "\" and "|") as \uXXXX.
QString goldenEscaped(const QString &text);
// Short digests of consecutive blocks of outcomes.
QStringList goldenBlockDigests(const QStringList &outcomes, int block = 1000);
// The SHA-256 of bytes, shortened as the block digests are.
QString goldenDigest(const QByteArray &bytes);
