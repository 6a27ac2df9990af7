#pragma once
// Asks the user to confirm a destructive change, in a modal warning box, after the QML handler
// that wanted it has returned.
//
// The box runs a nested event loop. Anything may happen inside it: the store publishes a change
// and the list rebuilds its rows, the page goes away with its model. So the question is asked on
// a later event-loop turn (never inside a delegate's signal handler), and the answer goes to a
// callback that holds what it needs weakly; it is called even when the runner itself has gone by
// then, since the user did answer.
//
// The box: a warning with the title as its text and the message as its informative text; the
// confirm button has no key equivalent and is never the default, "取消" is the default button
// (Return) and the Escape button. Without a QApplication (no widgets can be shown) the answer is
// no. Tests set their own Confirm and answer without a window.
//
// Main thread only.

#include <QObject>
#include <QString>

#include <functional>

struct ConfirmationRequest {
    QString title;
    QString message;
    QString confirmTitle;

    friend bool operator==(const ConfirmationRequest &, const ConfirmationRequest &) = default;
};

// True when the user chose the confirm button.
using Confirm = std::function<bool(const ConfirmationRequest &request)>;

class ConfirmationRunner : public QObject {
    Q_OBJECT
public:
    explicit ConfirmationRunner(QObject *parent = nullptr);

    // The modal message box (the default Confirm).
    static bool askWithMessageBox(const ConfirmationRequest &request);

    void setConfirm(Confirm confirm);

    // Asks on the next event-loop turn, then calls `answered` with the answer. Nothing is asked
    // when the runner is gone before that turn.
    void ask(const ConfirmationRequest &request, std::function<void(bool confirmed)> answered);

private:
    Confirm m_confirm;
};
