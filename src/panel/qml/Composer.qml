import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// The one-line field at the panel's foot with the bars above it: tag suggestions, the quoted
// note and the reminder the line would set. Layout only; ComposerController decides.
ColumnLayout {
    id: composer
    property alias rootState: controller.rootState
    property alias noteStore: controller.noteStore
    property alias filterOnly: controller.filterOnly
    readonly property alias controller: controller
    readonly property alias field: field

    spacing: 0

    ComposerController {
        id: controller
        onFocusRequested: field.forceActiveFocus()
        onCaretRequested: position => {
            field.deselect();
            field.cursorPosition = position;
        }
        onCaretToEndRequested: {
            field.deselect();
            field.cursorPosition = field.length;
        }
    }

    // Tag suggestions.
    Item {
        objectName: "suggestionList"
        visible: controller.completion.isActive
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        implicitHeight: rows.implicitHeight

        GlassPanel {}
        Column {
            id: rows
            width: parent.width
            topPadding: 4
            bottomPadding: 4

            Repeater {
                model: controller.completion.candidates
                delegate: Rectangle {
                    required property string modelData
                    required property int index
                    width: rows.width
                    implicitHeight: name.implicitHeight + 10
                    color: index === controller.completion.selection
                           ? Qt.rgba(NoteStyle.color.r, NoteStyle.color.g, NoteStyle.color.b, 0.08)
                           : "transparent"

                    Text {
                        id: name
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: "#" + modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: NoteStyle.font
                        color: NoteStyle.tagColor
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: controller.applyCandidate(modelData)
                    }
                }
            }
        }
    }

    // The quoted note.
    ComposerBar {
        objectName: "quoteBar"
        visible: controller.showQuoteBar
        icon: "text.quote"
        text: controller.quoteText
        onCloseClicked: controller.clearQuote()
    }

    // The reminder the line would set, or that its moment is past.
    ComposerBar {
        objectName: "reminderBar"
        visible: controller.showReminderBar
        icon: "bell"
        text: controller.reminderText
        tint: controller.reminderPast ? NoteStyle.destructiveColor : NoteStyle.metaColor
        closeTooltip: controller.reminderDismissTooltip
        onCloseClicked: controller.dismissReminder()
    }

    TextField {
        id: field
        objectName: "composerField"
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 6
        Layout.bottomMargin: 10
        leftPadding: 14
        rightPadding: 14
        topPadding: 9
        bottomPadding: 9
        text: controller.rootState ? controller.rootState.draft : ""
        placeholderText: controller.placeholder
        font: NoteStyle.font
        color: NoteStyle.color
        placeholderTextColor: NoteStyle.metaColor
        selectByMouse: true
        background: GlassCapsule {}

        // The caret, not selectionStart: the selection is published only after this signal.
        onTextEdited: controller.textEdited(text, cursorPosition)
        onAccepted: controller.submit()
        Keys.onPressed: event => {
            event.accepted = controller.handleKey(event.key, field.preeditText.length > 0);
        }
    }
}
