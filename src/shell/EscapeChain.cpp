/*
 * Turns an Escape press in the panel window into one action. eventFilter() takes a snapshot with
 * context(), lets decideEscape() choose from it, and carries the choice out on the active
 * completion or rename state, the PanelController bus or the close callback. Nothing is remembered
 * between presses; each is judged by the state at that moment.
 */
#include "shell/EscapeChain.h"

#include "panel/PanelController.h"
#include "panel/TagCompletion.h"
#include "panel/TagRenameState.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

EscapeAction decideEscape(const EscapeContext &context)
{
    // The inner steps count only while a text item has the focus; without one, even a running
    // rename does not keep the panel from closing. With a rename running and text in the field,
    // the press cancels the rename and leaves the text alone.
    if (context.focusIsText) {
        if (context.hasPreedit)
            return EscapeAction::pass;
        if (context.completionActive)
            return EscapeAction::dismissCompletion;
        if (context.renaming)
            return EscapeAction::cancelRename;
        if (!context.textEmpty)
            return EscapeAction::clearComposer;
    }
    return EscapeAction::closePanel;
}

EscapeMonitor::EscapeMonitor(QQuickWindow *window, std::function<void()> closePanel,
                             QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_closePanel(std::move(closePanel))
{
    if (window)
        window->installEventFilter(this);
}

EscapeContext EscapeMonitor::context() const
{
    EscapeContext context;
    QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    // TextField derives from TextInput, TextArea from TextEdit.
    context.focusIsText
        = focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
    // The text item classes are private to Qt, so their values are read by property name. Without
    // text focus both fields keep their defaults, which decideEscape() then does not look at.
    if (context.focusIsText) {
        context.hasPreedit = !focus->property("preeditText").toString().isEmpty();
        context.textEmpty = focus->property("text").toString().isEmpty();
    }
    const TagCompletionState *completion = TagCompletionState::active();
    context.completionActive = completion && completion->isActive();
    const TagRenameState *rename = TagRenameState::active();
    context.renaming = rename && rename->isRenaming();
    return context;
}

bool EscapeMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // The type test has to precede the cast, since key() may be read from key events only. Once
    // the window is destroyed the QPointer is null and no event matches.
    if (watched != m_window || event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return false;
    switch (decideEscape(context())) {
    case EscapeAction::pass:
        return false;
    case EscapeAction::dismissCompletion:
        if (TagCompletionState *completion = TagCompletionState::active())
            completion->dismiss();
        return true;
    case EscapeAction::cancelRename:
        if (TagRenameState *rename = TagRenameState::active())
            rename->cancel();
        return true;
    case EscapeAction::clearComposer:
        PanelController::instance()->post(PanelController::clearComposerNotification());
        return true;
    case EscapeAction::closePanel:
        if (m_closePanel)
            m_closePanel();
        return true;
    }
    return true;
}
