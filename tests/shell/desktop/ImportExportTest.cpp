/*
 * Runs the import and export commands against a scripted user interface and checks the alerts, the
 * store and the bytes on disk. A test sets the answer the interface will give, runs the command,
 * then reads what was asked and shown; an answer left unset stands for a cancelled dialog. Each
 * fixture test has a new store in its own temporary folder, with a clock that the test can move.
 * The path and base name rules are functions of their arguments and are tested without a store.
 */
#include "ImportExportFixture.h"

#include "exchange/NoteMarkdown.h"
#include "notes/NoteJson.h"

using ImportExport::ExportFormat;
using ImportExport::ExportTarget;

namespace {

// One text for both an unreadable file and one that cannot be decoded.
const Alert importFailed { QStringLiteral("导入失败"),
                           QStringLiteral("无法识别的文件格式，请选择 Nimbrel 导出的 JSON 或 "
                                          "Markdown 文件。") };
const Alert nothingNew { QStringLiteral("没有可导入的笔记"),
                         QStringLiteral("文件中的笔记均已存在。") };

// %1 with a number is written in plain digits without grouping whatever the default locale, so
// 1234 is expected as "1234".
Alert imported(int n)
{
    return { QStringLiteral("导入完成"), QStringLiteral("已导入 %1 条笔记。").arg(n) };
}

} // namespace

// --- Import ---

class ImportCommand : public ImportExportFixture {
protected:
    // The answer and the recorded alerts stay in `ui` afterwards, so a second import adds its
    // alert to the list.
    void importFrom(const QString &file)
    {
        ui.importAnswer = file;
        ImportExport::importNotes(*store, ui);
    }
};

TEST_F(ImportCommand, JsonAddsItsNewNotesOnceAndReportsTheCount)
{
    store->importNotes({ noteAt(QStringLiteral("已有"), utc(2026, 12, 1)) });
    // noteAt gives every note a random id and the JSON carries it, which is how the second import
    // recognises them.
    const QList<Note> file { noteAt(QStringLiteral("新的一条"), utc(2026, 12, 10)),
                             noteAt(QStringLiteral("另一条"), utc(2026, 12, 5)) };
    putFile(path(QStringLiteral("in.json")), NoteJson::encode(file));

    importFrom(path(QStringLiteral("in.json")));
    EXPECT_EQ(ui.alerts, QList<Alert> { imported(2) });
    // The notes are in order of creation, newest first: the 10th, the 5th, then the 1st that was
    // there before.
    EXPECT_EQ(texts(store->notes()),
              (QStringList { QStringLiteral("新的一条"), QStringLiteral("另一条"),
                             QStringLiteral("已有") }));
    const QByteArray saved = bytesOf(notesPath());

    // The same file again: every id is known.
    importFrom(path(QStringLiteral("in.json")));
    EXPECT_EQ(ui.alerts, (QList<Alert> { imported(2), nothingNew }));
    EXPECT_EQ(store->notes().size(), 3);
    // The saved file must match to the byte after an import that adds nothing.
    EXPECT_EQ(bytesOf(notesPath()), saved);
}

TEST_F(ImportCommand, AnEmptyJsonArrayHasNothingToImport)
{
    // An array without notes is still a valid file, so this is "nothing new" and not a failure.
    // The empty Markdown file in the next test does fail.
    putFile(path(QStringLiteral("empty.json")), "[]");
    importFrom(path(QStringLiteral("empty.json")));
    EXPECT_EQ(ui.alerts, QList<Alert> { nothingNew });
    EXPECT_TRUE(store->notes().isEmpty());
}

TEST_F(ImportCommand, AFileThatCannotBeReadOrDecodedFailsAlikeAndChangesNothing)
{
    store->importNotes({ noteAt(QStringLiteral("已有"), utc(2026, 12, 1)) });
    const QByteArray saved = bytesOf(notesPath());
    putFile(path(QStringLiteral("empty.md")), QByteArray());
    // A folder with a fitting extension exists but cannot be opened as a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.json"));

    const struct {
        const char *name;
        QString file;
    } cases[] = {
        { "an empty file", path(QStringLiteral("empty.md")) },
        { "a missing file", path(QStringLiteral("missing.json")) },
        { "a folder", path(QStringLiteral("folder.json")) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts pile up over the loop, so each case starts from an empty list.
        ui.alerts.clear();
        importFrom(c.file);
        EXPECT_EQ(ui.alerts, QList<Alert> { importFailed });
        EXPECT_EQ(texts(store->notes()), QStringList { QStringLiteral("已有") });
        EXPECT_EQ(bytesOf(notesPath()), saved);
    }
}

TEST_F(ImportCommand, TheSameMarkdownTwiceAddsItsNotesTwice)
{
    // The lines carry a time and a text but no id, so nothing marks them as known the second time:
    // 2 + 2 gives 4 notes.
    putFile(path(QStringLiteral("in.md")), "# 2026-12-17\n\n- 09:30 买牛奶\n- 10:00 #工作 周报\n");
    importFrom(path(QStringLiteral("in.md")));
    importFrom(path(QStringLiteral("in.md")));
    EXPECT_EQ(ui.alerts, (QList<Alert> { imported(2), imported(2) }));
    EXPECT_EQ(store->notes().size(), 4);
}

TEST_F(ImportCommand, UndatedMarkdownLinesFallOnTheGivenDay)
{
    putFile(path(QStringLiteral("in.md")), "- 08:00 早起\n");
    ui.importAnswer = path(QStringLiteral("in.md"));
    // There is no date heading, so the day comes from the given moment and the time from the line:
    // 08:00 on March 4, not 21:00.
    ImportExport::importNotes(*store, ui, local(2026, 3, 4, 21, 0));
    ASSERT_EQ(store->notes().size(), 1);
    EXPECT_EQ(store->notes().first().createdAt, local(2026, 3, 4, 8, 0));
}

TEST_F(ImportCommand, TheCountIsPlainDecimalWhateverTheLocale)
{
    QList<Note> many;
    // A second apart, so that no two share a creation time.
    for (int i = 0; i < 1234; ++i)
        many.append(noteAt(QStringLiteral("第 %1 条").arg(i), utc(2026, 1, 1).addSecs(i)));
    putFile(path(QStringLiteral("many.json")), NoteJson::encode(many));
    // This locale has its own digits and groups thousands, so a localised count would differ from
    // "1234". The previous default returns at the end of the scope.
    const ScopedDefaultLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    importFrom(path(QStringLiteral("many.json")));
    EXPECT_EQ(ui.alerts, QList<Alert> { imported(1234) });
}

TEST_F(ImportCommand, CancellingDoesNothing)
{
    store->importNotes({ noteAt(QStringLiteral("已有"), utc(2026, 12, 1)) });
    const QByteArray saved = bytesOf(notesPath());
    ImportExport::importNotes(*store, ui); // no answer: cancelled
    EXPECT_EQ(ui.importAsks, 1);
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(store->notes().size(), 1);
    EXPECT_EQ(bytesOf(notesPath()), saved);
}

// --- Export ---

TEST(ExportPath, OnlyTheLastExtensionIsReplacedWhenItIsOneOfOurs)
{
    // Case is ignored when an extension is recognised, so .MD and .Json are replaced. Any other
    // ending counts as part of the name and is kept: notes.json.txt ends in .txt and becomes
    // notes.json.txt.json.
    const struct {
        QString chosen;
        ExportFormat format;
        QString written;
    } cases[] = {
        { QStringLiteral("/d/notes.markdown"), ExportFormat::markdown,
          QStringLiteral("/d/notes.md") },
        { QStringLiteral("/d/notes.MD"), ExportFormat::json, QStringLiteral("/d/notes.json") },
        { QStringLiteral("/d/notes.Json"), ExportFormat::markdown, QStringLiteral("/d/notes.md") },
        { QStringLiteral("/d/notes.txt"), ExportFormat::markdown,
          QStringLiteral("/d/notes.txt.md") },
        { QStringLiteral("/d/archive.tar.md"), ExportFormat::json,
          QStringLiteral("/d/archive.tar.json") },
        { QStringLiteral("/d/notes.json.txt"), ExportFormat::json,
          QStringLiteral("/d/notes.json.txt.json") },
        { QStringLiteral("/d/notes"), ExportFormat::json, QStringLiteral("/d/notes.json") },
        // A dot in a folder's name is no extension of the file.
        { QStringLiteral("/d/v1.md/notes"), ExportFormat::markdown,
          QStringLiteral("/d/v1.md/notes.md") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QString written = ImportExport::finalExportPath(c.chosen, c.format);
        EXPECT_EQ(written, c.written);
        // A finished path must come through unchanged, so applying the rule twice never adds a
        // second extension.
        EXPECT_EQ(ImportExport::finalExportPath(written, c.format), written);
    }
}

TEST(ExportPath, TheBaseNameIsTheGregorianDayInAsciiDigitsWhateverTheLocale)
{
    // These locales differ in digits or in the usual calendar: 2026 is 2569 in the Thai count of
    // years.
    const QLocale locales[]
        = { QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Thai, QLocale::Thailand),
            QLocale(QLocale::Persian, QLocale::Iran) };
    for (const QLocale &locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        const ScopedDefaultLocale scoped(locale);
        EXPECT_EQ(ImportExport::exportBaseName(QDate(2026, 12, 29)),
                  QStringLiteral("Nimbrel-2026-12-29"));
    }
}

class ExportCommand : public ImportExportFixture {
protected:
    void SetUp() override
    {
        ImportExportFixture::SetUp();
        store->importNotes({ noteAt(QStringLiteral("买牛奶"), local(2026, 12, 18, 10, 0)),
                             noteAt(QStringLiteral("扔掉的"), local(2026, 12, 17, 9, 0)),
                             noteAt(QStringLiteral("周报 #工作"), local(2026, 12, 17, 18, 5)) });
        // The store lists newest first, so the note of the 17th at 09:00, added second, is at
        // index 2 behind 18:05 the same day.
        store->remove(store->notes().at(2).id); // 扔掉的, to the trash
    }

    // The chosen name goes in as given; the file written may have another extension. The day is
    // fixed, so the clock plays no part.
    void exportTo(const QString &name, ExportFormat format)
    {
        ui.exportAnswer = ExportTarget { path(name), format };
        ImportExport::exportNotes(*store, ui, QDate(2026, 12, 29));
    }
};

TEST_F(ExportCommand, TheBaseNameIsTodayInTheLocalTimeZone)
{
    // 17:00 UTC plus eight hours is 01:00 on the 29th. The store's clock reads `now` at each call,
    // so setting it after SetUp still takes effect. The export is then cancelled, as only the
    // proposed name matters.
    now = utc(2026, 12, 28, 17, 0); // already the 29th in Shanghai
    const ScopedDefaultLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    ImportExport::exportNotes(*store, ui);
    EXPECT_EQ(ui.exportBaseNames, QStringList { QStringLiteral("Nimbrel-2026-12-29") });
}

TEST_F(ExportCommand, JsonIsTheStoresOwnEncodingOfTheLiveNotes)
{
    ASSERT_EQ(store->trash().size(), 1);
    // The chosen ending is Markdown but the format is JSON: the format wins and notes.json is
    // written.
    exportTo(QStringLiteral("notes.MD"), ExportFormat::json);
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notes.MD"))));
    const QByteArray written = bytesOf(path(QStringLiteral("notes.json")));
    // The export equals the store's own saved file byte for byte, and the trashed note is in
    // neither.
    EXPECT_EQ(written, bytesOf(notesPath()));
    EXPECT_EQ(NoteJson::decode(written), store->notes());
    EXPECT_FALSE(written.contains("扔掉的"));
}

TEST_F(ExportCommand, MarkdownIsTheLiveNotesNewestFirst)
{
    exportTo(QStringLiteral("notes.markdown"), ExportFormat::markdown);
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notes.markdown"))));
    // One heading per local day, with the times in local time as well. The trashed 09:00 note
    // leaves no line under the 17th.
    EXPECT_EQ(
        QString::fromUtf8(bytesOf(path(QStringLiteral("notes.md")))),
        QStringLiteral("# 2026-12-18\n\n- 10:00 买牛奶\n\n# 2026-12-17\n\n- 18:05 周报 #工作\n"));
}

TEST_F(ExportCommand, WithNoLiveNotesJsonIsAnEmptyArrayAndMarkdownOneLineFeed)
{
    // Loops over a copy, because remove changes the store's list during the loop. Together with
    // the note trashed in SetUp this makes three.
    for (const Note &note : QList<Note>(store->notes()))
        store->remove(note.id);
    ASSERT_EQ(store->trash().size(), 3);
    exportTo(QStringLiteral("none.json"), ExportFormat::json);
    exportTo(QStringLiteral("none.md"), ExportFormat::markdown);
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(bytesOf(path(QStringLiteral("none.json"))), NoteJson::encode({}));
    EXPECT_EQ(NoteJson::decode(bytesOf(path(QStringLiteral("none.json")))), QList<Note>());
    EXPECT_EQ(bytesOf(path(QStringLiteral("none.md"))), QByteArray("\n"));
}

TEST_F(ExportCommand, ReplacesAnExistingFileWhole)
{
    // Much longer than the new content, so any bytes left from the old file would show in the
    // comparison.
    putFile(path(QStringLiteral("notes.json")), QByteArray(100000, 'x'));
    exportTo(QStringLiteral("notes.json"), ExportFormat::json);
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.json"))), NoteJson::encode(store->notes()));
}

TEST_F(ExportCommand, AFailedWriteAlertsAndWritesNothing)
{
    QDir(dir.path()).mkdir(QStringLiteral("taken.json"));
    const struct {
        const char *name;
        QString chosen;
    } cases[] = {
        { "a missing folder", QStringLiteral("missing/notes.json") },
        { "a folder where the file goes", QStringLiteral("taken") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.alerts.clear();
        exportTo(c.chosen, ExportFormat::json);
        // Stops here if no alert came, because first() needs an element.
        ASSERT_EQ(ui.alerts.size(), 1);
        EXPECT_EQ(ui.alerts.first().message, QStringLiteral("导出失败"));
        // The explanation may differ by cause, so only its presence is checked.
        EXPECT_FALSE(ui.alerts.first().informative.isEmpty());
    }
    // The missing folder is not created to make the export succeed.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.json"))).isDir());
    EXPECT_TRUE(QDir(path(QStringLiteral("taken.json"))).isEmpty());
    // Nothing else, not even a temporary file, is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList { QStringLiteral("data"), QStringLiteral("taken.json") }));
}

TEST_F(ExportCommand, CancellingWritesNothingAndShowsNothing)
{
    ImportExport::exportNotes(*store, ui, QDate(2026, 12, 29)); // no answer: cancelled
    // The name was proposed, so the dialog was reached and the cancel came after it.
    EXPECT_EQ(ui.exportBaseNames, QStringList { QStringLiteral("Nimbrel-2026-12-29") });
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList { QStringLiteral("data") });
}
