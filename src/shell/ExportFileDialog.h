#pragma once
// The export command's save dialog: Qt's own (non-native) file dialog with a format chooser
// ("JSON" or "Markdown") added below the name field. Choosing a format switches the name filter
// and the name's extension.
//
// The name is rewritten to the file actually written (ImportExport::finalExportPath) before the
// dialog asks whether to replace an existing file, so the question is about that file: notes.txt
// chosen as Markdown asks about notes.txt.md, and an existing notes.txt is never in question.
// Threading: main thread only.

#include "shell/ImportExport.h"

#include <QFileDialog>

class QComboBox;
class QLineEdit;

class ExportFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // The name field starts as `baseName` + ".json", with JSON chosen.
    explicit ExportFileDialog(const QString &baseName, QWidget *parent = nullptr);

    ImportExport::ExportFormat format() const { return m_format; }
    // As choosing the format in the chooser.
    void setFormat(ImportExport::ExportFormat format);
    QComboBox *formatChooser() const { return m_formats; }
    // The name field's text.
    QString fileName() const;

    // Rewrites the name to the file that will be written, then runs QFileDialog's checks (the
    // replace question among them) on it.
    void accept() override;

private:
    void formatChosen(int index);
    QLineEdit *nameField() const;

    QString m_baseName;
    ImportExport::ExportFormat m_format = ImportExport::ExportFormat::json;
    QComboBox *m_formats = nullptr;
};
