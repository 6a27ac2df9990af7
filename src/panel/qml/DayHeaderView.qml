import QtQuick
import Nimbrel

// The header of one day in a list, pinned while its rows scroll beneath it: the opaque background
// covers them. `title` is the day's formatted title as the list's model gives it
// (NoteFormatting::dayTitle: "今天 · …" for today).
Rectangle {
    id: header
    property string title

    objectName: "dayHeader"
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    color: NoteStyle.background

    Text {
        id: label
        width: parent.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        text: header.title
        font: NoteStyle.headerFont
        color: NoteStyle.metaColor
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
    }
}
