import QtQuick
import QtQuick.Controls.impl
import Nimbrel

// One of the module's monochrome icons, tinted: Icon { name: "bell"; color: NoteStyle.metaColor; size: 13 }
// (An Item around the image: IconImage's own final "name" means a theme icon.)
Item {
    id: icon
    property string name
    property int size: 13
    property color color: NoteStyle.metaColor
    readonly property alias status: image.status

    implicitWidth: size
    implicitHeight: size

    IconImage {
        id: image
        anchors.fill: parent
        source: icon.name ? "qrc:/qt/qml/Nimbrel/icons/" + icon.name + ".svg" : ""
        sourceSize: Qt.size(icon.size, icon.size)
        color: icon.color
        fillMode: Image.PreserveAspectFit
    }
}
