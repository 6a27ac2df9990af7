#pragma once
// The Escape key's order of priority in the panel: an input method's composition, then the tag
// suggestions, then a tag rename, then the draft, then the panel itself. The decision is a plain
// function of what has the focus; EscapeMonitor reads that from the panel window and acts.
//
// The monitor filters key presses sent to the panel window only: a file dialog or a message box
// is its own window, so Escape there does what it does there. Main thread only.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <functional>

struct EscapeContext {
    bool focusIsText = false; // a text field or text area has the keyboard focus
    bool hasPreedit = false; // an input method is composing in it
    bool completionActive = false; // the newest tag suggestion list is shown
    bool renaming = false; // the newest tags page renames a tag
    bool textEmpty = true; // the focused text field holds no text
};

enum class EscapeAction {
    pass, // the key goes on as usual (to the input method)
    dismissCompletion,
    cancelRename,
    clearComposer,
    closePanel,
};

EscapeAction decideEscape(const EscapeContext &context);

class EscapeMonitor : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s key presses; `closePanel` hides the panel (and says so on the bus).
    EscapeMonitor(QQuickWindow *window, std::function<void()> closePanel,
                  QObject *parent = nullptr);

    // What the focus of the window looks like now.
    EscapeContext context() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    std::function<void()> m_closePanel;
};
