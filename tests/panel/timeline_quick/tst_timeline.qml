import QtQuick
import QtTest
import Nimbrel

// The timeline through its rows: a click edits, a double click quotes without editing, the
// context menu deletes, and a reminder opened elsewhere scrolls to its note and flashes it.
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

    TestCase {
        name: "Timeline"
        when: windowShown

        function page() {
            return findChild(content, "page").item;
        }
        // The shown row whose text contains `text`.
        function rowOf(text) {
            const list = page().list;
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i);
                if (row && row.text.indexOf(text) >= 0)
                    return row;
            }
            return null;
        }

        function initTestCase() {
            testStores.addNote("deep down");
            for (let i = 0; i < 30; ++i)
                testStores.addNote("filler note " + i);
            testStores.addNote("third row");
            testStores.addNote("second row");
            testStores.addNote("first row");
        }

        function init() {
            content.rootState.draft = "";
            content.rootState.clearQuote();
            tryVerify(() => rowOf("first row") !== null);
        }

        function test_clickEditsAndDoubleClickQuotes() {
            mouseClick(rowOf("first row"));
            verify(!content.rootState.editing); // waits for a second click
            tryVerify(() => content.rootState.editing, 2000);
            compare(content.rootState.draft, "first row");
            compare(rowOf("first row").tint, TimelineModel.EditingTint);

            content.rootState.draft = "";
            tryVerify(() => rowOf("second row") !== null);
            mouseDoubleClickSequence(rowOf("second row"));
            verify(content.rootState.hasQuote);
            compare(content.rootState.quoteText, "second row");
            verify(!content.rootState.editing);
            wait(page().model.doubleClickInterval + 100);
            verify(!content.rootState.editing);
            compare(content.rootState.draft, "");
        }

        function test_contextMenuDeletes() {
            const before = testStores.noteCount();
            const row = rowOf("third row");
            verify(row !== null);
            verify(!row.hasReminder);
            mouseClick(row, 20, 5, Qt.RightButton);
            const menu = page().menu;
            tryVerify(() => menu.opened);
            // No reminder: no "取消提醒" and no divider before "引用".
            compare(menu.itemAt(0).entryAction, "quote");
            let remove = null;
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).entryAction === "delete")
                    remove = menu.itemAt(i);
            verify(remove !== null);
            compare(menu.itemAt(menu.count - 1), remove);
            // Laid out below the other entries before it takes the click.
            tryVerify(() => remove.y > 0 && menu.height >= remove.y + remove.height);
            mouseClick(remove);
            compare(testStores.noteCount(), before - 1);
            tryVerify(() => rowOf("third row") === null);
            verify(testStores.readFile(testStores.trashPath).indexOf("third row") >= 0);
        }

        function test_reminderOpenedJumpsAndFlashes() {
            const list = page().list;
            // The oldest note, far below the fold; the draft then hides it.
            content.rootState.draft = "deep down";
            tryCompare(page(), "count", 1);
            const id = list.itemAtIndex(0).noteId;
            content.rootState.draft = "first";
            tryCompare(page(), "count", 1);

            content.rootState.reminderOpened(id);
            compare(content.rootState.draft, ""); // at once
            tryVerify(() => page().model.flashId === id, 1000);
            compare(content.rootState.jumpTargetId, undefined);
            // Scrolled to it and tinted, then the flash ends.
            tryVerify(() => {
                const row = list.itemAtIndex(page().model.rowOf(id));
                return row !== null && row.tint === TimelineModel.FlashTint
                    && row.y + row.height > list.contentY && row.y < list.contentY + list.height;
            }, 1000);
            verify(list.contentY > 0);
            tryVerify(() => page().model.flashId === undefined, 1500);
            compare(list.itemAtIndex(page().model.rowOf(id)).tint, TimelineModel.NoTint);
        }

        function test_relatedNotesPopup() {
            const model = page().model;
            const popup = page().relatedPopup;
            model.menuAction(rowOf("first row").noteId, "related");
            tryVerify(() => popup.opened);
            compare(popup.width, 280);
            const related = model.relatedNotes(rowOf("first row").noteId);
            compare(popup.notes.length, related.length);
            // The fillers share words with "first row".
            verify(related.length > 0);
            verify(!findChild(popup.contentItem, "noRelatedNotes").visible);
            const list = findChild(popup.contentItem, "relatedList");
            tryVerify(() => list.itemAtIndex(0) !== null);
            mouseClick(list.itemAtIndex(0));
            tryVerify(() => !popup.opened);
            tryVerify(() => model.flashId === related[0].id, 1000);
        }
    }
}
