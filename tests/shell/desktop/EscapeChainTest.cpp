// The Escape chain: the decision as a function of the focus, and the monitor on a real window —
// composition first, then suggestions, rename, draft and the panel; keys of other windows (a
// dialog, a message box) are never touched.

#include "shell/EscapeChain.h"
#include "panel/PanelController.h"
#include "panel/TagCompletion.h"
#include "panel/TagRenameState.h"
#include "shell/desktop/PanelFixture.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each row lowers the flag that won the row before it, so every step of the order is decided by
// the next flag in line. A row with all flags raised passes the key on, because an open
// composition outranks the rest.
TEST(EscapeChainTest, DecisionFollowsThePriorityOrder)
{
    // The context is filled by position, so the flags must stay in the order of the comment below.
    // The last one is inverted: false means there is text to clear.
    struct Row {
        EscapeContext context;
        EscapeAction action;
    };
    // focusIsText, hasPreedit, completionActive, renaming, textEmpty
    const Row rows[] = {
        { { true, true, true, true, false }, EscapeAction::pass },
        { { true, false, true, true, false }, EscapeAction::dismissCompletion },
        { { true, false, false, true, false }, EscapeAction::cancelRename },
        { { true, false, false, false, false }, EscapeAction::clearComposer },
        { { true, false, false, false, true }, EscapeAction::closePanel },
        // Not in a text field: the panel closes whatever the composer holds.
        { { false, false, true, true, false }, EscapeAction::closePanel },
        { { false, true, false, false, false }, EscapeAction::closePanel },
    };
    // A failing row prints its five flags as digits, such as 10110 for the second one.
    for (const Row &row : rows)
        EXPECT_EQ(decideEscape(row.context), row.action)
            << row.context.focusIsText << row.context.hasPreedit << row.context.completionActive
            << row.context.renaming << row.context.textEmpty;
}

class EscapeMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is checked first because each later line dereferences it or its items. Focus
        // comes last, once the window is exposed.
        ASSERT_TRUE(fixture.window()) << fixture.errors().toStdString();
        fixture.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window()));
        fixture.field()->forceActiveFocus();
    }
    void escape(QWindow *window = nullptr)
    {
        QTest::keyClick(window ? window : fixture.window(), Qt::Key_Escape);
    }
    // Sets the property directly, with no key events that the monitor could see.
    void type(const QString &text) { fixture.field()->setProperty("text", text); }

    // Members are built in this order and destroyed in reverse: the monitor needs the fixture's
    // window and the counter, so both must be declared before it.
    PanelFixture fixture;
    int closes = 0;
    EscapeMonitor monitor { fixture.window(), [this] { ++closes; } };
    QSignalSpy cleared { PanelController::instance(), &PanelController::clearComposer };
};

TEST_F(EscapeMonitorTest, SuggestionsThenDraftThenPanel)
{
    // The state is never handed to the monitor, yet Escape must find it. Cursor 7 is the end of
    // "buy #wo", so "wo" is the prefix that "work" completes.
    TagCompletionState completion;
    type(QStringLiteral("buy #wo"));
    completion.update(QStringLiteral("buy #wo"), 7, { QStringLiteral("work") });
    ASSERT_TRUE(completion.isActive());

    escape();
    EXPECT_FALSE(completion.isActive());
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(closes, 0);

    escape();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(closes, 0);

    // The panel's turn comes only with an empty field, so the draft is emptied by hand.
    type(QString());
    escape();
    EXPECT_EQ(closes, 1);
}

TEST_F(EscapeMonitorTest, CompositionKeepsItsEscape)
{
    type(QStringLiteral("买"));
    // "买" is committed text and "mai" is still being composed. Without the composition this Escape
    // would clear the draft, so the zero counts show that it was passed on.
    QInputMethodEvent preedit(QStringLiteral("mai"), {});
    QCoreApplication::sendEvent(fixture.field(), &preedit);
    ASSERT_EQ(fixture.field()->property("preeditText").toString(), QStringLiteral("mai"));
    EXPECT_EQ(monitor.context().hasPreedit, true);

    escape();
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(EscapeMonitorTest, RenameIsCancelledAndThePanelStays)
{
    TagRenameState rename;
    rename.setRenaming(QStringLiteral("work"));
    // The text is not empty, so cancelling the rename has to win over clearing the draft.
    type(QStringLiteral("office"));
    escape();
    EXPECT_FALSE(rename.isRenaming());
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(EscapeMonitorTest, OutsideATextFieldThePanelCloses)
{
    type(QStringLiteral("draft stays"));
    fixture.button()->forceActiveFocus();
    ASSERT_FALSE(monitor.context().focusIsText);
    escape();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(fixture.field()->property("text").toString(), QStringLiteral("draft stays"));
}

TEST_F(EscapeMonitorTest, OtherWindowsKeepTheirKeys)
{
    // A box or dialog is a window of its own: its Escape reaches it, not the chain.
    QQuickWindow box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    type(QStringLiteral("draft"));
    // The draft would be cleared if the chain saw this Escape. The A sent to the panel's window
    // shows that other keys set off nothing either.
    escape(&box);
    QTest::keyClick(fixture.window(), Qt::Key_A);
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(closes, 0);
}

} // namespace
