import QtQuick
import Nimbrel

// The soft bottom edge of a list's scroll view: a short fade into the background over the rows
// while more of the list lies below. Place it beside the list, over its bottom edge:
//     BottomScrollEdgeEffect { target: list }
// It takes no clicks.
Rectangle {
    id: edge
    property Flickable target

    anchors.left: target ? target.left : undefined
    anchors.right: target ? target.right : undefined
    anchors.bottom: target ? target.bottom : undefined
    height: 14
    visible: target !== null && !target.atYEnd
    gradient: Gradient {
        GradientStop {
            position: 0
            color: Qt.rgba(NoteStyle.background.r, NoteStyle.background.g, NoteStyle.background.b, 0)
        }
        GradientStop {
            position: 1
            color: NoteStyle.background
        }
    }
}
