// The shell's tests run inside a QApplication (the tray icon, the panel window, file dialogs and
// message boxes need one), offscreen unless told otherwise, in the Shanghai time zone unless told
// otherwise, with the data home in a temporary folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>

#include <time.h>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "Asia/Shanghai");
    tzset();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
