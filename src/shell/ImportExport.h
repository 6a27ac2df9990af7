#pragma once
// The tray menu's import and export commands: export writes the live notes (never the trash) to a
// JSON or Markdown file named in a save dialog; import reads a JSON or Markdown file picked in an
// open dialog and merges its notes into the store. The dialogs and alerts sit behind
// ImportExportUi, so the commands run in tests with a scripted stand-in.
//
// Failure: nothing leaves the commands. A failed export shows "导出失败" and leaves any file at
// the target as it was (the file is written through QSaveFile); a failed import changes no note
// and shows "导入失败". Cancelling a dialog does nothing.
// Threading: main thread only; the dialogs and alerts run modally.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class NoteStore;
struct Note;

namespace ImportExport {

enum class ExportFormat { json, markdown };

// What the save dialog ended with: the path as chosen and the format picked beside it.
struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::json;

    friend bool operator==(const ExportTarget &, const ExportTarget &) = default;
};

// The file extension a format writes, without the dot: "json" or "md".
QString extension(ExportFormat format);
// "Nimbrel-" and the day as yyyy-MM-dd in Gregorian ASCII digits, whatever the locale.
QString exportBaseName(const QDate &today);
// The path written for a chosen path: a last extension "json", "md" or "markdown" (any case) is
// dropped, then the format's extension is appended ("notes.txt" as Markdown → "notes.txt.md").
// Applying it twice changes nothing.
QString finalExportPath(const QString &chosenPath, ExportFormat format);
// The file's bytes: the note array file for JSON, the Markdown file's UTF-8 for Markdown.
QByteArray exportData(const QList<Note> &notes, ExportFormat format);
// Replaces `path` with `data` as one step; on failure returns the reason and leaves the file at
// `path` as it was.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &data);

// The dialogs and alerts of the two commands.
class ImportExportUi {
public:
    virtual ~ImportExportUi() = default;
    // The save dialog, its name preset to `baseName` + ".json"; nothing when cancelled.
    virtual std::optional<ExportTarget> chooseExportFile(const QString &baseName) = 0;
    // The open dialog for one existing file; nothing when cancelled.
    virtual std::optional<QString> chooseImportFile() = 0;
    // An informational alert with one button.
    virtual void inform(const QString &message, const QString &informative) = 0;
};

// The Qt widgets forms: non-native file dialogs and message boxes, all without a parent (the
// panel is a Qt Quick window).
class QtImportExportUi : public ImportExportUi {
public:
    std::optional<ExportTarget> chooseExportFile(const QString &baseName) override;
    std::optional<QString> chooseImportFile() override;
    void inform(const QString &message, const QString &informative) override;
};

// The commands with the Qt dialogs, today and now from the store's clock.
void exportNotes(NoteStore &store);
void importNotes(NoteStore &store);
// The same with the given dialogs (today and now from the store's clock).
void exportNotes(NoteStore &store, ImportExportUi &ui);
void importNotes(NoteStore &store, ImportExportUi &ui);
// The same with the given day (for the file name) or moment (the day of undated Markdown lines).
void exportNotes(NoteStore &store, ImportExportUi &ui, const QDate &today);
void importNotes(NoteStore &store, ImportExportUi &ui, const QDateTime &now);

} // namespace ImportExport
