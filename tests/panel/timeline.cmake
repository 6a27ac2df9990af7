# The timeline's model and row actions without a window, in a GUI application (the style and the
# clipboard need one, so not test_support's main); and the timeline driven through QML (Qt Quick Test).
if(TARGET panelplugin)
  add_executable(test_panel_timeline panel/timeline/TimelineModelTest.cpp
                 panel/style/GuiTestMain.cpp)
  target_include_directories(test_panel_timeline PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_panel_timeline PRIVATE panel panelplugin GTest::gtest
                        Qt6::Quick Qt6::QuickControls2 Qt6::Test)
  gtest_discover_tests(test_panel_timeline
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endif()
if(TARGET panelplugin)
  find_package(Qt6 REQUIRED COMPONENTS QuickTest)
  add_executable(test_panel_timeline_quick panel/quick/QuickTestMain.cpp)
  target_link_libraries(test_panel_timeline_quick PRIVATE panel panelplugin Qt6::QuickTest
                        Qt6::Quick Qt6::QuickControls2)
  target_include_directories(test_panel_timeline_quick PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME panel.timeline.quick
           COMMAND test_panel_timeline_quick -input ${CMAKE_CURRENT_SOURCE_DIR}/panel/timeline_quick)
  set_tests_properties(panel.timeline.quick PROPERTIES ENVIRONMENT
    "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8")
endif()
