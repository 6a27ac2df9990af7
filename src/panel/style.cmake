# NoteStyle, highlighted text, icons and the glass backgrounds (C++ sources and QML files).
