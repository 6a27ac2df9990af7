// The tray app's start, from outside: the nimbrel executable on a data folder of 1,000 notes,
// from the process start to its tray icon (the "Nimbrel: started" line, written on the event
// loop's first turn after the icon is shown), then its resident size after two idle seconds, and
// again once the panel has been shown and hidden (by two more starts, which toggle it).
// Needs a display with a tray: run it inside tests/platform/with-desktop-rig.sh with
// NIMBREL_RIG_TRAY=1.

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

void BM_AppStartToTrayIcon(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs a display with a tray (with-desktop-rig.sh)");
        return;
    }
    QTemporaryDir dataHome;
    QDir(dataHome.path()).mkpath(QStringLiteral("Nimbrel"));
    writeNoteFile(dataHome.filePath(QStringLiteral("Nimbrel/notes.json")), benchNotes(1000));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("nimbrel.shell.debug=true"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    double idleMB = 0;
    double afterOpenMB = 0;
    const auto toggle = [&] {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(NIMBREL_APP_PATH), {});
        second.waitForFinished(10000);
    };
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer timer;
        timer.start();
        app.start(QStringLiteral(NIMBREL_APP_PATH), {});
        QByteArray err;
        while (!err.contains("Nimbrel: started") && app.state() != QProcess::NotRunning
               && timer.elapsed() < 10000) {
            app.waitForReadyRead(10);
            err += app.readAllStandardError();
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!err.contains("Nimbrel: started")) {
            state.SkipWithError(("the app did not start: " + err).constData());
            app.kill();
            app.waitForFinished();
            return;
        }
        state.SetIterationTime(seconds);
        QThread::msleep(2000);
        const QString status = QStringLiteral("/proc/%1/status").arg(app.processId());
        idleMB = residentMB(status);
        toggle();
        QThread::msleep(1000);
        toggle();
        QThread::msleep(2000);
        afterOpenMB = residentMB(status);
        app.terminate();
        app.waitForFinished(5000);
    }
    state.counters["rss_idle_MB"] = idleMB;
    state.counters["rss_idle_after_open_MB"] = afterOpenMB;
}
BENCHMARK(BM_AppStartToTrayIcon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
