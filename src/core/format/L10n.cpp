/*
 * Picks the interface language from the user's list and looks up strings in the embedded
 * translation tables. The names found in the resource folder decide what can be picked; the table
 * of a language is loaded at its first lookup and then kept for the whole process. ICU locales for
 * formatting come from a separate fixed table, so a new translation may need a row there too.
 */
#include "format/L10n.h"

#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QTranslator>

#include <map>
#include <memory>

namespace {

struct LocaleRow {
    const char16_t *prefix;
    const char *locale;
};

// Tried top to bottom: "zh-Hant" must come before "zh".
constexpr LocaleRow localeTable[] = {
    { u"zh-Hant", "zh_Hant" },
    { u"zh", "zh_CN" },
    { u"ja", "ja_JP" },
    { u"ko", "ko_KR" },
    { u"de", "de_DE" },
    { u"fr", "fr_FR" },
    { u"es", "es_ES" },
    { u"da", "da_DK" },
    { u"nb", "nb_NO" },
    { u"no", "nb_NO" },
    { u"sv", "sv_SE" },
    { u"nl", "nl_NL" },
    { u"it", "it_IT" },
    { u"pt", "pt_PT" },
};
// Serves every language without a row, English among them: "en" matches no prefix and gets en_US.
constexpr const char *fallbackLocale = "en_US";

const QString defaultLanguage = QStringLiteral("zh-Hans");
// The compiled translations are embedded as :/translations/nimbrel_<name>.qm.
const QString translationFolder = QStringLiteral(":/translations");
const QString translationPrefix = QStringLiteral("nimbrel_");
// Every key lives in one context, the app's single string table.
constexpr const char *translationContext = "Nimbrel";

// The shipped name that serves one user language, or an empty string.
QString localizationFor(const QString &userLanguage, const QStringList &available)
{
    // Shipped names are compared in hyphen form, so "zh_Hans" finds "zh-Hans". A full match wins
    // before any reduction to the bare language.
    QString name = userLanguage;
    name.replace(u'_', u'-');
    for (const QString &candidate : available)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    // QLocale fills in the likely script and region: zh-TW and zh-HK are Traditional, "no" is
    // Bokmål.
    const QLocale locale(name);
    // QLocale turns a name it cannot read into the C locale, which stands for no user language.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    // The region is dropped: "de-AT" becomes "de", and counts only if that translation is shipped.
    QString candidate = QLocale::languageToCode(locale.language());
    if (locale.language() == QLocale::Chinese)
        candidate += locale.script() == QLocale::TraditionalHanScript ? u"-Hant"_qs : u"-Hans"_qs;
    return available.contains(candidate) ? candidate : QString();
}

const QTranslator *translator(const QString &language)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<QTranslator>> loaded;
    // Held through the load, so two threads cannot fill the map at once. The returned pointer
    // outlives the lock because entries are never removed.
    QMutexLocker lock(&mutex);
    auto found = loaded.find(language);
    if (found == loaded.end()) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(translationPrefix + language, translationFolder))
            translator.reset();
        // A failed load is stored as null, so it is not tried again on each lookup.
        found = loaded.emplace(language, std::move(translator)).first;
    }
    return found->second.get();
}

} // namespace

namespace L10n {

QStringList availableLocalizations()
{
    static const QStringList names = [] {
        QStringList result;
        const QStringList files
            = QDir(translationFolder)
                  .entryList({ translationPrefix + u"*.qm"_qs }, QDir::Files, QDir::Name);
        // "nimbrel_de.qm" loses its prefix and the three characters of ".qm", leaving "de".
        for (const QString &file : files)
            result.append(file.mid(translationPrefix.size()).chopped(3));
        return result;
    }();
    return names;
}

QString preferredLocalization(const QStringList &userLanguages)
{
    const QStringList available = availableLocalizations();
    // The user's order decides: a later language counts only when no earlier one has a
    // translation.
    for (const QString &language : userLanguages) {
        const QString match = localizationFor(language, available);
        if (!match.isEmpty())
            return match;
    }
    return defaultLanguage;
}

QString currentLanguage()
{
    return preferredLocalization(QLocale::system().uiLanguages());
}

icu::Locale locale(const QString &language)
{
    for (const LocaleRow &row : localeTable)
        if (language.startsWith(QStringView(row.prefix)))
            return icu::Locale(row.locale);
    return icu::Locale(fallbackLocale);
}

QString localized(const QString &key, const QString &language)
{
    if (const QTranslator *table = translator(language)) {
        const QString value = table->translate(translationContext, key.toUtf8().constData());
        // An empty translation counts as missing, so the key is shown instead.
        if (!value.isEmpty())
            return value;
    }
    return key;
}

} // namespace L10n
