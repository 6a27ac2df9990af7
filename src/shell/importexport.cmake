# The tray menu and its import and export commands (Qt widgets dialogs and message boxes).
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ExportFileDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportFileDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportExport.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusBarMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusBarMenu.h
)
target_link_libraries(shell PUBLIC Qt6::Widgets Nimbrel::exchange Nimbrel::notes)
