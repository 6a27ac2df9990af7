import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// The trash page: "回收站为空" alone, or the trashed notes under pinned headers of the days they
// were written.
Item {
    id: page
    property PanelRootState rootState
    // The rows listed, as for the other list pages.
    readonly property alias count: list.count

    objectName: "trash"

    TrashListModel {
        id: trash
        rootState: page.rootState
    }

    Text {
        objectName: "trashEmpty"
        visible: trash.empty
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: page.rootState ? page.rootState.localized("回收站为空") : ""
        font: NoteStyle.font
        color: NoteStyle.metaColor
    }

    ListView {
        id: list
        objectName: "trashList"
        visible: !trash.empty
        anchors.fill: parent
        clip: true
        model: trash
        ScrollBar.vertical: ScrollBar {}

        section.property: "dayTitle"
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: DayHeaderView {
            required property string section
            title: section
        }

        delegate: TrashRow {
            required property int index
            required timeText
            required text
            required quote
            width: ListView.view.width
            rootState: page.rootState
            onRestoreRequested: trash.restore(index)
        }
    }

    BottomScrollEdgeEffect {
        target: list
    }
}
