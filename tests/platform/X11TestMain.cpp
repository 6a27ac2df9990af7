// The X11 hot key's tests run inside a QGuiApplication on the xcb platform when the desktop rig
// (with-desktop-rig.sh) provides a display; anywhere else on the offscreen platform, where they
// skip.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    if (!qEnvironmentVariableIsSet("NIMBREL_DESKTOP_RIG"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
