# The reminder list and the trash list.
target_sources(panel PRIVATE
  ListRowChanges.h
  ReminderListModel.cpp ReminderListModel.h
  TrashListModel.cpp TrashListModel.h
)
nimbrel_qml_files(
  qml/ReminderRow.qml
  qml/TrashRow.qml
)
