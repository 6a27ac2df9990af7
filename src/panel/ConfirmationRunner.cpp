#include "panel/ConfirmationRunner.h"

#include "format/L10n.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <memory>

ConfirmationRunner::ConfirmationRunner(QObject *parent)
    : QObject(parent)
    , m_confirm(&ConfirmationRunner::askWithMessageBox)
{
}

bool ConfirmationRunner::askWithMessageBox(const ConfirmationRequest &request)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("Nimbrel: no widgets application to ask in; the change is not made");
        return false;
    }
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(request.title);
    box.setInformativeText(request.message);
    box.setTextFormat(Qt::PlainText);
    QPushButton *confirm = box.addButton(request.confirmTitle, QMessageBox::DestructiveRole);
    QPushButton *cancel
        = box.addButton(L10n::localized(QStringLiteral("取消")), QMessageBox::RejectRole);
    // Return must never choose the destructive button.
    confirm->setAutoDefault(false);
    confirm->setDefault(false);
    confirm->setShortcut(QKeySequence());
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);

    // The panel may be a frameless tool window: keep the box over it, and in front.
    // Weak: the panel may go away while the box is open.
    const QPointer<QWindow> panel = QGuiApplication::focusWindow();
    box.winId();
    if (panel && box.windowHandle())
        box.windowHandle()->setTransientParent(panel);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    const bool confirmed = box.clickedButton() == confirm;
    if (panel)
        panel->requestActivate();
    return confirmed;
}

void ConfirmationRunner::setConfirm(Confirm confirm)
{
    m_confirm = std::move(confirm);
}

void ConfirmationRunner::ask(const ConfirmationRequest &request,
                             std::function<void(bool confirmed)> answered)
{
    QTimer::singleShot(0, this, [this, request, answered = std::move(answered)] {
        // Copies: the nested loop may destroy the runner, and with it m_confirm.
        const Confirm confirm = m_confirm;
        const ConfirmationRequest asked = request;
        const auto done = answered;
        const bool confirmed = confirm && confirm(asked);
        done(confirmed);
    });
}
