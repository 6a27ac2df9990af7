import QtQuick
import QtQuick.Controls.Basic
import Nimbrel

// A note's related notes beside its row: a header, then up to five notes or "暂无相关笔记".
// The list is handed in afresh each time it opens; choosing one reports its id.
Popup {
    id: popup
    property var notes: []
    property TimelineModel timeline

    signal chosen(string noteId)

    objectName: "relatedNotesPopup"
    width: 280
    padding: 0
    background: GlassPanel {}

    contentItem: Column {
        width: 280
        spacing: 0

        Text {
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            text: popup.timeline ? popup.timeline.localized("相关笔记") : ""
            font: NoteStyle.font
            color: NoteStyle.metaColor
        }
        Text {
            objectName: "noRelatedNotes"
            visible: popup.notes.length === 0
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            text: popup.timeline ? popup.timeline.localized("暂无相关笔记") : ""
            font: NoteStyle.font
            color: NoteStyle.metaColor
        }
        ListView {
            objectName: "relatedList"
            visible: popup.notes.length > 0
            width: 280
            height: visible ? 200 : 0
            clip: true
            model: popup.notes
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            delegate: AbstractButton {
                id: choice
                required property var modelData
                objectName: "relatedNote"
                width: ListView.view.width
                leftPadding: 12
                rightPadding: 12
                topPadding: 5
                bottomPadding: 5
                background: Item {}
                contentItem: Row {
                    spacing: 8
                    Text {
                        text: choice.modelData.time
                        font: NoteStyle.quoteFont
                        color: NoteStyle.metaColor
                    }
                    Text {
                        width: choice.availableWidth - x
                        text: choice.modelData.text
                        textFormat: Text.PlainText
                        font: NoteStyle.font
                        color: NoteStyle.color
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                onClicked: {
                    popup.close();
                    popup.chosen(choice.modelData.id);
                }
            }
        }
    }
}
