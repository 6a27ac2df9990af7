# NoteStyle, highlighted text, icons and the glass backgrounds (C++ sources and QML files).
target_sources(panel PRIVATE
  NoteStyle.cpp NoteStyle.h
)
nimbrel_qml_files(
  qml/Icon.qml
  qml/GlassCapsule.qml
  qml/GlassPanel.qml
)
# Our own monochrome icons at qrc:/qt/qml/Nimbrel/icons/<name>.svg, tinted by Icon.qml.
set(nimbrel_icons
  icons/number.svg
  icons/bell.svg
  icons/bell.slash.svg
  icons/trash.svg
  icons/xmark.svg
  icons/text.quote.svg
  icons/folder.svg
  icons/globe.svg
  icons/arrow.uturn.backward.svg
  icons/line.3.horizontal.decrease.svg
)
qt_target_qml_sources(panel RESOURCES ${nimbrel_icons})
