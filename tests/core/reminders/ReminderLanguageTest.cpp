/*
 * Runs short reminder texts through ReminderLanguages::detect and checks that each row gets the
 * language it names. The rows share no state, so their order does not matter. They pin which
 * signal wins when a text holds several, and that a text without a signal falls back to English.
 */
#include "reminders/ReminderLanguage.h"

#include <gtest/gtest.h>

namespace {

using L = ReminderLanguage;

struct Case {
    const char16_t *text;
    ReminderLanguage expected;
};

TEST(ReminderLanguageTest, DetectsTheLanguageOfATable)
{
    // Near-identical rows mark the borders: "15h30" is French while "15 h" with a space is
    // Spanish, 明日 makes 3時 Japanese while 下午 makes it Chinese, and hangul wins over kana in the
    // same text.
    const Case cases[] = {
        // Nothing to go on.
        { u"", L::english },
        { u"12:30!", L::english },
        { u"call mom at 5pm", L::english },
        // Scripts and CJK markers.
        { u"明天下午3点", L::chinese },
        { u"明日の午後3時", L::japanese },
        { u"明日3時", L::japanese },
        { u"3点", L::chinese },
        { u"下午3時", L::chinese },
        { u"会議", L::chinese },
        { u"오늘 3시", L::korean },
        { u"오늘 ひらがな", L::korean },
        // Accents and hour suffixes.
        { u"à 15h", L::french },
        { u"a\u0300 demain", L::french }, // a combining grave accent is "à"
        { u"15h30", L::french },
        { u"15 h", L::spanish },
        { u"Straße um 3", L::german },
        { u"morgen um 15 Uhr", L::german },
        { u"MORGEN UM 15 UHR", L::german },
        // Scandinavian.
        { u"i morgen kl 9", L::danish },
        { u"i morgon klockan 9", L::swedish },
        { u"i morgen klokka 9", L::norwegian },
        { u"i morgen klokken 9", L::danish },
        { u"kl. 9", L::danish },
        { u"fredag 9 møde", L::danish },
        { u"fredag kveld", L::norwegian },
        { u"Nästa fredag", L::swedish },
        // Signals inside longer words.
        { u"allergy shot at 5pm", L::italian },
        { u"halfway 5pm", L::dutch },
        { u"vanmiddag 3 uur", L::dutch },
        { u"domani alle 9", L::italian },
        { u"amanhã às 3 da tarde", L::portuguese },
        { u"mañana a las 5", L::spanish },
        { u"HOY A LAS 5", L::spanish },
        { u"demain matin", L::french },
        { u"Über den Berg", L::german },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // EXPECT lets the loop go on after a mismatch, and the streamed text tells which row
        // failed.
        EXPECT_EQ(ReminderLanguages::detect(text), c.expected) << text.toStdString();
    }
}

} // namespace
