# The tag list: its model, rename and delete, TagRenameState, the confirmation box.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
target_sources(panel PRIVATE
  TagListModel.cpp TagListModel.h
  TagRenameState.cpp TagRenameState.h
  TagSummaryCache.cpp TagSummaryCache.h
  ConfirmationRunner.cpp ConfirmationRunner.h
)
# The confirmations are message boxes.
target_link_libraries(panel PUBLIC Qt6::Widgets)
nimbrel_qml_files(
  qml/TagRow.qml
)
