target_sources(panel PRIVATE
  PanelController.cpp PanelController.h
  TagCompletion.cpp TagCompletion.h
  Rebind.h
  PanelRootState.cpp PanelRootState.h
  ComposerController.cpp ComposerController.h
)
target_link_libraries(panel PUBLIC ICU::uc)
nimbrel_qml_files(
  qml/Main.qml
  qml/ContentView.qml
  qml/Composer.qml
  qml/ComposerBar.qml
  qml/TimelinePage.qml
  qml/TagsPage.qml
  qml/RemindersPage.qml
  qml/TrashPage.qml
)
