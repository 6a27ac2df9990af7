# The timeline list: its model, rows, day headers, related notes, scroll-and-flash.
nimbrel_qml_files(
  qml/DayHeaderView.qml
  qml/BottomScrollEdgeEffect.qml
)
target_sources(panel PRIVATE
  TimelineModel.cpp TimelineModel.h
)
nimbrel_qml_files(
  qml/NoteRow.qml
  qml/RelatedNotesPopup.qml
)
