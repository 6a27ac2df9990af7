// The real Qt dialogs and message boxes, offscreen, driven as they open.

#include "ImportExportFixture.h"

#include "exchange/NoteMarkdown.h"
#include "notes/NoteJson.h"
#include "shell/ExportFileDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using ImportExport::ExportFormat;

namespace {

// Finds the field by the object name Qt gives it in its own widget dialog. A native dialog has no
// such child and the result would be null.
QLineEdit *nameField(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

} // namespace

TEST(ExportFileDialog, StartsAsJsonAndTheFormatSwitchesFilterAndExtension)
{
    ExportFileDialog dialog(QStringLiteral("Nimbrel-2026-12-29"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导出笔记"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_EQ(dialog.format(), ExportFormat::json);
    EXPECT_EQ(dialog.fileName(), QStringLiteral("Nimbrel-2026-12-29.json"));
    EXPECT_EQ(dialog.nameFilters(), QStringList { QStringLiteral("JSON (*.json)") });

    // The chooser row sits in the dialog's own grid.
    QComboBox *chooser = dialog.formatChooser();
    // Null pointers stop the test here and below, since the following lines dereference them.
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->itemText(0), QStringLiteral("JSON"));
    EXPECT_EQ(chooser->itemText(1), QStringLiteral("Markdown"));
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    ASSERT_NE(grid, nullptr);
    // indexOf gives -1 for a widget the layout does not hold, so this proves the chooser is in the
    // grid itself and not in a nested layout.
    const int index = grid->indexOf(chooser);
    ASSERT_GE(index, 0);
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The label is looked up relative to the chooser, one column to its left, so the test does not
    // depend on the row number.
    QLayoutItem *labelItem = grid->itemAtPosition(row, column - 1);
    ASSERT_NE(labelItem, nullptr);
    auto *label = qobject_cast<QLabel *>(labelItem->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("格式："));

    // Switching through the chooser must move the format, the name and the filter together, and
    // switching back must restore all three.
    chooser->setCurrentIndex(1);
    EXPECT_EQ(dialog.format(), ExportFormat::markdown);
    EXPECT_EQ(dialog.fileName(), QStringLiteral("Nimbrel-2026-12-29.md"));
    EXPECT_EQ(dialog.nameFilters(), QStringList { QStringLiteral("Markdown (*.md *.markdown)") });
    chooser->setCurrentIndex(0);
    EXPECT_EQ(dialog.format(), ExportFormat::json);
    EXPECT_EQ(dialog.fileName(), QStringLiteral("Nimbrel-2026-12-29.json"));
    EXPECT_EQ(dialog.nameFilters(), QStringList { QStringLiteral("JSON (*.json)") });

    // A typed name keeps its stem: only its last extension changes.
    nameField(&dialog)->setText(QStringLiteral("archive.tar.txt"));
    // Here any last extension gives way, even .txt, which is not one of the export formats. The
    // final path is stricter: there notes.txt becomes notes.txt.md.
    dialog.setFormat(ExportFormat::markdown);
    EXPECT_EQ(dialog.fileName(), QStringLiteral("archive.tar.md"));
}

// Exports through the real save dialog, typing `typed` with `format` and pressing Return, then
// answering the replace question (if one comes) with `answer`.
class RealExportDialog : public ImportExportFixture {
protected:
    // The real dialogs take the place of the scripted `ui` of the base fixture.
    ImportExport::QtImportExportUi qtUi;
    // Texts of the replace questions, in order. They add up over several exports in one test until
    // cleared.
    QStringList questions;
    bool nameHadFocus = false;

    void SetUp() override
    {
        // The base creates the store, so it has to run before a note is added.
        ImportExportFixture::SetUp();
        store->importNotes({ noteAt(QStringLiteral("买牛奶"), local(2026, 12, 18, 10, 0)) });
    }

    // Returns the modal widgets no step was ready for, which should be an empty list. The export
    // blocks in the dialog's own event loop, so the steps run inside that call, and capturing
    // locals by reference is sound for that reason.
    QStringList exportThroughDialog(const QString &typed, ExportFormat format,
                                    QMessageBox::StandardButton answer)
    {
        // Shared by both steps: the first stores the dialog, the second may have to cancel it. The
        // pointer turns null if the dialog is destroyed first.
        QPointer<QWidget> saveDialog;
        const auto fillIn = [&](QWidget *modal) {
            auto *dialog = qobject_cast<ExportFileDialog *>(modal);
            // A widget of the wrong kind is closed so that the export can return; the checks after
            // it then fail.
            if (!dialog) {
                modal->close();
                return;
            }
            saveDialog = dialog;
            dialog->setDirectory(dir.path());
            // The format is set before the name is typed, because setFormat rewrites the
            // extension. The other way round, notes.txt would already be notes.md when Return is
            // pressed.
            dialog->setFormat(format);
            QLineEdit *field = nameField(dialog);
            // A widget has focus only in the active window, so the window is activated first.
            dialog->activateWindow();
            field->setFocus();
            nameHadFocus = field->hasFocus();
            field->setText(typed);
            QTest::keyClick(field, Qt::Key_Return);
        };
        const auto answerQuestion = [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                modal->close();
                return;
            }
            questions.append(box->text());
            box->button(answer)->click();
            // After "No" the save dialog stays open with the rewritten name: cancel it.
            if (answer == QMessageBox::No) {
                // Queued rather than called at once, so the question can finish closing and
                // control can return to the save dialog before that is closed too.
                QTimer::singleShot(0, saveDialog.data(), [dialog = saveDialog] {
                    if (dialog)
                        dialog->close();
                });
            }
        };
        // Must exist before the export starts, because the next line does not return until the
        // dialogs are closed.
        ModalScript script({ fillIn, answerQuestion });
        ImportExport::exportNotes(*store, qtUi, QDate(2026, 12, 29));
        // Only the save dialog is certain to open; the question comes only when the target exists.
        EXPECT_GE(script.stepsRun(), 1);
        return script.unexpected;
    }
};

TEST_F(RealExportDialog, TheRewrittenNameIsWrittenWithoutTouchingTheTypedOne)
{
    // The typed name exists but is not the file to be written. A question about notes.txt would be
    // recorded and answered No, and the checks below would fail.
    putFile(path(QStringLiteral("notes.txt")), "keep");
    const QStringList unexpected
        = exportThroughDialog(QStringLiteral("notes.txt"), ExportFormat::markdown, QMessageBox::No);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u", ").toStdString();
    EXPECT_TRUE(questions.isEmpty()); // notes.txt.md does not exist: nothing to ask
    EXPECT_TRUE(nameHadFocus);
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.txt"))), QByteArray("keep"));
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.txt.md"))),
              NoteMarkdown::exportMarkdown(store->notes()).toUtf8());
}

TEST_F(RealExportDialog, TheReplaceQuestionIsAboutTheFileThatWillBeWritten)
{
    // Now the rewritten name is the one that exists, while the typed notes.txt does not.
    putFile(path(QStringLiteral("notes.txt.md")), "old");

    QStringList unexpected
        = exportThroughDialog(QStringLiteral("notes.txt"), ExportFormat::markdown, QMessageBox::No);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u", ").toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(QStringLiteral("notes.txt.md")))
        << questions.first().toStdString();
    // After No the old bytes remain, and the typed name has not been created in place of the
    // rewritten one.
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.txt.md"))), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notes.txt"))));

    // Cleared so the count below covers the second export alone. It asks again because the first
    // one left the file in place.
    questions.clear();
    unexpected = exportThroughDialog(QStringLiteral("notes.txt"), ExportFormat::markdown,
                                     QMessageBox::Yes);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u", ").toStdString();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.txt.md"))),
              NoteMarkdown::exportMarkdown(store->notes()).toUtf8());
}

TEST_F(RealExportDialog, ANameOfTheOtherFormatIsRewrittenBeforeTheQuestion)
{
    // notes.md exists, but JSON writes notes.json, which does not: no question, notes.md stays.
    putFile(path(QStringLiteral("notes.md")), "old");
    // The answer is No, so a needless question would also keep notes.json from being written.
    const QStringList unexpected
        = exportThroughDialog(QStringLiteral("notes.md"), ExportFormat::json, QMessageBox::No);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u", ").toStdString();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.md"))), QByteArray("old"));
    EXPECT_EQ(bytesOf(path(QStringLiteral("notes.json"))), NoteJson::encode(store->notes()));
}

TEST_F(ImportExportFixture, TheRealOpenDialogAndAlertImportAFile)
{
    putFile(path(QStringLiteral("in.json")),
            NoteJson::encode({ noteAt(QStringLiteral("新的一条"), utc(2026, 12, 10)) }));
    // What the widgets looked like, noted while they are open and compared after the import. Yes
    // and no are stored as "1" and "0" so that everything fits one list.
    QStringList dialogFacts;
    QList<Alert> alerts;
    const auto pick = [&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialogFacts << dialog->windowTitle()
                    << QString::number(dialog->acceptMode() == QFileDialog::AcceptOpen)
                    << QString::number(dialog->fileMode() == QFileDialog::ExistingFile)
                    << QString::number(dialog->testOption(QFileDialog::DontUseNativeDialog))
                    << QString::number(dialog->parentWidget() == nullptr)
                    << dialog->nameFilters().join(u';');
        dialog->setDirectory(dir.path());
        // As typed: selectFile leaves the name alone while the field has focus.
        nameField(dialog)->setText(QStringLiteral("in.json"));
        // accept is protected in QFileDialog, but as a slot it can be invoked by name.
        QMetaObject::invokeMethod(dialog, "accept");
    };
    const auto read = [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        alerts.append({ box->text(), box->informativeText() });
        dialogFacts << box->windowTitle()
                    << QString::number(box->icon() == QMessageBox::Information)
                    << QString::number(box->standardButtons() == QMessageBox::Ok)
                    << QString::number(box->parentWidget() == nullptr);
        box->button(QMessageBox::Ok)->click();
    };
    // The order matters: the first modal widget is the file dialog and the second is the alert on
    // its result.
    ModalScript script({ pick, read });
    ImportExport::QtImportExportUi qtUi;
    ImportExport::importNotes(*store, qtUi);

    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(u", ").toStdString();
    // The first six entries come from the open dialog, the last four from the alert.
    EXPECT_EQ(dialogFacts,
              (QStringList { QStringLiteral("导入笔记"), QStringLiteral("1"), QStringLiteral("1"),
                             QStringLiteral("1"), QStringLiteral("1"),
                             QStringLiteral("JSON, Markdown (*.json *.md *.markdown)"),
                             QStringLiteral("Nimbrel"), QStringLiteral("1"), QStringLiteral("1"),
                             QStringLiteral("1") }));
    EXPECT_EQ(
        alerts,
        (QList<Alert> { { QStringLiteral("导入完成"), QStringLiteral("已导入 1 条笔记。") } }));
    EXPECT_EQ(texts(store->notes()), QStringList { QStringLiteral("新的一条") });
}

TEST_F(ImportExportFixture, CancellingTheRealDialogsShowsNothingMore)
{
    const auto cancel = [](QWidget *modal) { modal->close(); };
    // One step for each command. An alert after either cancel would find no step left, or take the
    // export's step, and one of the checks below would fail.
    ModalScript script({ cancel, cancel });
    ImportExport::QtImportExportUi qtUi;
    ImportExport::importNotes(*store, qtUi);
    ImportExport::exportNotes(*store, qtUi, QDate(2026, 12, 29));
    EXPECT_EQ(script.stepsRun(), 2);
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(u", ").toStdString();
    // The fixture made the data folder itself, so nothing was exported.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList { QStringLiteral("data") });
}
