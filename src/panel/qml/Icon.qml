import QtQuick
import QtQuick.Controls.impl
import Nimbrel

// One of the module's monochrome icons, tinted: Icon { name: "bell"; color: NoteStyle.metaColor; size: 13 }
IconImage {
    property string name
    property int size: 13

    source: name ? "qrc:/qt/qml/Nimbrel/icons/" + name + ".svg" : ""
    sourceSize: Qt.size(size, size)
    width: size
    height: size
    color: NoteStyle.metaColor
    fillMode: Image.PreserveAspectFit
}
