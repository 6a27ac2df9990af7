import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// The tags page: every tag of the live notes with its count, narrowed by the composer's text.
// Layout only; TagListModel decides what a click, a double click and the menu do.
Item {
    id: page
    property PanelRootState rootState
    readonly property alias model: tags
    readonly property alias renameState: tags.renameState

    objectName: "tags"

    TagListModel {
        id: tags
        noteStore: page.rootState ? page.rootState.noteStore : null
        rootState: page.rootState
        query: page.rootState ? page.rootState.draft : ""
    }

    ListView {
        id: list
        objectName: "tagList"
        anchors.fill: parent
        visible: tags.count > 0
        clip: true
        spacing: 0
        model: tags
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        delegate: TagRow {
            required property string name
            required property string countText
            required property bool renaming
            width: ListView.view.width
            tagName: name
            tagCount: countText
            editing: renaming
            listModel: tags
            menu: tagMenu
        }
    }

    BottomScrollEdgeEffect {
        target: list
        visible: list.visible && !list.atYEnd
    }

    // The context menu of whichever row asked for it.
    Menu {
        id: tagMenu
        objectName: "tagMenu"
        property string tagName

        function openFor(name) {
            tagName = name;
            popup();
        }

        MenuItem {
            objectName: "tagMenuRename"
            text: tags.localized("重命名")
            font: NoteStyle.font
            onTriggered: tags.beginRename(tagMenu.tagName)
        }
        MenuItem {
            id: deleteItem
            objectName: "tagMenuDelete"
            text: tags.localized("删除")
            font: NoteStyle.font
            contentItem: Text {
                text: deleteItem.text
                font: deleteItem.font
                color: NoteStyle.destructiveColor
                leftPadding: deleteItem.leftPadding
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: tags.deleteTag(tagMenu.tagName)
        }
    }

    Text {
        objectName: "tagsEmptyText"
        anchors.centerIn: parent
        visible: tags.count === 0
        text: tags.emptyText
        textFormat: Text.PlainText
        font: NoteStyle.font
        color: NoteStyle.metaColor
    }
}
