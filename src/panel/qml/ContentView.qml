import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// The panel's root view: the top bar with the page title and page buttons, the page of the
// current mode, and the bottom bar (the composer, nothing, or the empty-trash button).
Item {
    id: root
    property QtObject noteStore
    property QtObject reminderStore
    readonly property alias rootState: panelState

    implicitWidth: 340
    implicitHeight: 480

    function panelShown() {
        panelState.panelShown();
    }

    PanelRootState {
        id: panelState
        noteStore: root.noteStore
        reminderStore: root.reminderStore
    }

    Rectangle {
        anchors.fill: parent
        color: NoteStyle.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Top bar.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: topRow.implicitHeight + 8
            color: NoteStyle.background

            RowLayout {
                id: topRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 10
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                spacing: 6

                Text {
                    objectName: "pageTitle"
                    text: panelState.title
                    font: NoteStyle.font
                    color: NoteStyle.metaColor
                }
                Item {
                    Layout.fillWidth: true
                }
                Repeater {
                    model: [PanelRootState.Tags, PanelRootState.Reminders, PanelRootState.Trash]
                    delegate: AbstractButton {
                        required property int modelData
                        required property int index
                        // The shown page's button leads back to the timeline.
                        readonly property var look: panelState.pageButtons[index]
                        objectName: "pageButton" + modelData
                        implicitWidth: 24
                        implicitHeight: 24
                        hoverEnabled: true
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                name: look.icon
                                color: NoteStyle.metaColor
                                size: NoteStyle.font.pixelSize
                            }
                        }
                        background: Item {}
                        ToolTip.visible: hovered
                        ToolTip.text: look.tooltip
                        onClicked: panelState.pageButtonClicked(modelData)
                    }
                }
            }
        }

        // The page.
        Loader {
            objectName: "page"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                switch (panelState.mode) {
                case PanelRootState.Tags:
                    return tagsPage;
                case PanelRootState.Reminders:
                    return remindersPage;
                case PanelRootState.Trash:
                    return trashPage;
                default:
                    return timelinePage;
                }
            }
        }

        // Bottom bar. The two composers are distinct components, so a page switch makes the new
        // page's composer afresh.
        Loader {
            objectName: "bottomBar"
            Layout.fillWidth: true
            sourceComponent: {
                switch (panelState.mode) {
                case PanelRootState.Timeline:
                    return timelineComposer;
                case PanelRootState.Tags:
                    return tagsComposer;
                case PanelRootState.Trash:
                    return emptyTrashBar;
                default:
                    return null;
                }
            }
        }
    }

    Component {
        id: timelinePage
        TimelinePage {
            rootState: panelState
        }
    }
    Component {
        id: tagsPage
        TagsPage {
            rootState: panelState
        }
    }
    Component {
        id: remindersPage
        RemindersPage {
            rootState: panelState
        }
    }
    Component {
        id: trashPage
        TrashPage {
            rootState: panelState
        }
    }

    Component {
        id: timelineComposer
        Composer {
            objectName: "composer"
            rootState: panelState
            noteStore: root.noteStore
            filterOnly: false
        }
    }
    Component {
        id: tagsComposer
        Composer {
            objectName: "composer"
            rootState: panelState
            noteStore: root.noteStore
            filterOnly: true
        }
    }
    Component {
        id: emptyTrashBar
        Item {
            implicitHeight: emptyTrash.implicitHeight + 16
            Button {
                id: emptyTrash
                objectName: "emptyTrashButton"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 6
                anchors.bottomMargin: 10
                topPadding: 9
                bottomPadding: 9
                enabled: !panelState.trashEmpty
                text: panelState.localized("清空回收站")
                font: NoteStyle.font
                contentItem: Text {
                    text: emptyTrash.text
                    font: emptyTrash.font
                    color: panelState.trashEmpty ? NoteStyle.metaColor : NoteStyle.destructiveColor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: GlassCapsule {}
                onClicked: panelState.emptyTrash()
            }
        }
    }
}
