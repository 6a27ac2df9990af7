import QtQuick
import Nimbrel

// The capsule background of the composer's field and the empty-trash button. Linux has no glass
// effect, so this is always the material look: a translucent rounded shape over the panel.
Rectangle {
    id: shape
    // A control sizes its own background; any other parent is filled.
    anchors.fill: parent && parent.background !== shape ? parent : undefined
    radius: height / 2
    color: NoteStyle.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
    border.width: 1
    border.color: NoteStyle.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.08)
}
