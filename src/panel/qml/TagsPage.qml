import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// A plain tag list until the real one arrives: every tag with its count; a click selects it.
ListView {
    id: list
    property PanelRootState rootState

    objectName: "tags"
    clip: true
    model: rootState ? rootState.tagNames : []

    delegate: Text {
        required property var modelData
        width: ListView.view.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 5
        bottomPadding: 5
        textFormat: Text.PlainText
        text: "#" + modelData.name + "  " + modelData.count
        font: NoteStyle.font
        color: NoteStyle.tagColor

        MouseArea {
            anchors.fill: parent
            onClicked: list.rootState.selectTag(modelData.name)
        }
    }
}
