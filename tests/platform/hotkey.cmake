# The global hot key: its press handling, the auto-repeat filter and the portal path against a
# stand-in portal (test_platform_hotkey, test_support's main); the X11 grab for real inside the
# desktop rig, in a QGuiApplication of its own (test_platform_hotkey_x11).
add_executable(test_platform_hotkey
  ${CMAKE_CURRENT_LIST_DIR}/GlobalHotKeyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortalHotKeyTest.cpp)
target_link_libraries(test_platform_hotkey PRIVATE test_support Nimbrel::platform)
gtest_discover_tests(test_platform_hotkey
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")

# The stand-in portal takes the portal's well-known name: only on a private session bus.
add_test(NAME platform.portal_hotkey_on_a_private_bus
         COMMAND dbus-run-session -- $<TARGET_FILE:test_platform_hotkey> --gtest_filter=PortalHotKeyTest.*)
set_tests_properties(platform.portal_hotkey_on_a_private_bus PROPERTIES
                     TIMEOUT 60 ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;NIMBREL_PRIVATE_BUS=1")

add_executable(test_platform_hotkey_x11
  ${CMAKE_CURRENT_LIST_DIR}/X11HotKeyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11TestMain.cpp)
target_link_libraries(test_platform_hotkey_x11 PRIVATE Nimbrel::platform GTest::gtest Qt6::Gui
                      PkgConfig::XCB_HOTKEY)
add_test(NAME platform.x11_hotkey_in_the_desktop_rig
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/with-desktop-rig.sh $<TARGET_FILE:test_platform_hotkey_x11>)
set_tests_properties(platform.x11_hotkey_in_the_desktop_rig PROPERTIES
                     TIMEOUT 120 ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8")
