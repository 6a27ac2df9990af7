import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// One reminder: when it fires (or that it has passed), its text, the note's current text when
// that differs, and a button that cancels it. A click opens the note; the menu offers both.
Item {
    id: row
    property string timeText
    property string text
    property string noteText // empty: no second line
    property bool expired
    property PanelRootState rootState

    signal openRequested
    signal cancelRequested

    implicitHeight: layout.implicitHeight + 12

    function tr(key) {
        return rootState ? rootState.localized(key) : key;
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup();
            else
                row.openRequested();
        }
    }

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        spacing: 8

        Text {
            objectName: "reminderTime"
            Layout.alignment: Qt.AlignTop
            textFormat: Text.PlainText
            text: row.timeText
            font: NoteStyle.font
            color: row.expired ? NoteStyle.destructiveColor : NoteStyle.metaColor
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                text: row.text
                font: NoteStyle.font
                color: NoteStyle.color
            }
            Text {
                objectName: "reminderNoteText"
                Layout.fillWidth: true
                visible: row.noteText.length > 0
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                text: row.noteText
                font: NoteStyle.quoteFont
                color: NoteStyle.metaColor
            }
        }
        AbstractButton {
            id: cancelButton
            objectName: "cancelReminderButton"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 20
            implicitHeight: 20
            hoverEnabled: true
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    name: "bell.slash"
                    color: NoteStyle.metaColor
                    size: NoteStyle.quoteFont.pixelSize
                }
            }
            background: Item {}
            ToolTip.visible: hovered
            ToolTip.text: row.tr("取消提醒")
            onClicked: row.cancelRequested()
        }
    }

    Menu {
        id: menu
        MenuItem {
            text: row.tr("跳转到笔记")
            onTriggered: row.openRequested()
        }
        MenuItem {
            text: row.tr("取消提醒")
            onTriggered: row.cancelRequested()
        }
    }
}
