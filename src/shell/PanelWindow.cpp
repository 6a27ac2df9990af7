/*
 * Shows, hides and positions the panel's window, a frameless tool window that stays on top.
 * toggle() chooses between show() and close(), which both post the toggle notification after
 * changing the window; open() on a visible panel asks for activation and posts nothing. show()
 * calls place(), which finds an anchor and a screen and leaves the arithmetic to placement().
 */
#include "shell/PanelWindow.h"

#include "panel/PanelController.h"
#include "shell/EscapeChain.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

PanelWindow::PanelWindow(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (m_window)
        m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

PanelWindow::~PanelWindow() = default;

void PanelWindow::setIconGeometry(std::function<QRect()> iconGeometry)
{
    m_iconGeometry = std::move(iconGeometry);
}

bool PanelWindow::isShown() const
{
    return m_window && m_window->isVisible();
}

void PanelWindow::open()
{
    if (!m_window)
        return;
    if (isShown()) {
        m_window->requestActivate();
        return;
    }
    show();
}

void PanelWindow::toggle()
{
    if (isShown())
        close();
    else
        show();
}

void PanelWindow::close()
{
    if (!m_window)
        return;
    m_window->hide();
    // Posted after hide(), so a listener that asks isShown() gets the new state. Closing a hidden
    // panel posts as well.
    PanelController::instance()->post(PanelController::didToggleNotification());
}

void PanelWindow::show()
{
    if (!m_window)
        return;
    // Positioned while still hidden, so the window does not appear at its old place and then jump.
    place();
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    PanelController::instance()->post(PanelController::didToggleNotification());
}

void PanelWindow::installEscapeMonitor()
{
    // Created once, so repeated calls do not stack event filters. Escape goes through close() and
    // therefore posts the notification too.
    if (!m_escape && m_window)
        m_escape = new EscapeMonitor(
            m_window, [this] { close(); }, this);
}

QPoint PanelWindow::placement(QSize size, const QRect &screen, std::optional<QRect> anchor)
{
    // Example: a 360x480 panel, a 1920x1080 screen at 0,0 and a 24x24 icon at 1800,1050. Centring
    // gives x = 1800 - 168 = 1632, and 2124 > 1080 puts the panel above, at y = 570. The right
    // limit 1920 - 360 then pulls x back to 1560.
    QPoint corner;
    if (anchor) {
        const int x = anchor->left() + (anchor->width() - size.width()) / 2;
        const bool lowerHalf
            = 2 * anchor->top() + anchor->height() > 2 * screen.top() + screen.height();
        const int y = lowerHalf ? anchor->top() - size.height() : anchor->bottom() + 1;
        corner = { x, y };
    } else {
        corner = { screen.right() + 1 - size.width(), screen.top() };
    }
    // Kept on the screen; a panel larger than the screen keeps its top-left corner on it.
    corner.setX(std::max(screen.left(), std::min(corner.x(), screen.right() + 1 - size.width())));
    // The minimum is taken first so that the top edge wins: a panel 1200 high on a 1080 screen
    // gets the limit -120, which max() lifts to 0. The +1 is there because QRect::bottom() is the
    // last row inside.
    corner.setY(std::max(screen.top(), std::min(corner.y(), screen.bottom() + 1 - size.height())));
    return corner;
}

void PanelWindow::place()
{
    // Wayland windows cannot place themselves.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    std::optional<QRect> anchor;
    const QRect icon = m_iconGeometry ? m_iconGeometry() : QRect();
    if (icon.isValid() && !icon.isEmpty())
        anchor = icon;
    else if (QGuiApplication::platformName() == QLatin1String("xcb"))
        anchor = QRect(QCursor::pos(), QSize(1, 1));
    // screenAt() gives null for a point outside every screen, so the primary screen serves both
    // that case and a missing anchor.
    QScreen *screen = anchor ? QGuiApplication::screenAt(anchor->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    m_window->setPosition(placement(m_window->size(), screen->availableGeometry(), anchor));
}
