import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// One row of the tags page: "#name" and its count, or, while it is being renamed, a field for
// the new name with the "#" outside it. Layout only; the list model decides. The context menu is
// the page's one menu, handed in (a menu per row would make opening the page slow).
Item {
    id: row
    property string tagName
    property string tagCount
    property bool editing
    property TagListModel listModel
    // Opened at the pointer for this row's tag: `menu.openFor(tagName)`.
    property var menu

    implicitHeight: editing ? renameLoader.implicitHeight : tagRow.implicitHeight

    Item {
        id: tagRow
        objectName: "tagRow"
        visible: !row.editing
        width: row.width
        implicitHeight: content.implicitHeight + 12

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 6

            Text {
                // Shown as typed: a tag is user text.
                text: "#" + row.tagName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                font: NoteStyle.font
                color: NoteStyle.tagColor
            }
            Text {
                text: row.tagCount
                textFormat: Text.PlainText
                font: NoteStyle.font
                color: NoteStyle.metaColor
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: !row.editing
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    row.menu.openFor(row.tagName);
                else
                    row.listModel.rowClicked(row.tagName, 1);
            }
            onDoubleClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    row.listModel.rowClicked(row.tagName, 2);
            }
        }
    }

    // Made afresh for each rename, so the field takes the focus as it appears.
    Loader {
        id: renameLoader
        width: row.width
        active: row.editing
        sourceComponent: Item {
            objectName: "tagRenameRow"
            implicitHeight: fieldRow.implicitHeight + 12

            RowLayout {
                id: fieldRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                spacing: 2

                Text {
                    text: row.listModel.localized("#")
                    font: NoteStyle.font
                    color: NoteStyle.metaColor
                }
                TextField {
                    id: field
                    objectName: "tagRenameField"
                    Layout.fillWidth: true
                    padding: 0
                    text: row.tagName
                    placeholderText: row.listModel.localized("标签名")
                    placeholderTextColor: NoteStyle.metaColor
                    font: NoteStyle.font
                    color: NoteStyle.tagColor
                    selectByMouse: true
                    background: Item {}

                    Component.onCompleted: forceActiveFocus()
                    onAccepted: row.listModel.finishRename(row.tagName, text)
                    onActiveFocusChanged: {
                        if (!activeFocus)
                            row.listModel.renameFocusLost(row.tagName, text);
                    }
                }
            }
        }
    }
}
