// The style's tests run inside a QGuiApplication (fonts, palette and QML engines need one), with
// the Nimbrel QML module linked in and the data home in a temporary folder.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // Also when the build lists the tests: no display is needed, nor wanted.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
