// The panel window: where it goes next to the tray icon or the pointer, and how showing and hiding
// are announced (once per change; open() on a shown panel announces nothing).

#include "shell/PanelWindow.h"
#include "panel/PanelController.h"
#include "shell/desktop/PanelFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Works on rectangles alone, with no window made; each expected corner is the panel's top left.
TEST(PanelWindowTest, PlacementNextToTheIconOnTheScreen)
{
    const QSize panel(340, 480);
    const QRect screen(0, 0, 1280, 800);
    struct Row {
        const char *what;
        std::optional<QRect> anchor;
        QPoint corner;
    };
    // Across, the panel is centred on the anchor and then held inside the screen: 600 + 12 - 170 =
    // 442, while 1256 + 12 - 170 = 1098 would run past the right edge and becomes 1280 - 340 =
    // 940. Down, it hangs from the anchor's bottom edge or, for a low anchor, ends at its top
    // edge: 776 - 480 = 296.
    const Row rows[] = {
        { "icon in a top bar: centred under it", QRect(600, 0, 24, 24), QPoint(442, 24) },
        { "icon at the right end: kept on screen", QRect(1256, 0, 24, 24), QPoint(940, 24) },
        { "icon at the left end", QRect(0, 0, 24, 24), QPoint(0, 24) },
        { "icon in a bottom bar: above it", QRect(600, 776, 24, 24), QPoint(442, 296) },
        { "pointer in the lower half", QRect(100, 700, 1, 1), QPoint(0, 220) },
        { "pointer near the top", QRect(700, 10, 1, 1), QPoint(531, 11) },
        { "nothing known: top right", std::nullopt, QPoint(940, 0) },
    };
    for (const Row &row : rows)
        EXPECT_EQ(PanelWindow::placement(panel, screen, row.anchor), row.corner) << row.what;
    // A screen that does not start at the origin (a second monitor), and a tiny one.
    EXPECT_EQ(PanelWindow::placement(panel, QRect(1280, 30, 1920, 1050), QRect(3176, 0, 24, 24)),
              QPoint(2860, 30));
    // The panel is larger than this screen both ways, so it cannot fit; the screen's own top left
    // corner wins over the centred -15.
    EXPECT_EQ(PanelWindow::placement(panel, QRect(0, 0, 300, 400), QRect(150, 0, 10, 10)),
              QPoint(0, 0));
}

TEST(PanelWindowTest, ShowingAndHidingAreAnnounced)
{
    PanelFixture fixture;
    // The window is null when the QML did not load, so the test stops before using it.
    ASSERT_TRUE(fixture.window()) << fixture.errors().toStdString();
    PanelWindow panel(fixture.window());
    // The signal comes from the shared controller, not from this panel, so the spy must listen
    // before the first open() to count from zero.
    QSignalSpy toggled(PanelController::instance(), &PanelController::didToggle);
    EXPECT_TRUE(fixture.window()->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(fixture.window()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(panel.isShown());

    panel.open();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(toggled.count(), 1);
    panel.open();
    EXPECT_EQ(toggled.count(), 1);

    panel.toggle();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(toggled.count(), 2);
    panel.toggle();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(toggled.count(), 3);
    panel.close();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(toggled.count(), 4);
}

TEST(PanelWindowTest, OpensUnderTheTrayIcon)
{
    PanelFixture fixture;
    PanelWindow panel(fixture.window());
    // Same anchor and corner as the first placement row, here reached through the callback, which
    // has to be set before open() asks for it.
    panel.setIconGeometry([] { return QRect(600, 0, 24, 24); });
    panel.open();
    EXPECT_EQ(fixture.window()->position(), QPoint(442, 24));
}

} // namespace
