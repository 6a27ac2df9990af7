// The tray icon: ours in one colour, nothing for a missing resource, the three-lines symbol in its
// place, and a click that shows and hides the panel.

#include "shell/TrayIcon.h"
#include "shell/PanelWindow.h"
#include "shell/desktop/PanelFixture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The colours of the icon's drawn pixels.
QSet<QRgb> inkOf(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(22, 22)).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y) & 0xffffff);
    return colours;
}

TEST(TrayIconTest, OursTintedAndTheFallback)
{
    const QIcon ours = TrayIcon::menuBarIcon(QStringLiteral(":/nimbrel/tray/menubar.svg"),
                                             QColor(0x12, 0x34, 0x56));
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(inkOf(ours), QSet<QRgb> { 0x123456 });

    EXPECT_TRUE(
        TrayIcon::menuBarIcon(QStringLiteral(":/nimbrel/tray/missing.svg"), Qt::black).isNull());
    const QIcon fallback = TrayIcon::menuBarIcon(
        QStringLiteral(":/nimbrel/tray/line.3.horizontal.decrease.svg"), Qt::white);
    EXPECT_FALSE(fallback.isNull());
    EXPECT_FALSE(TrayIcon::icon().isNull());
}

TEST(TrayIconTest, ClickTogglesThePanel)
{
    PanelFixture fixture;
    PanelWindow panel(fixture.window());
    TrayIcon tray(panel);
    emit tray.tray().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(panel.isShown());
    emit tray.tray().activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(panel.isShown());
    emit tray.tray().activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(panel.isShown());
}

} // namespace
