import QtQuick
import Nimbrel

// Placeholder: the panel window comes with the executable.
Item {
}
