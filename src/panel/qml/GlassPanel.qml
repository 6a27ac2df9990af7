import QtQuick
import Nimbrel

// The rounded background of the bars above the composer (suggestions, quote, reminder); the
// material look of GlassCapsule with a corner radius of 8.
Rectangle {
    id: shape
    // A control sizes its own background; any other parent is filled.
    anchors.fill: parent && parent.background !== shape ? parent : undefined
    radius: 8
    color: NoteStyle.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
    border.width: 1
    border.color: NoteStyle.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.08)
}
