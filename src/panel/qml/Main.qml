import QtQuick
import QtQuick.Window
import Nimbrel

// The panel window: a fixed 340 × 480 surface holding the root view.
Window {
    id: window
    property QtObject noteStore
    property QtObject reminderStore
    // Whether the window is on screen, as of the last visibility change.
    property bool shown: false

    width: 340
    height: 480
    minimumWidth: 340
    maximumWidth: 340
    minimumHeight: 480
    maximumHeight: 480
    title: "Nimbrel"
    visible: true
    color: NoteStyle.background

    ContentView {
        id: content
        anchors.fill: parent
        noteStore: window.noteStore
        reminderStore: window.reminderStore

        // The root view hears each time the panel comes on screen. The attached Window follows
        // every show and hide, also those made from C++ (the window's own onVisibleChanged only
        // hears changes made through QML).
        Window.onVisibilityChanged: {
            const nowShown = Window.visibility !== Window.Hidden;
            if (nowShown && !window.shown)
                content.panelShown();
            window.shown = nowShown;
        }
    }
}
