/*
 * Checks the state shared by the panel's pages: the mode, the draft, the edited or quoted note,
 * the jump target and the trash. Row actions and notifications change several of these at once,
 * and listeners must see one `draftEdited` after the assignments are complete. Focus requests go
 * out through the process-wide PanelController, some at once and some on the next event loop turn,
 * so the tests check the count before and after `processEvents`.
 */
#include "panel/ComposerFixture.h"

#include "panel/PanelController.h"

#include <QSignalSpy>

using Mode = PanelRootState::PanelMode;

class PanelRoot : public ComposerFixture { };

TEST_F(PanelRoot, PageButtons)
{
    struct Row {
        Mode from;
        Mode clicked;
        Mode to;
        bool focus; // a focus request follows on the next turn
    };
    // Clicking the button of the page already shown leads back to the timeline. A focus request
    // follows when the click ends on the timeline or the tags page, and none when it ends on
    // reminders or trash.
    const Row rows[] = {
        { Mode::Timeline, Mode::Tags, Mode::Tags, true },
        { Mode::Tags, Mode::Tags, Mode::Timeline, true },
        { Mode::Reminders, Mode::Trash, Mode::Trash, false },
        { Mode::Timeline, Mode::Reminders, Mode::Reminders, false },
        { Mode::Reminders, Mode::Reminders, Mode::Timeline, true },
        { Mode::Trash, Mode::Trash, Mode::Timeline, true },
        { Mode::Trash, Mode::Tags, Mode::Tags, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(int(row.from) * 10 + int(row.clicked));
        state.setMode(row.from);
        // Created after `setMode`, so that only requests caused by the click are counted.
        QSignalSpy focus(PanelController::instance(), &PanelController::focusComposer);
        state.pageButtonClicked(row.clicked);
        EXPECT_EQ(state.mode(), row.to);
        EXPECT_EQ(focus.count(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(focus.count(), row.focus ? 1 : 0);
    }
}

TEST_F(PanelRoot, TheShownPagesButtonLeadsBack)
{
    state.setMode(Mode::Reminders);
    // The button of the shown page turns into a close button whose tooltip means "back to the
    // timeline"; the others keep their own icon and name.
    EXPECT_EQ(state.pageButtonIcon(Mode::Reminders), u"xmark"_qs);
    EXPECT_EQ(state.pageButtonTooltip(Mode::Reminders), u"返回时间线"_qs);
    EXPECT_EQ(state.pageButtonIcon(Mode::Tags), u"number"_qs);
    EXPECT_EQ(state.pageButtonTooltip(Mode::Tags), u"标签"_qs);
    EXPECT_EQ(state.pageButtonIcon(Mode::Trash), u"trash"_qs);
    EXPECT_EQ(state.title(), u"提醒"_qs);
}

TEST_F(PanelRoot, SelectingATagEndsEditingAndShowsTheTimeline)
{
    const Note note = *store->add(u"edit me"_qs);
    state.beginEdit(note);
    state.beginQuote(*store->add(u"quote me"_qs));
    // Quoting ended the first edit, so it is begun again; the tag is then selected with an edit
    // under way.
    state.beginEdit(note);
    state.setMode(Mode::Tags);
    QSignalSpy edited(&state, &PanelRootState::draftEdited);
    QSignalSpy focus(PanelController::instance(), &PanelController::focusComposer);
    state.selectTag(u"work"_qs);
    EXPECT_EQ(state.draft(), u"#work"_qs);
    EXPECT_FALSE(state.isEditing());
    EXPECT_FALSE(state.hasQuote());
    EXPECT_EQ(state.mode(), Mode::Timeline);
    // Draft, editing, quote and page are settled by one call, and listeners hear of it once. The
    // focus request comes a turn later.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(focus.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus.count(), 1);
}

TEST_F(PanelRoot, RowActionsAssignAsOneOperation)
{
    const Note note = *store->add(u"the text"_qs);
    QSignalSpy edited(&state, &PanelRootState::draftEdited);
    QSignalSpy focus(PanelController::instance(), &PanelController::focusComposer);
    bool editingWhenHandled = false;
    // Records the state as a listener sees it during the signal. If the draft were announced
    // before the editing identifier was set, a listener would treat the note's text as newly
    // typed.
    QObject::connect(&state, &PanelRootState::draftEdited, &state,
                     [&] { editingWhenHandled = state.isEditing(); });
    state.beginEdit(note);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(editingWhenHandled);
    EXPECT_EQ(state.draft(), u"the text"_qs);
    EXPECT_EQ(*state.editingId(), note.id);
    // No events have run yet: `beginEdit` asks for focus at once, unlike `selectTag`, which defers
    // it.
    EXPECT_EQ(focus.count(), 1);

    // Quoting leaves the draft and ends the editing.
    state.beginQuote(note);
    // Still the one signal from `beginEdit`, because quoting does not touch the draft.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_FALSE(state.isEditing());
    EXPECT_EQ(state.quoteText(), u"the text"_qs);
    state.clearQuote();
    EXPECT_FALSE(state.hasQuote());
    EXPECT_EQ(state.draft(), u"the text"_qs);
}

TEST_F(PanelRoot, OpenNoteTakesOnlyAnIdentifierValue)
{
    const QUuid id = QUuid::createUuid();
    state.setMode(Mode::Trash);
    state.setDraft(u"typed"_qs);
    PanelController *bus = PanelController::instance();

    // The value must hold a QUuid itself. QVariant can convert a string to a QUuid, so testing for
    // convertibility would let these strings through. A wrong key or a missing value is ignored
    // too, and neither the page nor the jump target changes.
    bus->post(PanelController::openNoteNotification(),
              { { u"noteID"_qs, id.toString(QUuid::WithoutBraces) } });
    bus->post(PanelController::openNoteNotification(), { { u"noteID"_qs, id.toString() } });
    bus->post(PanelController::openNoteNotification(), { { u"noteID"_qs, id.toByteArray() } });
    bus->post(PanelController::openNoteNotification(),
              { { u"other"_qs, QVariant::fromValue(id) } });
    bus->post(PanelController::openNoteNotification());
    EXPECT_EQ(state.mode(), Mode::Trash);
    EXPECT_FALSE(state.jumpTargetId());

    bus->post(PanelController::openNoteNotification(),
              { { u"noteID"_qs, QVariant::fromValue(id) } });
    EXPECT_EQ(state.mode(), Mode::Timeline);
    EXPECT_EQ(state.jumpTargetId(), id);
    EXPECT_EQ(state.draft(), u"typed"_qs);
}

TEST_F(PanelRoot, AnOpenedReminderJumpsWithoutAFocusRequest)
{
    const QUuid id = QUuid::createUuid();
    state.setMode(Mode::Reminders);
    QSignalSpy focus(PanelController::instance(), &PanelController::focusComposer);
    state.reminderOpened(id.toString());
    // Events are run before the focus count is read, so a deferred request would be caught as
    // well.
    QCoreApplication::processEvents();
    EXPECT_EQ(state.mode(), Mode::Timeline);
    EXPECT_EQ(state.jumpTargetId(), id);
    EXPECT_EQ(focus.count(), 0);
    state.clearJumpTarget();
    EXPECT_FALSE(state.jumpTargetId());
}

TEST_F(PanelRoot, EmptyTrashAtOnce)
{
    EXPECT_TRUE(state.isTrashEmpty());
    const Note note = *store->add(u"gone soon"_qs);
    QSignalSpy emptyChanged(&state, &PanelRootState::trashEmptyChanged);
    store->remove(note.id);
    EXPECT_FALSE(state.isTrashEmpty());
    state.emptyTrash();
    EXPECT_TRUE(state.isTrashEmpty());
    EXPECT_TRUE(store->trash().isEmpty());
    // One signal when the removed note made the trash non-empty, and one when it was emptied.
    EXPECT_EQ(emptyChanged.count(), 2);
}

TEST_F(PanelRoot, ShowingThePanelPrunesExpiredReminders)
{
    ASSERT_TRUE(waitUntil([&] {
        return reminders->authorizationStatus() == NotificationAuthorizationStatus::authorized;
    }));
    ParsedReminder reminder { now.addSecs(60), u"soon"_qs };
    store->add(u"soon"_qs, std::nullopt, std::nullopt, reminder);
    ASSERT_EQ(reminders->reminders().size(), 1);
    state.panelShown();
    EXPECT_EQ(reminders->reminders().size(), 1);
    // The reminder is due at 60 seconds. The first showing comes before that and keeps it; now the
    // clock stands 60 seconds past it, and the next showing removes it.
    now = now.addSecs(120);
    state.panelShown();
    EXPECT_TRUE(reminders->reminders().isEmpty());
}
