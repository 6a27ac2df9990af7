import QtQuick
import QtQuick.Window
import Nimbrel

// The panel window: a fixed 340 × 480 surface holding the root view.
Window {
    id: window
    property QtObject noteStore
    property QtObject reminderStore

    width: 340
    height: 480
    minimumWidth: 340
    maximumWidth: 340
    minimumHeight: 480
    maximumHeight: 480
    title: "Nimbrel"
    visible: true
    color: NoteStyle.background

    // Expired reminders are pruned and the composer focused each time the panel comes on screen.
    // (A Window shows only after its creation completes, so the first showing also lands here.)
    onVisibleChanged: if (visible)
        content.panelShown()

    ContentView {
        id: content
        anchors.fill: parent
        noteStore: window.noteStore
        reminderStore: window.reminderStore
    }
}
