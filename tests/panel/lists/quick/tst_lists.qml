import QtQuick
import QtTest
import Nimbrel

// The reminders and trash pages inside the root view: what they show and what their buttons do.
Item {
    id: top
    width: 340
    height: 480

    ContentView {
        id: content
        anchors.fill: parent
        noteStore: testStores.noteStore
        reminderStore: testStores.reminderStore
    }

    SignalSpy {
        id: jumps
        target: content.rootState
        signalName: "jumpTargetIdChanged"
    }

    TestCase {
        name: "Lists"
        when: windowShown

        function page() {
            return findChild(content, "page").item;
        }
        function visibleChild(parent, name) {
            const item = findChild(parent, name);
            return item !== null && item.visible;
        }
        // Shows the page of `mode`; waits for the one named `name` when given.
        function show(mode, name) {
            content.rootState.mode = mode;
            tryVerify(() => page() !== null && (name === undefined || page().objectName === name));
        }

        function cleanup() {
            content.rootState.emptyTrash();
            content.rootState.draft = "";
            show(PanelRootState.Timeline);
        }

        function test_reminderRowOpensAndCancels() {
            show(PanelRootState.Reminders, "reminders");
            verify(visibleChild(page(), "noReminders"));
            verify(!visibleChild(page(), "notificationsDeniedBanner"));

            // A reminder made the way the user makes one.
            show(PanelRootState.Timeline);
            const field = findChild(content, "composerField");
            tryVerify(() => field !== null);
            field.forceActiveFocus();
            testStores.commitText(field, "明天下午3点开会");
            keyClick(Qt.Key_Return);

            show(PanelRootState.Reminders, "reminders");
            compare(page().count, 1);
            verify(!visibleChild(page(), "noReminders"));
            verify(!visibleChild(page(), "expiredHeading"));
            const list = findChild(page(), "reminderList");
            const row = list.itemAtIndex(0);
            compare(findChild(row, "reminderTime").text, "明天 15:00");
            compare(row.text, "开会");
            // The note says more than the reminder: its text is the second line.
            verify(visibleChild(row, "reminderNoteText"));
            compare(findChild(row, "reminderNoteText").text, "明天下午3点开会");

            jumps.clear();
            mouseClick(row, 40, row.height / 2);
            compare(content.rootState.mode, PanelRootState.Timeline);
            // The timeline takes the jump target (and clears it once it has jumped).
            verify(jumps.count >= 1);

            show(PanelRootState.Reminders, "reminders");
            const again = findChild(page(), "reminderList").itemAtIndex(0);
            mouseClick(findChild(again, "cancelReminderButton"));
            compare(page().count, 0);
            verify(visibleChild(page(), "noReminders"));
            verify(testStores.readFile(testStores.remindersPath).indexOf("开会") < 0);
        }

        function test_trashRowsRestore() {
            show(PanelRootState.Trash, "trash");
            verify(visibleChild(page(), "trashEmpty"));
            verify(!visibleChild(page(), "trashList"));

            testStores.addNote("<b>not bold</b> costs ¥ 12 #shop");
            testStores.trashNewest();
            compare(page().count, 1);
            verify(!visibleChild(page(), "trashEmpty"));
            const list = findChild(page(), "trashList");
            const row = list.itemAtIndex(0);
            const text = findChild(row, "trashText").text;
            // User text shows literally: the markup is escaped, the tag coloured.
            verify(text.indexOf("&lt;b&gt;") >= 0, text);
            verify(text.indexOf("<b>") < 0, text);
            verify(text.indexOf("#shop") >= 0, text);
            verify(!visibleChild(row, "trashQuote"));

            const before = testStores.noteCount();
            mouseClick(findChild(row, "restoreButton"));
            compare(testStores.noteCount(), before + 1);
            compare(page().count, 0);
            verify(visibleChild(page(), "trashEmpty"));
        }
    }
}
