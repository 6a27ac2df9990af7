import QtQuick
import QtTest
import Nimbrel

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

    Item {
        id: focusTaker
        focus: false
    }

    TestCase {
        name: "Composer"
        when: windowShown

        function composer() {
            return findChild(content, "composer");
        }
        function field() {
            return findChild(content, "composerField");
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function init() {
            content.rootState.draft = "";
            content.rootState.mode = PanelRootState.Timeline;
            tryVerify(() => field() !== null);
            field().forceActiveFocus();
            verify(field().activeFocus);
        }

        function test_tagCompletionByKeys() {
            testStores.addNote("plans #work #workshop #home");
            const before = testStores.noteCount();
            const list = findChild(content, "suggestionList");
            keyClick("#");
            verify(list.visible);
            typeText("wo");
            compare(composer().controller.completion.candidates, ["work", "workshop"]);
            keyClick(Qt.Key_Down);
            compare(composer().controller.completion.selection, 1);
            keyClick(Qt.Key_Return);
            compare(content.rootState.draft, "#workshop");
            compare(field().text, "#workshop");
            verify(!list.visible);
            compare(testStores.noteCount(), before);
            tryCompare(field(), "cursorPosition", 9);
            compare(field().selectedText, "");
        }

        function test_completionInTheMiddleLeavesTheCaretAfterTheTag() {
            testStores.addNote("#work");
            typeText("#rk");
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Left);
            typeText("wo"); // "#wo|rk"
            verify(composer().controller.completion.isActive);
            keyClick(Qt.Key_Enter);
            compare(field().text, "#workrk");
            tryCompare(field(), "cursorPosition", 5);
        }

        function test_returnOnAPlainLineStoresANote() {
            const before = testStores.noteCount();
            typeText("buy milk today");
            keyClick(Qt.Key_Return);
            compare(testStores.noteCount(), before + 1);
            compare(field().text, "");
            verify(testStores.readFile(testStores.notesPath).indexOf("buy milk today") >= 0);
        }

        function test_aChinesePhraseShowsTheReminderBarAndReturnSchedules() {
            const bar = findChild(content, "reminderBar");
            testStores.commitText(field(), "明天下午3点开会");
            compare(content.rootState.draft, "明天下午3点开会");
            verify(bar.visible);
            const text = findChild(bar, "barText").text;
            verify(text.indexOf(" \u00B7 开会") > 0, text);
            keyClick(Qt.Key_Return);
            verify(!bar.visible);
            compare(field().text, "");
            const written = testStores.readFile(testStores.remindersPath);
            verify(written.indexOf("开会") >= 0, written);
        }

        function test_keysWhileTheInputMethodComposes() {
            testStores.addNote("#work #workshop");
            typeText("#wo");
            verify(composer().controller.completion.isActive);
            testStores.composeText(field(), "gong");
            compare(field().preeditText, "gong");
            keyClick(Qt.Key_Down);
            compare(composer().controller.completion.selection, 0);
            testStores.commitText(field(), "");
        }

        function test_pageButtonsSwapTheComposer() {
            const first = composer();
            const tagsButton = findChild(content, "pageButton" + PanelRootState.Tags);
            compare(tagsButton.look.icon, "number");
            mouseClick(tagsButton);
            compare(content.rootState.mode, PanelRootState.Tags);
            compare(tagsButton.look.icon, "xmark");
            compare(tagsButton.look.tooltip, "返回时间线");
            verify(composer() !== first);
            compare(composer().filterOnly, true);
            compare(field().placeholderText, "输入即筛选标签");
            mouseClick(findChild(content, "pageButton" + PanelRootState.Tags));
            compare(content.rootState.mode, PanelRootState.Timeline);
            tryVerify(() => field() && field().activeFocus);
            mouseClick(findChild(content, "pageButton" + PanelRootState.Reminders));
            compare(content.rootState.mode, PanelRootState.Reminders);
            compare(findChild(content, "bottomBar").item, null);
        }

        function test_theBusFromQml() {
            typeText("some text");
            focusTaker.forceActiveFocus();
            verify(!field().activeFocus);
            PanelController.post("NimbrelPanelDidToggle");
            verify(field().activeFocus);
            field().cursorPosition = 2;
            PanelController.post("NimbrelFocusComposer");
            tryCompare(field(), "cursorPosition", 9);
            PanelController.post("NimbrelClearComposer");
            compare(field().text, "");
            compare(content.rootState.draft, "");
        }

        function test_timelineRowsFollowTheColourScheme() {
            testStores.setDark(false);
            testStores.addNote("a #scheme here");
            const timeline = findChild(content, "page").item;
            testStores.commitText(field(), "scheme");
            tryCompare(timeline, "count", 1);
            const light = timeline.itemAtIndex(0).text;
            testStores.setDark(true);
            verify(timeline.itemAtIndex(0).text !== light);
            testStores.setDark(false);
            compare(timeline.itemAtIndex(0).text, light);
        }

        function test_emptyTrashButton() {
            mouseClick(findChild(content, "pageButton" + PanelRootState.Trash));
            compare(content.rootState.mode, PanelRootState.Trash);
            const button = findChild(content, "emptyTrashButton");
            verify(!button.enabled);
            compare(String(button.contentItem.color), String(NoteStyle.metaColor));
            testStores.addNote("to be deleted");
            testStores.trashNewest();
            verify(button.enabled);
            compare(String(button.contentItem.color), String(NoteStyle.destructiveColor));
            compare(findChild(content, "page").item.count, 1);
            mouseClick(button);
            verify(!button.enabled);
            compare(findChild(content, "page").item.count, 0);
            verify(testStores.readFile(testStores.trashPath).indexOf("to be deleted") < 0);
        }

        function test_timelineFollowsTheDraft() {
            testStores.addNote("apples and pears");
            testStores.addNote("only bananas");
            const timeline = findChild(content, "page").item;
            const all = timeline.count;
            verify(all >= 2);
            testStores.commitText(field(), "apples");
            compare(timeline.count, 1);
            compare(timeline.itemAtIndex(0).text.indexOf("apples") >= 0, true);
            content.rootState.draft = "";
            compare(timeline.count, all);
        }
    }
}
