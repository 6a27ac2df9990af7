# The shell's window pieces (panel window, Escape chain, delegate, tray icon, the tray menu and its
# import and export dialogs) in a QApplication.
add_executable(test_shell_desktop
  shell/desktop/AppDelegateTest.cpp
  shell/desktop/DesktopTestMain.cpp
  shell/desktop/EscapeChainTest.cpp
  shell/desktop/ExportFileDialogTest.cpp
  shell/desktop/ImportExportFixture.h
  shell/desktop/ImportExportTest.cpp
  shell/desktop/PanelFixture.h
  shell/desktop/PanelWindowTest.cpp
  shell/desktop/StatusBarMenuTest.cpp
  shell/desktop/TrayIconTest.cpp)
target_include_directories(test_shell_desktop PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_shell_desktop PRIVATE test_support Nimbrel::shell panelplugin
                      GTest::gtest Qt6::Test Qt6::QuickControls2)
gtest_discover_tests(test_shell_desktop
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")

# The whole app on a desktop: hot key, typing, files, a notification's click, a second start and
# the tray menu (Xvfb, session bus, trayer, dunst, xdotool). Screenshots go to the build folder.
add_test(NAME shell.tray_session_on_a_desktop
         COMMAND env NIMBREL_RIG_TRAY=1 ${CMAKE_CURRENT_SOURCE_DIR}/platform/with-desktop-rig.sh
                 python3 ${CMAKE_CURRENT_SOURCE_DIR}/desktop/tray_session.py
                 $<TARGET_FILE:nimbrel> ${CMAKE_BINARY_DIR}/screenshots)
# Alone: it types into a real X server and waits on real time, which a loaded machine can upset.
set_tests_properties(shell.tray_session_on_a_desktop PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
