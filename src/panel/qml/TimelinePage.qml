import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// The timeline: the notes the draft matches, by day under pinned headers, or the semantic
// fallback under its label, or nothing. The model decides every row and action; this page lays
// them out, scrolls when asked and hosts the context menu and the related-notes popup.
Item {
    id: page
    property PanelRootState rootState
    readonly property alias model: timelineModel
    readonly property alias list: list
    readonly property alias menu: rowMenu
    readonly property alias relatedPopup: relatedPopup
    readonly property alias count: list.count

    function itemAtIndex(index) {
        return list.itemAtIndex(index);
    }

    TimelineModel {
        id: timelineModel
        rootState: page.rootState
        onScrollToRow: row => page.scrollTo(row)
        onRelatedNotesRequested: noteId => page.showRelated(noteId)
        // A new filter is a new list, shown from its top.
        onListReplaced: list.positionViewAtBeginning()
    }

    // Animated: from where the list is to where positioning would put the row centred.
    function scrollTo(row) {
        const from = list.contentY;
        list.positionViewAtIndex(row, ListView.Center);
        const to = list.contentY;
        list.contentY = from;
        scrollAnimation.from = from;
        scrollAnimation.to = to;
        scrollAnimation.restart();
    }

    function showRelated(noteId) {
        const row = list.itemAtIndex(timelineModel.rowOf(noteId));
        relatedPopup.parent = row ? row : list;
        relatedPopup.x = (row ? row.width : list.width) - relatedPopup.width - 8;
        relatedPopup.y = row ? row.height : 0;
        relatedPopup.notes = timelineModel.relatedNotes(noteId);
        relatedPopup.open();
    }

    function openMenu(row, noteId) {
        while (rowMenu.count > 0)
            rowMenu.takeItem(0).destroy();
        const entries = timelineModel.menuEntries(noteId);
        for (let i = 0; i < entries.length; ++i) {
            const entry = entries[i];
            if (entry.separator)
                rowMenu.addItem(separatorComponent.createObject(rowMenu));
            else
                rowMenu.addItem(menuItemComponent.createObject(rowMenu, {
                    text: entry.text,
                    entryAction: entry.action,
                    destructive: entry.destructive,
                    noteId: noteId
                }));
        }
        rowMenu.popup(row);
    }

    ListView {
        id: list
        objectName: "timeline"
        anchors.fill: parent
        clip: true
        model: timelineModel
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentY"
            duration: 250
            easing.type: Easing.InOutQuad
        }

        // Scrolls away with the rows, unlike the day headers.
        header: Rectangle {
            objectName: "fallbackLabel"
            width: ListView.view.width
            height: timelineModel.showsFallbackLabel ? fallbackText.implicitHeight : 0
            visible: timelineModel.showsFallbackLabel
            color: NoteStyle.background
            Text {
                id: fallbackText
                width: parent.width
                leftPadding: 12
                rightPadding: 12
                topPadding: 6
                bottomPadding: 6
                text: timelineModel.fallbackLabel
                font: NoteStyle.quoteFont
                color: NoteStyle.tagColor
            }
        }

        section.property: "day"
        section.criteria: ViewSection.FullString
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: DayHeaderView {
            required property string section
            title: timelineModel.sectionTitle(section)
        }

        delegate: NoteRow {
            timeline: timelineModel
            onContextMenuRequested: (row, noteId) => page.openMenu(row, noteId)
        }

        Component.onCompleted: timelineModel.appeared()
    }

    BottomScrollEdgeEffect {
        target: list
    }

    Menu {
        id: rowMenu
        objectName: "rowMenu"
    }
    Component {
        id: menuItemComponent
        MenuItem {
            property string entryAction
            property string noteId
            property bool destructive
            objectName: "menu_" + entryAction
            font: NoteStyle.font
            contentItem: Text {
                text: parent.text
                font: parent.font
                color: parent.destructive ? NoteStyle.destructiveColor : NoteStyle.color
                leftPadding: 4
            }
            onTriggered: timelineModel.menuAction(noteId, entryAction)
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }

    RelatedNotesPopup {
        id: relatedPopup
        timeline: timelineModel
        onChosen: noteId => timelineModel.jumpTo(noteId)
    }
}
