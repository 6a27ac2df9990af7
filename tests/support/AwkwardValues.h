#pragma once
// Seeded generators of awkward values for the coding tests: texts made of the pieces that need
// care in JSON and UTF-8/UTF-16, and moments around the edges of the date form. The golden files
// were written from these exact sequences, so they must not change.

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>

QString awkwardText(QRandomGenerator &random);
QDateTime awkwardMoment(QRandomGenerator &random);
