/*
 * Joins the system tray icon to the panel and paints the picture it shows. The constructor sets
 * the picture, turns activation into PanelWindow::toggle() and gives the panel a way to ask where
 * the icon is. icon() tries two resources in turn through menuBarIcon(), both tinted with the
 * palette's window text colour as it is at that moment.
 */
#include "shell/TrayIcon.h"

#include "shell/PanelWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {
const QString ownIcon = QStringLiteral(":/nimbrel/tray/menubar.svg");
const QString fallbackIcon = QStringLiteral(":/nimbrel/tray/line.3.horizontal.decrease.svg");
// The sizes tray hosts ask for.
constexpr int iconSizes[] = { 16, 18, 22, 24, 32, 48, 64 };
} // namespace

TrayIcon::TrayIcon(PanelWindow &panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
    m_tray.setIcon(icon());
    m_tray.setToolTip(QStringLiteral("Nimbrel"));
    connect(&m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::Trigger)
                    m_panel.toggle();
            });
    m_panel.setIconGeometry([this] { return m_tray.geometry(); });
}

QIcon TrayIcon::menuBarIcon(const QString &resource, const QColor &color)
{
    if (!QFile::exists(resource))
        return {};
    const QIcon source(resource);
    QIcon tinted;
    for (const int size : iconSizes) {
        QPixmap pixmap = source.pixmap(QSize(size, size));
        // One size that fails gives up the whole icon, so icon() can test isNull() and try the
        // fallback.
        if (pixmap.isNull())
            return {};
        // A template image: the shape in one colour.
        QPainter painter(&pixmap);
        // SourceIn takes the fill's colour but scales it by the pixmap's alpha, so transparent
        // pixels stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

QIcon TrayIcon::icon()
{
    const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon ours = menuBarIcon(ownIcon, color);
    return ours.isNull() ? menuBarIcon(fallbackIcon, color) : ours;
}
