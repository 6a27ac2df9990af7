// The module's icons load as tinted images, and the glass backgrounds take the shapes the bars
// and capsules rely on, both as a control's background and as a plain child.

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>

#include <memory>

namespace {

// Builds the root object of inline QML. A failure is recorded with Qt's error text and yields
// null, so callers assert the result before they use it. The engine must outlive the object, which
// is why the tests declare it first.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The URL serves as the base for relative names and as the place named in messages; nothing is
    // loaded from it.
    component.setData(source, QUrl(QStringLiteral("qrc:/test.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

TEST(IconTest, EveryIconNameLoadsAtTheAskedSize)
{
    QQmlEngine engine;
    const auto icon = create(engine, R"(
        import QtQuick
        import Nimbrel
        Icon { size: 13 })");
    ASSERT_TRUE(icon);
    const char *names[] = { "number",
                            "bell",
                            "bell.slash",
                            "trash",
                            "xmark",
                            "text.quote",
                            "folder",
                            "globe",
                            "arrow.uturn.backward",
                            "line.3.horizontal.decrease" };
    for (const char *name : names) {
        // The same item is renamed in place and its status read at once, so the icon must load
        // synchronously.
        icon->setProperty("name", QString::fromLatin1(name));
        EXPECT_EQ(icon->property("status").toInt(), 1 /* Image.Ready */) << name;
        EXPECT_EQ(icon->property("implicitWidth").toReal(), 13) << name;
    }
    // An unknown name ends in an error, which shows that Ready above is not simply the answer to
    // any name.
    icon->setProperty("name", QStringLiteral("no.such.icon"));
    EXPECT_EQ(icon->property("status").toInt(), 3 /* Image.Error */);
}

TEST(IconTest, GlassShapesFillAPlainParentAndFollowAControlsSize)
{
    // The style has to be chosen before Qt Quick Controls is first loaded. Basic lets a control's
    // background be replaced, which native styles may not.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    const auto root = create(engine, R"(
        import QtQuick
        import QtQuick.Controls
        import Nimbrel
        Item {
            width: 300; height: 200
            property alias panel: panel
            property alias capsule: button.background
            Item { width: 120; height: 40; GlassPanel { id: panel } }
            Button { id: button; x: 10; width: 200; height: 30; background: GlassCapsule {} }
        })");
    ASSERT_TRUE(root);
    auto *panel = root->property("panel").value<QQuickItem *>();
    auto *capsule = root->property("capsule").value<QQuickItem *>();
    ASSERT_TRUE(panel && capsule);
    // The panel gets no size in the source, so 120 by 40 can come from its plain parent alone.
    EXPECT_EQ(panel->width(), 120);
    EXPECT_EQ(panel->height(), 40);
    EXPECT_EQ(panel->property("radius").toReal(), 8);
    EXPECT_EQ(capsule->width(), 200);
    EXPECT_EQ(capsule->height(), 30);
    // Half of the height of 30, so the ends are full semicircles; the panel above keeps a radius
    // of 8.
    EXPECT_EQ(capsule->property("radius").toReal(), 15);
    EXPECT_LT(capsule->property("color").value<QColor>().alphaF(), 0.5); // translucent
}

} // namespace
