import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nimbrel

// One bar above the composer's field: an icon, one line of text and a close button.
Item {
    id: bar
    property string icon
    property string text
    property color tint: NoteStyle.metaColor
    property string closeTooltip
    signal closeClicked

    Layout.fillWidth: true
    Layout.leftMargin: 10
    Layout.rightMargin: 10
    implicitHeight: row.implicitHeight + 12

    GlassPanel {}
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 6

        Icon {
            name: bar.icon
            color: bar.tint
            size: NoteStyle.quoteFont.pixelSize
        }
        Text {
            objectName: "barText"
            Layout.fillWidth: true
            text: bar.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: NoteStyle.quoteFont
            color: bar.tint
        }
        AbstractButton {
            objectName: "barClose"
            implicitWidth: closeIcon.width
            implicitHeight: closeIcon.height
            contentItem: Icon {
                id: closeIcon
                name: "xmark"
                color: NoteStyle.metaColor
                size: NoteStyle.quoteFont.pixelSize
            }
            background: Item {}
            hoverEnabled: true
            ToolTip.visible: bar.closeTooltip !== "" && hovered
            ToolTip.text: bar.closeTooltip
            onClicked: bar.closeClicked()
        }
    }
}
