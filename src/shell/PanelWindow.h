#pragma once
// The panel as a tray app shows it: one frameless 340 × 480 tool window, kept on top, made once
// and hidden or shown. Placed under the tray icon when the icon's place is known (centred on it,
// kept on the screen, above it when the icon is in the lower half of the screen), else at the
// mouse pointer, else at the top right of the screen; a Wayland compositor places it itself.
//
// Every show and hide made here is announced as "NimbrelPanelDidToggle" (the composer takes the
// focus). Main thread only.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class EscapeMonitor;

class PanelWindow : public QObject {
    Q_OBJECT
public:
    explicit PanelWindow(QQuickWindow *window, QObject *parent = nullptr);
    ~PanelWindow() override;

    // Where the tray icon is on screen (an empty rectangle when unknown).
    void setIconGeometry(std::function<QRect()> iconGeometry);

    // The panel window's own visibility (a tray icon may be a visible window itself).
    bool isShown() const;
    // Shows the panel if it is hidden (announcing it), then gives it the keyboard.
    void open();
    // Hides a shown panel, shows a hidden one; either way announced.
    void toggle();
    // Hides the panel and announces it.
    void close();
    // The Escape chain on the panel window; once.
    void installEscapeMonitor();

    QQuickWindow *window() const { return m_window; }

    // The top-left corner for a panel of `size` on `screen` (available geometry) next to
    // `anchor` (the icon, or a 1 × 1 rectangle at the pointer); the top right without one.
    static QPoint placement(QSize size, const QRect &screen, std::optional<QRect> anchor);

private:
    void show();
    void place();

    QPointer<QQuickWindow> m_window;
    std::function<QRect()> m_iconGeometry;
    EscapeMonitor *m_escape = nullptr;
};
