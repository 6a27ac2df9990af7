import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// A plain timeline until the real list arrives: the notes the draft matches, newest first; a
// click edits a note, a double click quotes it.
ListView {
    id: list
    property PanelRootState rootState

    objectName: "timeline"
    clip: true
    model: rootState ? rootState.timelineNotes : []
    ScrollBar.vertical: ScrollBar {}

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
        text: (NoteStyle.dark, NoteStyle.highlightedText(modelData.text, list.rootState.draft))
        font: NoteStyle.font
        color: NoteStyle.color

        MouseArea {
            anchors.fill: parent
            onClicked: list.rootState.beginEdit(modelData.id)
            onDoubleClicked: list.rootState.beginQuote(modelData.id)
        }
    }

    Connections {
        target: list.rootState
        function onJumpTargetIdChanged() {
            const id = list.rootState.jumpTargetId;
            if (id === undefined || id === null)
                return;
            const notes = list.model;
            for (let i = 0; i < notes.length; ++i) {
                if (notes[i].id === id) {
                    list.positionViewAtIndex(i, ListView.Center);
                    break;
                }
            }
            list.rootState.clearJumpTarget();
        }
    }
}
