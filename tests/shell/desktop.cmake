# The shell's window pieces (panel window, Escape chain, delegate, tray icon) in a QApplication.
add_executable(test_shell_desktop
  shell/desktop/AppDelegateTest.cpp
  shell/desktop/DesktopTestMain.cpp
  shell/desktop/EscapeChainTest.cpp
  shell/desktop/PanelFixture.h
  shell/desktop/PanelWindowTest.cpp
  shell/desktop/TrayIconTest.cpp)
target_include_directories(test_shell_desktop PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_shell_desktop PRIVATE test_support Nimbrel::shell panelplugin
                      GTest::gtest Qt6::Test Qt6::QuickControls2)
gtest_discover_tests(test_shell_desktop
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
