// The tags page in a window: what it says without rows, and a rename typed into the real field
// after a real double click.

#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "panel/TagListModel.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Shows the page in a real window. The view is declared after the store and the root state, so it
// is destroyed before the objects its page is bound to.
class TagsPage : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<NoteStore> store
        = std::make_unique<NoteStore>(dir.filePath(QStringLiteral("notes.json")));
    PanelRootState root;
    std::unique_ptr<QQuickView> view;
    QList<QQmlError> warnings;

    void SetUp() override
    {
        // The style has to be chosen before any QML that imports the controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        root.setNoteStore(store.get());
        root.setMode(PanelRootState::PanelMode::Tags);
    }

    // Kept apart from SetUp() so that a test can fill the store before the page loads. Warnings
    // are collected and the initial properties set before setSource(), because loading already
    // evaluates the bindings.
    void show()
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(view->engine(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError> &w) { warnings += w; });
        view->setInitialProperties({ { u"rootState"_qs, QVariant::fromValue(&root) } });
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(340, 400);
        view->setSource(QUrl(u"qrc:/qt/qml/Nimbrel/TagsPage.qml"_qs));
        ASSERT_EQ(view->status(), QQuickView::Ready)
            << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Delegates and loaded rows hang in the item tree, not always in the object tree.
    QQuickItem *child(const char *name) const { return find(view->rootObject(), name); }
    // Searches depth first and gives the first match or null. With several rows of one name this
    // is the first row in the item order.
    static QQuickItem *find(QQuickItem *item, const char *name)
    {
        if (item->objectName() == QLatin1String(name))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
    TagListModel *model() const
    {
        return view->rootObject()->property("model").value<TagListModel *>();
    }
};

TEST_F(TagsPage, SaysWhyNothingIsListed)
{
    show();
    QQuickItem *empty = child("tagsEmptyText");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("text").toString(), u"无标签"_qs);

    store->add(u"#work"_qs);
    // The draft is the page's query. Its "#" is not part of any tag name and so matches nothing,
    // while " wo " loses its blanks and finds "work".
    root.setDraft(u"#work"_qs);
    EXPECT_EQ(empty->property("text").toString(), u"无匹配标签"_qs);
    root.setDraft(u" wo "_qs);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(child("tagList")->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.value(0).toString().toStdString();
}

TEST_F(TagsPage, DoubleClickRenamesInPlaceAndReturnCommits)
{
    store->add(u"buy #work"_qs);
    show();
    // Long enough that on a slow machine the first press cannot pass for a single click, which
    // would select the tag and leave the page.
    model()->setDoubleClickInterval(5000);
    QQuickItem *row = child("tagRow");
    ASSERT_TRUE(row);
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("tagRenameField") != nullptr; }));

    QQuickItem *field = child("tagRenameField");
    // Key events go to the item with the focus, so Return sent earlier would miss the field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    EXPECT_EQ(field->property("text").toString(), u"work"_qs);
    field->setProperty("text", u"job "_qs);
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Tab); // and the focus leaves: still one rename

    // No wait is needed, as a rename without a question is done within the key event. The blank
    // after "job" is dropped.
    EXPECT_EQ(store->notes().first().text, u"buy #job"_qs);
    EXPECT_EQ(root.mode(), PanelRootState::PanelMode::Tags); // the double click selected nothing
    // The field goes away some time after the commit, so it is looked up afresh instead of through
    // `field`.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child("tagRenameField") == nullptr; }));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.value(0).toString().toStdString();
}

TEST_F(TagsPage, ContextMenuRenamesOrDeletesThatRow)
{
    store->add(u"#home"_qs);
    store->add(u"buy #work"_qs);
    show();
    QList<ConfirmationRequest> asked;
    // Answers yes in place of a message box, which would block the test in its own event loop.
    model()->setConfirm([&](const ConfirmationRequest &request) {
        asked.append(request);
        return true;
    });
    QQuickItem *list = child("tagList");
    // The menu opens in the window's overlay, outside the page's root item, so the search starts
    // at the window's content item.
    const auto menuItem = [&](const char *name) { return find(view->contentItem(), name); };
    const auto openMenuOnRow = [&](int row) {
        const qreal rowHeight = child("tagRow")->height();
        // Aims at the middle of a row, for example 1.5 row heights down for row 1. This needs rows
        // of equal height without gaps and a list that is not scrolled.
        const QPoint at = list->mapToScene(QPointF(40, (row + 0.5) * rowHeight)).toPoint();
        QTest::mouseClick(view.get(), Qt::RightButton, {}, at);
        return QTest::qWaitFor([&] {
            QQuickItem *item = menuItem("tagMenuDelete");
            // An item without a height is not laid out yet, and a click on its centre could miss
            // it.
            return item && item->isVisible() && item->height() > 0;
        });
    };
    const auto choose = [&](const char *name) {
        QQuickItem *item = menuItem(name);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };

    ASSERT_TRUE(openMenuOnRow(1)); // home
    choose("tagMenuRename");
    EXPECT_EQ(model()->renameState()->renaming(), u"home"_qs);
    // Ends the rename so that the next menu opens on a plain list.
    model()->renameState()->cancel();

    ASSERT_TRUE(openMenuOnRow(0)); // work
    choose("tagMenuDelete");
    // The question comes from the event loop after the click, not within it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked.first().title, u"删除标签「#work」？"_qs);
    EXPECT_EQ(store->notes().first().text, u"buy"_qs);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.value(0).toString().toStdString();
}

} // namespace
