import QtQuick
import Nimbrel

// A trash section's day: opaque, so the rows scrolling beneath the pinned header stay hidden.
Rectangle {
    property string title

    implicitHeight: label.implicitHeight
    color: NoteStyle.background

    Text {
        id: label
        width: parent.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        textFormat: Text.PlainText
        text: parent.title
        font: NoteStyle.headerFont
        color: NoteStyle.metaColor
    }
}
