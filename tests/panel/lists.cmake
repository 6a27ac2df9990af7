# The reminder and trash lists' models, on stores in a temporary folder (no window).
nimbrel_test_folder(panel/lists LIBS Nimbrel::panel SOURCES
  ListRowChangesTest.cpp
  ListsFixture.h
  ReminderListModelTest.cpp
  TrashListModelTest.cpp
)

# The two pages through QML (Qt Quick Test), with the root view's test main and its stores.
if(TARGET panelplugin)
  find_package(Qt6 REQUIRED COMPONENTS QuickTest)
  add_executable(test_panel_lists_quick panel/quick/QuickTestMain.cpp)
  target_link_libraries(test_panel_lists_quick PRIVATE panel panelplugin Qt6::QuickTest Qt6::Quick
                        Qt6::QuickControls2)
  target_include_directories(test_panel_lists_quick PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME panel.lists.quick
           COMMAND test_panel_lists_quick -input ${CMAKE_CURRENT_SOURCE_DIR}/panel/lists/quick)
  set_tests_properties(panel.lists.quick PROPERTIES ENVIRONMENT
    "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8")
endif()
