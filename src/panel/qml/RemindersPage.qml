import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// The reminders page: the warning banner when notifications are off, then "暂无提醒" or the list
// (upcoming, then the expired ones under their heading).
ColumnLayout {
    id: page
    property PanelRootState rootState
    // The rows listed, as for the other list pages.
    readonly property alias count: list.count

    objectName: "reminders"
    spacing: 0

    ReminderListModel {
        id: reminders
        rootState: page.rootState
    }

    Rectangle {
        objectName: "notificationsDeniedBanner"
        visible: reminders.notificationsDenied
        Layout.fillWidth: true
        implicitHeight: banner.implicitHeight + 12
        color: Qt.rgba(NoteStyle.destructiveColor.r, NoteStyle.destructiveColor.g,
                       NoteStyle.destructiveColor.b, 0.08)
        RowLayout {
            id: banner
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 6
            Icon {
                name: "bell.slash"
                color: NoteStyle.destructiveColor
                size: NoteStyle.quoteFont.pixelSize
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: page.rootState ? page.rootState.localized(
                    "通知权限未开启，到点不会弹通知。请到 系统设置 → 通知 → Nimbrel 开启。") : ""
                font: NoteStyle.quoteFont
                color: NoteStyle.destructiveColor
            }
        }
    }

    Item {
        visible: reminders.empty
        Layout.fillWidth: true
        Layout.fillHeight: true
        Text {
            objectName: "noReminders"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: page.rootState ? page.rootState.localized("暂无提醒") : ""
            font: NoteStyle.font
            color: NoteStyle.metaColor
        }
    }

    Item {
        visible: !reminders.empty
        Layout.fillWidth: true
        Layout.fillHeight: true

        ListView {
            id: list
            objectName: "reminderList"
            anchors.fill: parent
            clip: true
            model: reminders
            ScrollBar.vertical: ScrollBar {}

            // Only the expired section has a heading; it scrolls with the rows.
            section.property: "section"
            section.delegate: Item {
                required property string section
                width: ListView.view.width
                implicitHeight: section === "expired" ? heading.implicitHeight : 0
                height: implicitHeight
                Text {
                    id: heading
                    objectName: "expiredHeading"
                    visible: parent.section === "expired"
                    width: parent.width
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    textFormat: Text.PlainText
                    text: page.rootState ? page.rootState.localized("已过期") : ""
                    font: NoteStyle.headerFont
                    color: NoteStyle.metaColor
                }
            }

            delegate: ReminderRow {
                required property int index
                required timeText
                required text
                required noteText
                required expired
                width: ListView.view.width
                rootState: page.rootState
                onOpenRequested: reminders.open(index)
                onCancelRequested: reminders.cancel(index)
            }
        }

        BottomScrollEdgeEffect {
            target: list
        }
    }
}
