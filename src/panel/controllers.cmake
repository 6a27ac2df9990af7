target_sources(panel PRIVATE
  PanelController.cpp PanelController.h
)
nimbrel_qml_files(
  qml/Main.qml
  qml/ContentView.qml
)
