import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// A plain reminder list until the real one arrives: moment and text; a click opens the note.
ListView {
    id: list
    property PanelRootState rootState

    objectName: "reminders"
    clip: true
    model: rootState ? rootState.reminderItems : []

    delegate: Text {
        required property var modelData
        width: ListView.view.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 5
        bottomPadding: 5
        textFormat: Text.PlainText
        elide: Text.ElideRight
        text: modelData.time + "  " + modelData.text
        font: NoteStyle.font
        color: NoteStyle.color

        MouseArea {
            anchors.fill: parent
            onClicked: list.rootState.reminderOpened(modelData.noteId)
        }
    }
}
