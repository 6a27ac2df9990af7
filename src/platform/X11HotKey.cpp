#include "platform/X11HotKey.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>

namespace {

constexpr std::uint16_t hotKeyModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// Caps Lock and Num Lock: each held combination of them needs its own grab.
constexpr std::uint16_t lockModifiers = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
constexpr std::array<std::uint16_t, 4> lockVariants
    = { 0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 };
// The key event's state also carries pointer buttons and the XKB group above the eight modifiers.
constexpr std::uint16_t modifierBits = 0xff;

constexpr int noSpaceKey = -1;
constexpr int noService = -3;

} // namespace

bool KeyRepeatFilter::press(std::uint32_t time)
{
    const bool repeat = m_down || (m_released && time == m_lastRelease);
    m_down = true;
    return !repeat;
}

void KeyRepeatFilter::release(std::uint32_t time)
{
    m_down = false;
    m_released = true;
    m_lastRelease = time;
}

X11HotKey::X11HotKey(std::function<void()> pressed)
    : m_pressed(std::move(pressed))
{
}

X11HotKey::~X11HotKey()
{
    // Without the application its xcb connection, and with it the grab, is already gone.
    if (m_installed && qGuiApp)
        ungrab();
}

int X11HotKey::grab()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_connection = x11 ? x11->connection() : nullptr;
    if (!m_connection)
        return noService;

    if (xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection)) {
        if (xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, XK_space)) {
            for (xcb_keycode_t *code = codes; *code != XCB_NO_SYMBOL; ++code)
                m_keycodes.push_back(*code);
            std::free(codes);
        }
        xcb_key_symbols_free(symbols);
    }
    if (m_keycodes.empty())
        return noSpaceKey;

    // Every screen's root, so the key works whichever screen has the focus.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem;
         xcb_screen_next(&it))
        m_roots.push_back(it.data->root);

    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_window_t root : m_roots)
        for (const xcb_keycode_t code : m_keycodes)
            for (const std::uint16_t locks : lockVariants)
                cookies.push_back(xcb_grab_key_checked(m_connection, 1, root,
                                                       hotKeyModifiers | locks, code,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    int status = 0;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            if (status == 0)
                status = error->error_code;
            std::free(error);
        }
    }
    if (status != 0) {
        // A partial grab would make the hot key depend on the lock keys: take back what we got.
        ungrab();
        return status;
    }

    QCoreApplication::instance()->installNativeEventFilter(this);
    m_installed = true;
    return 0;
}

void X11HotKey::ungrab()
{
    for (const xcb_window_t root : m_roots)
        for (const xcb_keycode_t code : m_keycodes)
            for (const std::uint16_t locks : lockVariants)
                xcb_ungrab_key(m_connection, code, root, hotKeyModifiers | locks);
    xcb_flush(m_connection);
}

bool X11HotKey::isHotKeyCode(std::uint8_t keycode) const
{
    for (const std::uint8_t code : m_keycodes)
        if (code == keycode)
            return true;
    return false;
}

bool X11HotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout.
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (!isHotKeyCode(key->detail))
        return false;
    if (type == XCB_KEY_RELEASE) {
        // Whatever the modifiers: Control or Alt may have been let go before Space.
        m_repeat.release(key->time);
        return false;
    }
    if ((key->state & modifierBits & ~lockModifiers) != hotKeyModifiers)
        return false;
    if (m_repeat.press(key->time))
        m_pressed();
    return true;
}
