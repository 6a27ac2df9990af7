#include "shell/ExportFileDialog.h"

#include "format/L10n.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString nameFilter(ImportExport::ExportFormat format)
{
    return format == ImportExport::ExportFormat::markdown
        ? QStringLiteral("Markdown (*.md *.markdown)")
        : QStringLiteral("JSON (*.json)");
}

// The name without its last extension; a leading dot starts a name, not an extension.
QString withoutExtension(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash + 1 ? name.left(dot) : name;
}

} // namespace

ExportFileDialog::ExportFileDialog(const QString &baseName, QWidget *parent)
    : QFileDialog(parent)
    , m_baseName(baseName)
{
    // Qt's own dialog: the format chooser lives in its layout, and it runs the same everywhere.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(L10n::localized(QStringLiteral("导出笔记")));
    setNameFilter(nameFilter(m_format));
    selectFile(baseName + QStringLiteral(".json"));

    m_formats = new QComboBox(this);
    m_formats->addItems({ QStringLiteral("JSON"), QStringLiteral("Markdown") });
    auto *label = new QLabel(L10n::localized(QStringLiteral("格式：")), this);
    label->setBuddy(m_formats);
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_formats, row, 1);
    }
    connect(m_formats, &QComboBox::currentIndexChanged, this, &ExportFileDialog::formatChosen);
}

void ExportFileDialog::setFormat(ImportExport::ExportFormat format)
{
    m_formats->setCurrentIndex(format == ImportExport::ExportFormat::markdown ? 1 : 0);
}

QString ExportFileDialog::fileName() const
{
    const QLineEdit *field = nameField();
    return field ? field->text() : QString();
}

QLineEdit *ExportFileDialog::nameField() const
{
    return findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

void ExportFileDialog::formatChosen(int index)
{
    m_format = index == 1 ? ImportExport::ExportFormat::markdown : ImportExport::ExportFormat::json;
    // Read the name before the filter changes: Qt's save dialog swaps the extension itself then.
    QLineEdit *field = nameField();
    const QString current = field ? field->text() : m_baseName;
    setNameFilter(nameFilter(m_format));
    const QString renamed = withoutExtension(current) + u'.' + ImportExport::extension(m_format);
    if (field)
        field->setText(renamed);
    else
        selectFile(renamed);
}

void ExportFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // A folder (or "..") is for QFileDialog to open.
    if (!chosen.isEmpty() && !QFileInfo(chosen.first()).isDir()) {
        const QString written = ImportExport::finalExportPath(chosen.first(), m_format);
        if (written != chosen.first()) {
            // Clears the list's selection and moves to the file's folder; it leaves the name
            // alone while the field has focus, so that is set here.
            selectFile(written);
            QLineEdit *field = nameField();
            const QString name = QFileInfo(written).fileName();
            if (field && field->text() != name)
                field->setText(name);
        }
    }
    QFileDialog::accept();
}
