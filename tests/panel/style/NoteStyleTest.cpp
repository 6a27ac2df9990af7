// NoteStyle: highlighted note text (escaping, one colour per run kind) and the live light/dark
// switch, both as values and as seen by a QML view bound to the singleton.

#include "panel/NoteStyle.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

namespace {

// NoteStyle is one object for the whole process and the palette belongs to the application, so a
// test's changes would reach the next one. SetUp therefore starts from an explicit light choice,
// and TearDown puts the palette back, also after a failed assertion in the test body.
class NoteStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Palettes and fonts need a QGuiApplication; a plain QCoreApplication would fail here,
        // before the test body runs.
        ASSERT_NE(qobject_cast<QGuiApplication *>(QCoreApplication::instance()), nullptr);
        m_palette = QGuiApplication::palette();
        style()->setDesktopPreference(false);
    }
    void TearDown() override
    {
        QGuiApplication::setPalette(m_palette);
        style()->setDesktopPreference(false);
    }
    static NoteStyle *style() { return NoteStyle::instance(); }

    // A QML item created from source, in an engine of its own.
    std::unique_ptr<QObject> createQml(QQmlEngine &engine, const QByteArray &source)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The URL is the base for relative names and appears in error messages; nothing is loaded
        // from it.
        component.setData(source, QUrl(QStringLiteral("qrc:/test.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

private:
    QPalette m_palette;
};

// The styled text with its markup taken off and its entities read back.
QString visibleText(QString styled)
{
    // Tags go first, while the note's own angle brackets are still entities: a literal font tag in
    // the note reads &lt;font at this point and is not taken for markup.
    styled.replace(QRegularExpression(QStringLiteral("<font color=\"#[0-9a-f]{6}\">|</font>")),
                   QString());
    styled.replace(QLatin1String("<br>"), QLatin1String("\n"));
    styled.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    styled.replace(QLatin1String("&lt;"), QLatin1String("<"));
    styled.replace(QLatin1String("&gt;"), QLatin1String(">"));
    styled.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // Must be last. A note that contains &lt; literally is styled as &amp;lt; and, with the
    // ampersand read back earlier, would end up as a bare angle bracket.
    styled.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return styled;
}

TEST_F(NoteStyleTest, HighlightedTextColoursEachRunKindAndLeavesPlainRunsBare)
{
    struct Case {
        const char *text;
        const char *query;
        // The expected markup in the light palette. Tags and numbers have a colour each, and a
        // search match has a third.
        const char *light;
    };
    // Matching ignores case, so HOME finds home. The match displaces the tag's colour, which
    // leaves the # in front of it bare. A number without a currency sign, as in 12 apples, stays
    // plain, and so does text under a blank query.
    const Case cases[] = {
        { "#plan buy #home", "",
          R"(<font color="#4278ab">#plan</font> buy <font color="#4278ab">#home</font>)" },
        { "¥ 1,200.50 at 10:30 on 2024年3月5日", "",
          R"(<font color="#408c66">¥ 1,200.50</font> at <font color="#408c66">10:30</font> on )"
          R"(<font color="#408c66">2024年3月5日</font>)" },
        { "#home now", "HOME", R"(#<font color="#b88029">home</font> now)" },
        { "12 apples", "  ", "12 apples" },
        { "", "x", "" },
    };
    for (const Case &c : cases) {
        // The texts hold characters such as ¥ and 年, so they must be read as UTF-8; Latin-1 would
        // garble them.
        EXPECT_EQ(style()->highlightedText(QString::fromUtf8(c.text), QString::fromUtf8(c.query)),
                  QString::fromUtf8(c.light))
            << c.text;
    }

    // The colours are written into the markup at the time of the call, so the same function now
    // returns the dark ones; a string styled earlier keeps its old colours.
    style()->setDesktopPreference(true);
    EXPECT_EQ(style()->highlightedText(QStringLiteral("#a $5 b"), QStringLiteral("b")),
              QStringLiteral(R"(<font color="#85a1bf">#a</font> <font color="#75a685">$5</font> )"
                             R"(<font color="#dbad61">b</font>)"));
}

TEST_F(NoteStyleTest, HighlightedTextShowsMarkupEntitiesAndLayoutOfTheNoteLiterally)
{
    const QString texts[] = {
        QStringLiteral("<b>bold</b> & \"quoted\" 'single' &amp; #tag<i>"),
        QStringLiteral("<font color=\"red\">x</font> $3"),
        QStringLiteral("two  blanks,   three and\nnew line"),
        QStringLiteral("<br>&nbsp;&lt;"),
    };
    for (const QString &text : texts) {
        // The query e puts match tags inside words such as quoted, so escaping is also tested
        // where a text is cut into several runs.
        const QString styled = style()->highlightedText(text, QStringLiteral("e"));
        EXPECT_EQ(visibleText(styled), text) << text.toStdString();
        // Tags typed in the note may appear in escaped form alone, or the view would apply them as
        // formatting.
        EXPECT_FALSE(styled.contains(QLatin1String("<b>")));
        EXPECT_FALSE(styled.contains(QLatin1String("<i>")));
    }

    // What Qt Quick's styled text shows equals the plain rendering of the note.
    QQmlEngine engine;
    // The same note goes through styled and plain text side by side. If a run of blanks collapsed,
    // the styled text would be narrower; if a newline got lost, it would have fewer lines.
    const auto item = createQml(engine, R"(
        import QtQuick
        import Nimbrel
        Item {
            property string note
            property alias styledWidth: styled.contentWidth
            property alias plainWidth: plain.contentWidth
            property alias styledLines: styled.lineCount
            property alias plainLines: plain.lineCount
            Text { id: styled; textFormat: Text.StyledText; text: NoteStyle.highlightedText(note, "") }
            Text { id: plain; textFormat: Text.PlainText; text: note }
        })");
    ASSERT_TRUE(item);
    for (const QString &text : texts) {
        // Both texts are bound to this property and are laid out anew before the values below are
        // read.
        item->setProperty("note", text);
        EXPECT_EQ(item->property("styledLines").toInt(), item->property("plainLines").toInt())
            << text.toStdString();
        // Widths are fractional, so a difference of up to one pixel is accepted; a lost blank
        // would be wider than that at usual font sizes.
        EXPECT_NEAR(item->property("styledWidth").toReal(), item->property("plainWidth").toReal(),
                    1.0)
            << text.toStdString();
    }
}

TEST_F(NoteStyleTest, DesktopPreferenceSwitchesThePaletteLive)
{
    // Counts the notifications: one for a real switch, none for repeating the current choice, so
    // bound views are not refreshed for nothing.
    QSignalSpy changed(style(), &NoteStyle::changed);
    EXPECT_FALSE(style()->dark());
    EXPECT_EQ(style()->background(), QColor(Qt::white));
    EXPECT_EQ(style()->color().name(), QStringLiteral("#212121"));

    style()->setDesktopPreference(true);
    EXPECT_TRUE(style()->dark());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(style()->background().name(), QStringLiteral("#1a1a1c"));
    EXPECT_EQ(style()->numberColor().name(), QStringLiteral("#75a685"));
    EXPECT_EQ(style()->tagColor().name(), QStringLiteral("#85a1bf"));
    EXPECT_EQ(style()->matchColor().name(), QStringLiteral("#dbad61"));
    EXPECT_EQ(style()->destructiveColor().name(), QStringLiteral("#d68580"));

    style()->setDesktopPreference(true); // the same answer again changes nothing
    EXPECT_EQ(changed.count(), 1);

    style()->setDesktopPreference(false);
    EXPECT_FALSE(style()->dark());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(style()->numberColor().name(), QStringLiteral("#408c66"));
    EXPECT_EQ(style()->destructiveColor().name(), QStringLiteral("#b3524d"));
}

TEST_F(NoteStyleTest, WithoutAPreferenceTheApplicationPaletteDecides)
{
    QPalette darkPalette;
    // Window is the one role set in either palette, so it alone can tell dark (0x20) from light
    // (0xef).
    darkPalette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    QPalette lightPalette;
    lightPalette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));

    // An explicit light choice outweighs a dark palette.
    QGuiApplication::setPalette(darkPalette);
    EXPECT_FALSE(style()->dark());

    // nullopt withdraws the explicit choice, and from here on the palette decides.
    style()->setDesktopPreference(std::nullopt);
    EXPECT_TRUE(style()->dark());
    // Read back right after the palette changes, with no further call to the style, so it has to
    // follow the application by itself.
    QGuiApplication::setPalette(lightPalette);
    EXPECT_FALSE(style()->dark());
    QGuiApplication::setPalette(darkPalette);
    EXPECT_TRUE(style()->dark());
}

TEST_F(NoteStyleTest, BoundViewsFollowTheSwitchWithoutBeingRebuilt)
{
    QQmlEngine engine;
    // A binding tracks the properties it reads, not what a C++ method reads inside. The styled
    // string therefore names NoteStyle.dark before the call; without it the text would keep the
    // colours of the palette it was first built with.
    const auto item = createQml(engine, R"(
        import QtQuick
        import Nimbrel
        Rectangle {
            color: NoteStyle.background
            property color tag: NoteStyle.tagColor
            property int size: NoteStyle.font.pixelSize
            property int quoteSize: NoteStyle.quoteFont.pixelSize
            property bool bold: NoteStyle.headerFont.bold
            property string styled: (NoteStyle.dark, NoteStyle.highlightedText("#a", ""))
        })");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("size").toInt(), 13);
    EXPECT_EQ(item->property("quoteSize").toInt(), 11);
    EXPECT_TRUE(item->property("bold").toBool());
    EXPECT_EQ(item->property("color").value<QColor>(), QColor(Qt::white));

    // The item made above is kept: its bindings alone must bring in the new colours, in plain
    // properties and in the markup string.
    style()->setDesktopPreference(true);
    EXPECT_EQ(item->property("color").value<QColor>().name(), QStringLiteral("#1a1a1c"));
    EXPECT_EQ(item->property("tag").value<QColor>().name(), QStringLiteral("#85a1bf"));
    EXPECT_EQ(item->property("styled").toString(),
              QStringLiteral(R"(<font color="#85a1bf">#a</font>)"));
    // Switching back shows that the bindings are still alive after the first change.
    style()->setDesktopPreference(false);
    EXPECT_EQ(item->property("tag").value<QColor>().name(), QStringLiteral("#4278ab"));
}

} // namespace
