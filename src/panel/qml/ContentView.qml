import QtQuick
import Nimbrel

// The panel's root view: top bar, the shown page and the bottom bar.
Item {
    id: root
    property QtObject noteStore
    property QtObject reminderStore

    function panelShown() {
    }
}
