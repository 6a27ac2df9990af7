# The import and export commands and the tray menu: real file dialogs and message boxes, so these
# tests have their own QApplication main (offscreen).
add_executable(test_shell_importexport
  shell/ExportFileDialogTest.cpp
  shell/ImportExportFixture.h
  shell/ImportExportTest.cpp
  shell/StatusBarMenuTest.cpp
  shell/WidgetsTestMain.cpp
)
target_include_directories(test_shell_importexport PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_shell_importexport PRIVATE Nimbrel::shell GTest::gtest Qt6::Widgets
                      Qt6::Test)
gtest_discover_tests(test_shell_importexport
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
