import QtQuick
import QtQuick.Window
import Nimbrel

// The panel window: a fixed 340 × 480 surface holding the root view. The tray app makes it once,
// hidden; the root view is built when the window first shows and then kept (with its draft) for
// the window's life, so an app that was never opened stays small.
Window {
    id: window
    property QtObject noteStore
    property QtObject reminderStore
    // Whether the window is on screen, as of the last visibility change.
    property bool shown: false
    // Set for good by the first showing.
    property bool everShown: false

    width: 340
    height: 480
    minimumWidth: 340
    maximumWidth: 340
    minimumHeight: 480
    maximumHeight: 480
    title: "Nimbrel"
    visible: true
    color: NoteStyle.background

    // The attached Window follows every show and hide, also those made from C++ (the window's
    // own onVisibleChanged only hears changes made through QML). The root view hears each time
    // the panel comes on screen, the first time once it is built.
    Item {
        Window.onVisibilityChanged: {
            const nowShown = Window.visibility !== Window.Hidden;
            if (nowShown && !window.everShown)
                window.everShown = true;
            else if (nowShown && !window.shown && content.item)
                content.item.panelShown();
            window.shown = nowShown;
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        active: window.everShown || window.visible
        sourceComponent: ContentView {
            noteStore: window.noteStore
            reminderStore: window.reminderStore
        }
        onLoaded: if (window.visible) item.panelShown()
    }
}
