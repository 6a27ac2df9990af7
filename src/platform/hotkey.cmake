# The global hot key: an X11 key grab on xcb, the desktop portal's GlobalShortcuts on Wayland.
# (GLOBAL: the X11 test links xcb itself to play another X client.)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_HOTKEY REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-keysyms)

target_sources(platform PRIVATE
  GlobalHotKey.cpp GlobalHotKey.h
  PortalHotKey.cpp PortalHotKey.h
  X11HotKey.cpp X11HotKey.h)
target_link_libraries(platform PUBLIC Qt6::Gui PRIVATE PkgConfig::XCB_HOTKEY)
