// The panel window of Main.qml: it loads with the real root view and stores without a QML warning,
// keeps its fixed size and the style's background, and tells the root view each time it shows.

#include "notes/NoteStore.h"
#include "panel/NoteStyle.h"
#include "reminders/ReminderStore.h"
#include "support/FakeScheduler.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

TEST(MainWindowTest, FixedPanelThatPrunesRemindersEachTimeItShows)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The style is shared by the whole process, so the colour checks start from an explicit light
    // choice.
    NoteStyle::instance()->setDesktopPreference(false);
    QTemporaryDir dir;
    QDateTime now = QDateTime::currentDateTime();
    auto scheduler = std::make_shared<FakeScheduler>();
    // The clock captures `now` by reference: moving the variable later moves the store's time
    // without waiting.
    ReminderStore reminders(dir.filePath(QStringLiteral("reminders.json")), scheduler,
                            [&] { return now; });
    NoteStore notes(dir.filePath(QStringLiteral("notes.json")));
    notes.setReminderStore(&reminders);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return reminders.authorizationStatus() == NotificationAuthorizationStatus::authorized;
    }));
    // Due in 60 seconds, for a random note id; pruning here depends on the moment and needs no
    // note.
    ASSERT_TRUE(reminders.schedule(QUuid::createUuid(), now.addSecs(60), QStringLiteral("call"),
                                   QStringLiteral("call at noon")));

    // Declared after the stores, so that the engine and the window are destroyed before the stores
    // they point to.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    // Connected before the component is created, so that warnings from loading are caught too.
    QObject::connect(&engine, &QQmlEngine::warnings,
                     [&](const QList<QQmlError> &w) { warnings += w; });
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Main.qml")));
    // Initial properties are in place when the first bindings run; stores set after creation would
    // leave those bindings with null.
    std::unique_ptr<QObject> object(component.createWithInitialProperties({
        { QStringLiteral("noteStore"), QVariant::fromValue<QObject *>(&notes) },
        { QStringLiteral("reminderStore"), QVariant::fromValue<QObject *>(&reminders) },
    }));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    // The cast gives null when creation failed or the root is not a window; the component's error
    // text tells which.
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_EQ(window->title(), QStringLiteral("Nimbrel"));
    EXPECT_EQ(window->size(), QSize(340, 480));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), QSize(340, 480));
    EXPECT_EQ(window->maximumSize(), QSize(340, 480));
    EXPECT_EQ(window->color(), QColor(Qt::white));
    NoteStyle::instance()->setDesktopPreference(true);
    EXPECT_EQ(window->color().name(), QStringLiteral("#1a1a1c"));
    NoteStyle::instance()->setDesktopPreference(false);

    // Shown while the reminder lies ahead: it stays. Shown again after its moment: it goes.
    EXPECT_EQ(reminders.reminders().size(), 1);
    window->hide();
    // 120 seconds put the clock 60 past the reminder. It is still listed until the window shows,
    // so showing does the pruning, not the passing of time.
    now = now.addSecs(120);
    EXPECT_EQ(reminders.reminders().size(), 1);
    window->show();
    EXPECT_TRUE(reminders.reminders().isEmpty());

    // Checked last, so that warnings raised by the colour switch and by hiding and showing count
    // as well.
    for (const QQmlError &warning : std::as_const(warnings))
        ADD_FAILURE() << warning.toString().toStdString();
}

} // namespace
