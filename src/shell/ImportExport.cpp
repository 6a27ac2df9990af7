/*
 * Runs the import and export commands from dialog to file and store. Each command has three
 * overloads: the first supplies the Qt dialogs, the second takes the time from the store's clock,
 * and the third does the work, so a caller can fix either input. Export picks a target, settles
 * the path, encodes the notes and replaces the file in one step; import reads and decodes the
 * whole file before handing the notes to the store. Helpers report failure through their optional
 * results, and the commands turn that into an alert.
 */
#include "shell/ImportExport.h"

#include "exchange/NoteFileCodec.h"
#include "exchange/NoteMarkdown.h"
#include "format/L10n.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "shell/ExportFileDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimer>

namespace ImportExport {

namespace {

// Runs a dialog in front: it is opened from the tray, while another application has the focus.
int runInFront(QDialog &dialog)
{
    // Once shown by exec(): showing it before would keep it from being modal.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    // exec() shows the dialog and then runs its own event loop, in which the zero timer fires, so
    // raise and activate reach a visible window. It returns when the dialog is finished, so the
    // captured reference stays valid meanwhile.
    return dialog.exec();
}

// The notes of an import file, or nothing when it cannot be read or is in no known format.
std::optional<QList<Note>> readImportFile(const QString &path, const QDateTime &now)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() hands back whatever it got before a read error, so the error state is checked
    // afterwards; otherwise a partly read file could reach the decoder.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    auto decoded = NoteFileCodec::decode(bytes, now);
    // The decoder answers with a variant; get_if gives null when it holds something other than a
    // note list, and the caller then sees nullopt.
    if (auto *notes = std::get_if<QList<Note>>(&decoded))
        return std::move(*notes);
    return std::nullopt;
}

} // namespace

QString extension(ExportFormat format)
{
    return format == ExportFormat::markdown ? QStringLiteral("md") : QStringLiteral("json");
}

QString exportBaseName(const QDate &today)
{
    // A format string formats in the C locale and the Gregorian calendar.
    return QStringLiteral("Nimbrel-") + today.toString(u"yyyy-MM-dd");
}

QString finalExportPath(const QString &chosenPath, ExportFormat format)
{
    QString path = chosenPath;
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A leading dot starts a name, not an extension.
    if (dot > slash + 1) {
        // "/tmp/a.MD" as JSON: slash is 4 and dot is 6, the lowered extension "md" is known, so
        // the path is cut to "/tmp/a" and becomes "/tmp/a.json". In "/tmp/.json" dot is 5, just
        // after the slash, so nothing is cut and the result is "/tmp/.json.json".
        const QString last = path.mid(dot + 1).toLower();
        if (last == u"json" || last == u"md" || last == u"markdown")
            path.truncate(dot);
    }
    return path + u'.' + extension(format);
}

QByteArray exportData(const QList<Note> &notes, ExportFormat format)
{
    return format == ExportFormat::markdown ? NoteMarkdown::exportMarkdown(notes).toUtf8()
                                            : NoteJson::encode(notes);
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &data)
{
    // No direct-write fallback: a file that cannot be replaced in one step stays as it is.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write counts as a failure too. The error text is copied first, so it describes the
    // write and not the cancelling.
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // Until here the data sits in a temporary file; commit() renames it over the target. An empty
    // result from this function means success.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<ExportTarget> QtImportExportUi::chooseExportFile(const QString &baseName)
{
    ExportFileDialog dialog(baseName);
    if (runInFront(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return ExportTarget { files.first(), dialog.format() };
}

std::optional<QString> QtImportExportUi::chooseImportFile()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(L10n::localized(QStringLiteral("导入笔记")));
    dialog.setNameFilter(QStringLiteral("JSON, Markdown (*.json *.md *.markdown)"));
    if (runInFront(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

void QtImportExportUi::inform(const QString &message, const QString &informative)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Nimbrel"), message, QMessageBox::Ok);
    box.setInformativeText(informative);
    runInFront(box);
}

void exportNotes(NoteStore &store)
{
    QtImportExportUi ui;
    exportNotes(store, ui);
}

void importNotes(NoteStore &store)
{
    QtImportExportUi ui;
    importNotes(store, ui);
}

void exportNotes(NoteStore &store, ImportExportUi &ui)
{
    // Converted to local time before the date is taken, so the file name carries the user's day:
    // 23:30 UTC on 1 May is already 2 May at UTC+2.
    exportNotes(store, ui, store.now().toLocalTime().date());
}

void importNotes(NoteStore &store, ImportExportUi &ui)
{
    importNotes(store, ui, store.now());
}

void exportNotes(NoteStore &store, ImportExportUi &ui, const QDate &today)
{
    const std::optional<ExportTarget> target = ui.chooseExportFile(exportBaseName(today));
    // An empty path counts as cancelled; finalExportPath() would otherwise turn it into a file
    // named ".json".
    if (!target || target->path.isEmpty())
        return;
    // ExportFileDialog already applies this rule to the name; a path in final form comes out
    // unchanged, as "notes.json" is cut to "notes" and gets ".json" back. Other ImportExportUi
    // classes may return the path as typed.
    const QString path = finalExportPath(target->path, target->format);
    // A value here is the error text, so the branch runs on failure; a successful export shows no
    // message.
    if (const auto error = writeAtomically(path, exportData(store.notes(), target->format)))
        ui.inform(L10n::localized(QStringLiteral("导出失败")), *error);
}

void importNotes(NoteStore &store, ImportExportUi &ui, const QDateTime &now)
{
    const std::optional<QString> path = ui.chooseImportFile();
    if (!path)
        return;
    // Decoding is complete before the store is touched, so a file that fails here leaves the notes
    // unchanged.
    const std::optional<QList<Note>> notes = readImportFile(*path, now);
    if (!notes) {
        ui.inform(L10n::localized(QStringLiteral("导入失败")),
                  L10n::localized(QStringLiteral(
                      "无法识别的文件格式，请选择 Nimbrel 导出的 JSON 或 Markdown 文件。")));
        return;
    }
    const int added = store.importNotes(*notes);
    if (added < 1) {
        ui.inform(L10n::localized(QStringLiteral("没有可导入的笔记")),
                  L10n::localized(QStringLiteral("文件中的笔记均已存在。")));
        return;
    }
    // The translation's "%@" stands for the count, as the key's does.
    ui.inform(L10n::localized(QStringLiteral("导入完成")),
              L10n::localized(QStringLiteral("已导入 %@ 条笔记。"))
                  .replace(QStringLiteral("%@"), QString::number(added)));
}

} // namespace ImportExport
