#pragma once
// Control+Alt+Space as an X11 passive key grab on the root window(s) of Qt's own xcb connection,
// with the Caps Lock and Num Lock (Lock, Mod2) variants so the locks do not disable it. The key
// presses come back through Qt's native event filter; one physical press calls `pressed` once,
// however long the key is held (auto-repeat is recognised in both of its X forms). The filter takes
// only the hot key's own presses and lets every other event through.
// Failure: grab() answers the status (see GlobalHotKey.h) and leaves nothing grabbed or installed.
// Main thread only; needs a QGuiApplication on the xcb platform.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <vector>

struct xcb_connection_t;

// Tells new physical presses of one key from auto-repeat. Classic X auto-repeat sends a release
// and a press with the same timestamp for each repeat; detectable auto-repeat (XKB) sends only
// further presses until the one real release. Pure: fed with the key's events in order.
class KeyRepeatFilter {
public:
    // True when this press is a new physical press.
    bool press(std::uint32_t time);
    void release(std::uint32_t time);

private:
    bool m_down = false;
    bool m_released = false;
    std::uint32_t m_lastRelease = 0;
};

class X11HotKey : public QAbstractNativeEventFilter {
public:
    explicit X11HotKey(std::function<void()> pressed);
    ~X11HotKey() override;
    X11HotKey(const X11HotKey &) = delete;
    X11HotKey &operator=(const X11HotKey &) = delete;

    // Grabs the combination and installs the filter: 0 on success, else the failure status.
    int grab();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void ungrab();
    bool isHotKeyCode(std::uint8_t keycode) const;

    std::function<void()> m_pressed;
    xcb_connection_t *m_connection = nullptr;
    std::vector<std::uint32_t> m_roots;
    std::vector<std::uint8_t> m_keycodes;
    KeyRepeatFilter m_repeat;
    bool m_installed = false;
};
