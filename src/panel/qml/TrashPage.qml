import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// A plain trash list until the real one arrives.
ListView {
    id: list
    property PanelRootState rootState

    objectName: "trash"
    clip: true
    model: rootState ? rootState.trashNotes : []

    delegate: Text {
        required property var modelData
        width: ListView.view.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 5
        bottomPadding: 5
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        // Reading NoteStyle.dark re-runs the call when the scheme switches.
        text: (NoteStyle.dark, NoteStyle.highlightedText(modelData.text, ""))
        font: NoteStyle.font
        color: NoteStyle.metaColor
    }
}
