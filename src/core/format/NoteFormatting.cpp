/*
 * Turns dates into display text: a pattern or sentence is looked up by key in the wanted language,
 * ICU formats the date, and a sentence takes the result in its "%@" slot. Day comparisons use the
 * calendar whose zone also formats the pattern. No state is kept between calls.
 */
#include "format/NoteFormatting.h"

#include "format/IcuDateFormat.h"
#include "text/Calendar.h"

#include <QDate>

namespace {

QString formatWith(const QString &pattern, const QDateTime &date, const QString &language,
    const Calendar &calendar)
{
    return IcuDateFormat(pattern, L10n::locale(language).getName(), calendar.zoneId()).format(date);
}

// A localized format with one "%@" placeholder.
QString filled(const QString &format, const QString &value)
{
    QString result = format;
    const qsizetype at = result.indexOf(u"%@");
    // Only the first placeholder is filled; a translation without one comes back unchanged, so the
    // value does not appear.
    if (at >= 0)
        result.replace(at, 2, value);
    return result;
}

// Whole calendar days from the day of `from` to the day of `to` (wall-clock days, so a
// daylight-saving change in between does not shift the count).
qint64 daysBetween(const Calendar &calendar, const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const auto a = calendar.components(from);
    const auto b = calendar.components(to);
    const QDate first(a.year, a.month, a.day);
    const QDate second(b.year, b.month, b.day);
    if (!first.isValid() || !second.isValid())
        return 0;
    // Negative when `to` is earlier. From 23:50 to 00:10 the next day counts as 1, though only
    // twenty minutes pass.
    return first.daysTo(second);
}

} // namespace

namespace NoteFormatting {

QString dayTitle(const QDateTime &date, const QDateTime &now, const QString &language)
{
    const Calendar calendar = Calendar::current();
    const QString day
        = formatWith(L10n::localized(u"dayTitle.format"_qs, language), date, language, calendar);
    if (date.isValid() && calendar.isSameDay(date, now))
        return filled(L10n::localized(u"今天 · %@"_qs, language), day);
    return day;
}

QString timeString(const QDateTime &date, const QString &language)
{
    return formatWith(u"HH:mm"_qs, date, language, Calendar::current());
}

QString reminderTimeString(const QDateTime &date, const QDateTime &now, const QString &language)
{
    const Calendar calendar = Calendar::current();
    static const char16_t *const nearDays[] = { u"昨天 %@", u"今天 %@", u"明天 %@", u"后天 %@" };
    const qint64 days = daysBetween(calendar, now, date);
    // The offset shifts -1…2 to indexes 0…3: yesterday picks entry 0, the day after tomorrow entry
    // 3. Change these bounds and the table together, or the index leaves the array.
    if (days >= -1 && days <= 2)
        return filled(L10n::localized(QString::fromUtf16(nearDays[days + 1]), language),
            timeString(date, language));
    return formatWith(
        L10n::localized(u"reminderTime.format"_qs, language), date, language, calendar);
}

} // namespace NoteFormatting
