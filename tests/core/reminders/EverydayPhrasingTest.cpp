// Lines as people really type them, in all thirteen languages, through the whole detector
// (phrase parser, then the pattern date detector) at the tests' fixed now. The cases live in
// tests/data/reminders/everyday.tsv, and in everyday-heldout.tsv lines written apart from the
// engine's work (columns: language, status, line, moment or "none", content or "*"); rows marked
// "ok" must come out right, rows marked "todo" are only counted.
//
// Environment:
// - NIMBREL_EVERYDAY_CORPUS=<path>  read that corpus instead of the one in the source tree;
// - NIMBREL_EVERYDAY_REPORT=<path>  write the corpus there with every status recomputed from
//                                   this run ("ok" when right now, else "todo");
// - NIMBREL_EVERYDAY_VERBOSE=1      print every row that comes out wrong.

#include "core/reminders/EverydayRows.h"
#include "reminders/PatternDateDetector.h"
#include "reminders/ReminderDetector.h"
#include "reminders/ReminderLanguage.h"
#include "support/GoldenFiles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace {

using EverydayRows::fixedNow;

// The order matters: checkCorpus casts the detected language to an index into this array and
// compares it with a row's index, so the names must stand in the order of the language enum's
// values.
constexpr std::array<const char *, 13> languageNames = {
    "chinese", "english",   "japanese", "korean", "german",  "french",     "spanish",
    "danish",  "norwegian", "swedish",  "dutch",  "italian", "portuguese",
};

// The name must match exactly, in small letters. An unknown one gives -1, which readCorpus reports
// and keeps out of the rows.
int languageIndex(const QString &name)
{
    for (size_t i = 0; i < languageNames.size(); ++i)
        if (name == QLatin1String(languageNames[i]))
            return int(i);
    return -1;
}

struct CorpusRow {
    int lineNumber = 0;
    int language = -1;
    bool ok = false;
    QString line;
    std::optional<QDateTime> moment; // nothing: the line must give no reminder
    QString content; // "*": not checked
    QStringList columns; // as read, for the report
};

// Rows are keyed by their place in fileLines, so a report can replace just those lines and carry
// comments and blank lines over as they were. Problems are gathered in errors, so that one run can
// list them all.
struct Corpus {
    QStringList fileLines; // every line of the file, comments included, for the report
    QHash<int, CorpusRow> rows; // by index into fileLines
    QStringList errors;
};

QByteArray corpusBytes()
{
    // An unset variable and an empty one both come back as an empty string, and both mean the
    // corpus in the source tree.
    const QString path = qEnvironmentVariable("NIMBREL_EVERYDAY_CORPUS");
    if (!path.isEmpty())
        return readFile(path);
    return goldenFile(u"reminders/everyday.tsv"_qs);
}

Corpus readCorpus(const QByteArray &bytes)
{
    static const QRegularExpression momentShape(
        u"^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2})$"_qs);
    Corpus corpus;
    corpus.fileLines = QString::fromUtf8(bytes).split(u'\n');
    // Text that ends in a newline splits into one empty piece too many. It is dropped because the
    // report adds its own final newline and would otherwise grow by a blank line.
    if (!corpus.fileLines.isEmpty() && corpus.fileLines.last().isEmpty())
        corpus.fileLines.removeLast();
    for (int i = 0; i < corpus.fileLines.size(); ++i) {
        QString text = corpus.fileLines[i];
        // With Windows line ends the carriage return would stay in the last column, and the
        // content would never match.
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.trimmed().isEmpty() || text.startsWith(u'#'))
            continue;
        const QString where = u"line %1: "_qs.arg(i + 1);
        CorpusRow row;
        row.lineNumber = i + 1;
        row.columns = text.split(u'\t');
        if (row.columns.size() != 5) {
            corpus.errors << where
                    + u"wants 5 tab-separated columns, has %1"_qs.arg(row.columns.size());
            continue;
        }
        row.language = languageIndex(row.columns[0]);
        // There is no skip here, so that the other columns of the same row are still checked and
        // reported.
        if (row.language < 0)
            corpus.errors << where + u"unknown language \""_qs + row.columns[0] + u'"';
        if (row.columns[1] != u"ok"_qs && row.columns[1] != u"todo"_qs)
            corpus.errors << where + u"status is \"ok\" or \"todo\""_qs;
        row.ok = row.columns[1] == u"ok"_qs;
        row.line = row.columns[2];
        if (row.columns[3] != u"none"_qs) {
            const auto m = momentShape.match(row.columns[3]);
            if (!m.hasMatch()) {
                corpus.errors << where + u"moment is \"yyyy-MM-dd HH:mm\" or \"none\""_qs;
                continue;
            }
            row.moment
                = localTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                            m.captured(4).toInt(), m.captured(5).toInt());
        }
        row.content = row.columns[4];
        // Only rows with a known language get in: checkCorpus uses the number as an array index,
        // and -1 would reach outside the arrays.
        if (row.language >= 0)
            corpus.rows.insert(i, row);
    }
    return corpus;
}

QString shown(const std::optional<ParsedReminder> &result)
{
    if (!result)
        return u"none"_qs;
    return result->fireAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs) + u" | "_qs
        + result->content;
}

QString shown(const CorpusRow &row)
{
    if (!row.moment)
        return u"none"_qs;
    return row.moment->toString(u"yyyy-MM-dd HH:mm"_qs) + u" | "_qs + row.content;
}

// A row with "none" is right only when there is no result, and its content column is not looked
// at. Otherwise the moment must match exactly, and the content too unless it is "*".
bool isRight(const CorpusRow &row, const std::optional<ParsedReminder> &result)
{
    if (!row.moment)
        return !result;
    return result && result->fireAt == *row.moment
        && (row.content == u"*"_qs || result->content == row.content);
}

} // namespace

static void checkCorpus(const QByteArray &bytes, bool mayReport)
{
    ASSERT_FALSE(bytes.isEmpty()) << "the everyday corpus could not be read";
    Corpus corpus = readCorpus(bytes);
    // These failures do not stop the run: the rows that could be read are still checked.
    for (const QString &error : corpus.errors)
        ADD_FAILURE() << "everyday corpus, " << error.toStdString();
    // A corpus of comments alone would otherwise pass without testing anything.
    ASSERT_FALSE(corpus.rows.isEmpty());

    const bool verbose = qEnvironmentVariable("NIMBREL_EVERYDAY_VERBOSE") == u"1"_qs;
    const PatternDateDetector detector;
    const Calendar calendar = Calendar::current();
    struct Tally {
        int positiveRight = 0, positive = 0, negativeRight = 0, negative = 0;
    };
    std::array<Tally, languageNames.size()> tallies {};
    QStringList report = corpus.fileLines;

    // The loop goes over the file's lines and not over the hash, which has no fixed order, so
    // failures and verbose output come in file order.
    for (int i = 0; i < corpus.fileLines.size(); ++i) {
        if (!corpus.rows.contains(i))
            continue;
        const CorpusRow &row = corpus.rows[i];
        const auto result = ReminderDetector::detect(row.line, fixedNow(), calendar, detector);
        const bool right = isRight(row, result);
        Tally &tally = tallies[size_t(row.language)];
        if (row.moment) {
            ++tally.positive;
            tally.positiveRight += right ? 1 : 0;
        } else {
            ++tally.negative;
            tally.negativeRight += right ? 1 : 0;
        }
        if (row.ok) {
            EXPECT_TRUE(right) << "line " << row.lineNumber << ": \"" << row.line.toStdString()
                               << "\"\n  expected: " << shown(row).toStdString()
                               << "\n  got:      " << shown(result).toStdString();
        }
        if (verbose && !right) {
            // The detected language is printed only when it differs from the row's, which tells a
            // misread language apart from a misread phrase.
            const auto detected = size_t(ReminderLanguages::detect(row.line.trimmed()));
            std::cout << "wrong (line " << row.lineNumber << ", "
                      << languageNames[size_t(row.language)]
                      << (detected == size_t(row.language)
                              ? std::string()
                              : std::string(", detected as ") + languageNames[detected])
                      << "): \"" << row.line.toStdString()
                      << "\"\n  expected: " << shown(row).toStdString()
                      << "\n  got:      " << shown(result).toStdString() << '\n';
        }
        QStringList columns = row.columns;
        columns[1] = right ? u"ok"_qs : u"todo"_qs;
        report[i] = columns.join(u'\t');
    }

    Tally total;
    std::cout << "Everyday phrasing, right/total per language:\n";
    for (size_t i = 0; i < languageNames.size(); ++i) {
        const Tally &t = tallies[i];
        std::cout << "  " << languageNames[i] << ": " << t.positiveRight << '/' << t.positive
                  << " positive, " << t.negativeRight << '/' << t.negative << " negative\n";
        total.positiveRight += t.positiveRight;
        total.positive += t.positive;
        total.negativeRight += t.negativeRight;
        total.negative += t.negative;
    }
    std::cout << "  total: " << total.positiveRight << '/' << total.positive << " positive, "
              << total.negativeRight << '/' << total.negative << " negative" << std::endl;

    const QString reportPath = qEnvironmentVariable("NIMBREL_EVERYDAY_REPORT");
    if (mayReport && !reportPath.isEmpty()) {
        EXPECT_TRUE(writeFile(reportPath, (report.join(u'\n') + u'\n').toUtf8()))
            << "could not write " << reportPath.toStdString();
    }
}

TEST(EverydayPhrasing, LinesAsPeopleTypeThem)
{
    checkCorpus(corpusBytes(), true);
}

// Lines written apart from the engine's work: a check on what it was not tuned to.
TEST(EverydayPhrasing, LinesWrittenApart)
{
    // The variable replaces the corpus for the test above, so a run with a corpus of its own
    // checks that one alone.
    if (!qEnvironmentVariable("NIMBREL_EVERYDAY_CORPUS").isEmpty())
        GTEST_SKIP() << "reading the corpus given by NIMBREL_EVERYDAY_CORPUS";
    // No report from here: both tests would write to the same path, and this one would replace the
    // main corpus's report with the held-out lines.
    checkCorpus(goldenFile(u"reminders/everyday-heldout.tsv"_qs), false);
}
