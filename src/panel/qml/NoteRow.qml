import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// One note of the timeline: time, highlighted text, marks and icon buttons, the quote line and the
// tint. What a click, a double click or a button does is the model's to decide; the row only
// reports which note it was. `text` is the shown (highlighted) text.
Rectangle {
    id: row
    required property int index
    required property string noteId
    required property string highlightedText
    required property string time
    required property bool semanticOnly
    required property bool hasReply
    required property bool hasReminder
    required property string reminderHelp
    required property bool hasLink
    required property string linkIcon
    required property string linkTooltip
    required property bool hasQuote
    required property string quoteText
    required property bool canJumpToQuote
    required property int tint
    property TimelineModel timeline
    readonly property alias text: label.text

    signal contextMenuRequested(Item row, string noteId)

    objectName: "noteRow"
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: layout.implicitHeight + 12
    color: tint === TimelineModel.FlashTint
           ? Qt.rgba(NoteStyle.matchColor.r, NoteStyle.matchColor.g, NoteStyle.matchColor.b, 0.28)
           : tint === TimelineModel.EditingTint
             ? Qt.rgba(NoteStyle.tagColor.r, NoteStyle.tagColor.g, NoteStyle.tagColor.b, 0.12)
             : "transparent"
    // Only the end of a flash fades; it comes on at once.
    Behavior on color {
        enabled: row.timeline !== null && row.timeline.flashFading
        ColorAnimation {
            duration: 600
            easing.type: Easing.OutCubic
        }
    }

    // The whole padded rectangle takes clicks; the buttons above it take their own.
    MouseArea {
        id: rowArea
        objectName: "rowArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                row.contextMenuRequested(row, row.noteId);
            else
                row.timeline.rowClicked(row.noteId);
        }
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                row.timeline.rowDoubleClicked(row.noteId);
        }
    }

    RowLayout {
        id: layout
        x: 12
        y: 6
        width: row.width - 24
        spacing: 10

        // Time and text share a font, so aligning their tops lines up their first lines.
        Text {
            Layout.alignment: Qt.AlignTop
            text: row.time
            font: NoteStyle.font
            color: NoteStyle.metaColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                Text {
                    id: label
                    objectName: "noteText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: row.highlightedText
                    font: NoteStyle.font
                    color: NoteStyle.color
                }
                Text {
                    objectName: "semanticOnlyMark"
                    visible: row.semanticOnly
                    Layout.alignment: Qt.AlignBaseline
                    text: row.timeline ? row.timeline.localized("仅供参考") : ""
                    font: NoteStyle.quoteFont
                    color: NoteStyle.metaColor
                }
                RowIconButton {
                    objectName: "replyButton"
                    visible: row.hasReply
                    iconName: "text.quote"
                    onClicked: row.timeline.jumpToReply(row.noteId)
                }
                RowIconButton {
                    objectName: "bellButton"
                    visible: row.hasReminder
                    iconName: "bell"
                    tooltip: row.reminderHelp
                }
                RowIconButton {
                    objectName: "linkButton"
                    visible: row.hasLink
                    iconName: row.linkIcon
                    tooltip: row.linkTooltip
                    onClicked: row.timeline.openLink(row.noteId)
                }
            }

            Text {
                objectName: "quoteLine"
                visible: row.hasQuote
                Layout.fillWidth: true
                text: row.quoteText
                font: NoteStyle.quoteFont
                color: NoteStyle.metaColor
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText

                // Only a live quoted note is a target; otherwise clicks fall through to the row.
                MouseArea {
                    objectName: "quoteArea"
                    anchors.fill: parent
                    enabled: row.canJumpToQuote
                    onClicked: row.timeline.jumpToQuote(row.noteId)
                }
            }
        }
    }

    component RowIconButton: AbstractButton {
        property string iconName
        property string tooltip
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: NoteStyle.quoteFont.pixelSize + 4
        implicitHeight: NoteStyle.quoteFont.pixelSize + 4
        hoverEnabled: true
        background: Item {}
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: parent.parent.iconName
                color: NoteStyle.metaColor
                size: NoteStyle.quoteFont.pixelSize
            }
        }
        ToolTip.visible: hovered && tooltip.length > 0
        ToolTip.text: tooltip
    }
}
