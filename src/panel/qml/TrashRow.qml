import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// One trashed note: its time, its highlighted text, its quote on one line, and the button that
// puts it back. The row itself takes no clicks.
Item {
    id: row
    property string timeText
    property string text
    property string quote // empty: no quote line
    property PanelRootState rootState

    signal restoreRequested

    implicitHeight: layout.implicitHeight + 12

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        spacing: 10

        Text {
            Layout.alignment: Qt.AlignTop
            textFormat: Text.PlainText
            text: row.timeText
            font: NoteStyle.font
            color: NoteStyle.metaColor
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "trashText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                // Reading NoteStyle.dark re-runs the call when the scheme switches.
                text: (NoteStyle.dark, NoteStyle.highlightedText(row.text, ""))
                font: NoteStyle.font
                color: NoteStyle.color
            }
            Text {
                objectName: "trashQuote"
                Layout.fillWidth: true
                visible: row.quote.length > 0
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                text: row.quote
                font: NoteStyle.quoteFont
                color: NoteStyle.metaColor
            }
        }
        AbstractButton {
            objectName: "restoreButton"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 20
            implicitHeight: 20
            hoverEnabled: true
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    name: "arrow.uturn.backward"
                    color: NoteStyle.metaColor
                    size: NoteStyle.font.pixelSize
                }
            }
            background: Item {}
            ToolTip.visible: hovered
            ToolTip.text: row.rootState ? row.rootState.localized("恢复到时间线") : ""
            onClicked: row.restoreRequested()
        }
    }
}
