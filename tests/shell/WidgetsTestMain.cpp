// The import and export tests open real file dialogs and message boxes, so they run inside a
// QApplication (offscreen unless told otherwise), with the data home in a temporary folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <time.h>

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "Asia/Shanghai");
    tzset();
    // Also when the build lists the tests: no display is needed, nor wanted.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
