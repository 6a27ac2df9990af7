/*
 * Tests the tray's menu by triggering its actions directly, with a scripted UI in place of file
 * dialogs and a store from the fixture. The helpers read the menu as a list of titles and find an
 * action by its title, so the tests depend on the exact Chinese labels. A menu needs setStore()
 * and setUi() before its import and export items have something to work on; what they did is then
 * read back from the scripted UI and the store.
 */
#include "ImportExportFixture.h"

#include "shell/StatusBarMenu.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// A separator is written as a dash, so that one list comparison checks the order and the divider
// together.
QStringList titles(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

// Matches the whole text exactly. A title that is not found records a failure naming it, which
// does not end the test, and gives null.
QAction *item(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    ADD_FAILURE() << "no item " << title.toStdString();
    return nullptr;
}

} // namespace

class StatusBarMenuTest : public ImportExportFixture {
protected:
    // Shared with the menu through setUi(), so the test can still read the recorded questions
    // afterwards.
    std::shared_ptr<ScriptedUi> scripted = std::make_shared<ScriptedUi>();
    StatusBarMenu menu;
};

TEST_F(StatusBarMenuTest, ImportExportSeparatorQuitAllEnabledEachTimeItShows)
{
    const QStringList expected { QStringLiteral("导入"), QStringLiteral("导出"),
                                 QStringLiteral("—"), QStringLiteral("退出") };
    QMenu *m = menu.menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, menu.menu());
    EXPECT_EQ(titles(m), expected);
    // Shown twice, because a menu that refilled itself on showing could double its items or leave
    // them disabled the second time.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        m->popup(QPoint(10, 10));
        EXPECT_EQ(titles(m), expected);
        for (const QAction *action : m->actions())
            EXPECT_TRUE(action->isEnabled());
        m->hide();
    }
}

TEST_F(StatusBarMenuTest, TheItemsRunTheCommandsOnTheStore)
{
    // 17:00 UTC is 01:00 the next day at UTC+8, so the export name below must carry the local
    // date, 2026-12-29, and not the UTC one.
    now = utc(2026, 12, 28, 17, 0); // the 29th in Shanghai
    menu.setStore(store.get());
    menu.setUi(scripted);
    item(menu.menu(), QStringLiteral("导入"))->trigger();
    item(menu.menu(), QStringLiteral("导出"))->trigger();
    EXPECT_EQ(scripted->importAsks, 1);
    EXPECT_EQ(scripted->exportBaseNames, QStringList { QStringLiteral("Nimbrel-2026-12-29") });

    // An import that adds notes adds them to this store.
    putFile(path(QStringLiteral("in.md")), "# 2026-12-17\n\n- 09:30 买牛奶\n");
    // The answer is set only now, so the first import above merely asked and the one note below
    // comes from this file.
    scripted->importAnswer = path(QStringLiteral("in.md"));
    item(menu.menu(), QStringLiteral("导入"))->trigger();
    EXPECT_EQ(texts(store->notes()), QStringList { QStringLiteral("买牛奶") });
}

TEST_F(StatusBarMenuTest, OnceTheStoreIsGoneTheItemsDoNothing)
{
    menu.setStore(store.get());
    menu.setUi(scripted);
    // The menu was given a plain pointer; it must notice the store's end and report null instead
    // of keeping the old address.
    store.reset();
    EXPECT_EQ(menu.store(), nullptr);
    item(menu.menu(), QStringLiteral("导入"))->trigger();
    item(menu.menu(), QStringLiteral("导出"))->trigger();
    EXPECT_EQ(scripted->importAsks, 0);
    EXPECT_TRUE(scripted->exportBaseNames.isEmpty());
    EXPECT_TRUE(scripted->alerts.isEmpty());

    // Nor do the real dialogs open.
    StatusBarMenu plain;
    plain.setStore(nullptr);
    // Nothing is scripted, so a dialog that opened would count as unexpected.
    ModalScript script({});
    item(plain.menu(), QStringLiteral("导入"))->trigger();
    item(plain.menu(), QStringLiteral("导出"))->trigger();
    // Gives a dialog opened on a later turn of the event loop time to appear.
    QTest::qWait(50);
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(u", ").toStdString();
}

TEST_F(StatusBarMenuTest, QuitEndsTheEventLoop)
{
    // Queued rather than triggered here, so that the quit arrives once exec() is running.
    QTimer::singleShot(0, item(menu.menu(), QStringLiteral("退出")), &QAction::trigger);
    // Ends the loop if quitting does not; stopped with the test, so no later loop sees it.
    QTimer fallback;
    fallback.setSingleShot(true);
    // Exit code 7 differs from the expected 0, so a quit that does nothing fails after five
    // seconds instead of hanging.
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    fallback.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(StatusBarMenuShared, IsOneObject)
{
    EXPECT_EQ(&StatusBarMenu::shared(), &StatusBarMenu::shared());
    EXPECT_EQ(StatusBarMenu::shared().menu(), StatusBarMenu::shared().menu());
}
