// Feeds arbitrary bytes, read as UTF-8, to the reminder parser and detector. The first byte picks
// the language handed to the parser (or none, to detect it); the rest is the text. Berlin time,
// so that daylight-saving gaps are within reach.

#include "reminders/PatternDateDetector.h"
#include "reminders/ReminderDetector.h"
#include "reminders/ReminderParser.h"
#include "text/Calendar.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Saturday 28 March 2026, 12:00 in Berlin: the clocks go forward that night.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1774695600000, Qt::UTC);
    const Calendar calendar("Europe/Berlin");

    std::optional<ReminderLanguage> language;
    if (data[0] % 14 < 13)
        language = ReminderLanguage(data[0] % 14);
    (void)ReminderParser::parse(text, now, language);

    const PatternDateDetector detector(calendar);
    for (const DateDetection &d : detector.detectDates(text, now)) {
        // Ranges must lie in the text and hold the detection's text.
        if (d.range.location < 0 || d.range.length <= 0
            || d.range.location + d.range.length > text.size()
            || text.mid(d.range.location, d.range.length) != d.text || !d.fireAt.isValid())
            abort();
    }
    if (const auto reminder = ReminderDetector::detect(text, now, calendar, detector)) {
        if (!reminder->fireAt.isValid() || reminder->content.isEmpty())
            abort();
    }
    return 0;
}
