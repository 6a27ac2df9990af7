/*
 * Checks which rename state TagRenameState::active() gives and how a rename starts and ends on it.
 * A new state takes the place of the one before, and the pointer falls to null when the newest is
 * destroyed, whoever owns it.
 */
#include "panel/TagRenameState.h"
#include "panel/TagListModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

TEST(TagRenameState, ActiveIsTheNewestUntilItGoes)
{
    auto first = std::make_unique<TagRenameState>();
    EXPECT_EQ(TagRenameState::active(), first.get());
    auto second = std::make_unique<TagRenameState>();
    EXPECT_EQ(TagRenameState::active(), second.get());

    second.reset();
    EXPECT_EQ(TagRenameState::active(), nullptr); // the older one is not brought back
    first.reset();
    EXPECT_EQ(TagRenameState::active(), nullptr);

    // Each page makes its own, and it goes with the page.
    auto page = std::make_unique<TagListModel>();
    EXPECT_EQ(TagRenameState::active(), page->renameState());
    page.reset();
    EXPECT_EQ(TagRenameState::active(), nullptr);
}

TEST(TagRenameState, CancelEndsTheRename)
{
    TagRenameState state;
    QSignalSpy changed(&state, &TagRenameState::renamingChanged);
    EXPECT_FALSE(state.isRenaming());
    state.setRenaming(u"work"_qs);
    state.setRenaming(u"work"_qs);
    EXPECT_TRUE(state.isRenaming());
    TagRenameState::active()->cancel();
    EXPECT_FALSE(state.isRenaming());
    EXPECT_EQ(state.renaming(), QString());
    // Setting "work" a second time changes nothing and is silent, so the two signals are the start
    // and the cancel.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
