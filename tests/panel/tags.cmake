# The tags page: its model, the rename state and the page itself, inside a QGuiApplication with the
# QML module linked in (the style tests' main).
if(TARGET panelplugin)
  add_executable(test_panel_tags
    panel/tags/TagListModelTest.cpp
    panel/tags/TagRenameStateTest.cpp
    panel/tags/TagsPageTest.cpp
    panel/style/GuiTestMain.cpp)
  target_include_directories(test_panel_tags PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_panel_tags PRIVATE panel panelplugin GTest::gtest
                        Qt6::Quick Qt6::QuickControls2 Qt6::Test)
  gtest_discover_tests(test_panel_tags
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endif()

# The confirmation box needs a widgets application of its own.
if(TARGET panel)
  add_executable(test_panel_tags_box panel/tags/ConfirmationBoxTest.cpp)
  target_include_directories(test_panel_tags_box PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_panel_tags_box PRIVATE panel GTest::gtest Qt6::Widgets Qt6::Test)
  gtest_discover_tests(test_panel_tags_box
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endif()
