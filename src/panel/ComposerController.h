#pragma once
// The decisions of one composer (the one-line field at the panel's foot): what Return stores,
// what follows each change of the draft (completion list, reminder preview, leaving edit and
// quote), the hint, the bars above the field and the keys the open suggestion list takes.
//
// The draft, the edited note and the quoted note belong to the root state; the composer owns
// its completion list, its reminder preview and the dismissed-reminder flag, which start afresh
// with each composer. Nothing is reported to the user: an empty draft stores nothing, a failed
// title fetch leaves the link note's address as its text.
//
// Main thread only. The title of a link note is fetched off the main thread (or by whatever
// fetcher a test sets) and applied on the main thread; the task holds the store weakly and never
// the composer, so it outlives both harmlessly.

#include "model/Note.h"
#include "model/ParsedReminder.h"
#include "model/Url.h"
#include "panel/PanelRootState.h"
#include "panel/TagCompletion.h"
#include "text/Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class DateDetecting;

class ComposerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *noteStore READ noteStoreObject WRITE setNoteStore NOTIFY noteStoreChanged)
    Q_PROPERTY(PanelRootState *rootState READ rootState WRITE setRootState NOTIFY rootStateChanged)
    Q_PROPERTY(bool filterOnly READ filterOnly WRITE setFilterOnly NOTIFY filterOnlyChanged)
    Q_PROPERTY(TagCompletionState *completion READ completion CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool showQuoteBar READ showQuoteBar NOTIFY barsChanged)
    Q_PROPERTY(QString quoteText READ quoteText NOTIFY barsChanged)
    Q_PROPERTY(bool showReminderBar READ showReminderBar NOTIFY barsChanged)
    Q_PROPERTY(bool reminderPast READ reminderPast NOTIFY barsChanged)
    Q_PROPERTY(QString reminderText READ reminderText NOTIFY barsChanged)
    Q_PROPERTY(QString reminderDismissTooltip READ reminderDismissTooltip CONSTANT)
public:
    // Fetches the page title of `url` and calls `done` once, in `context`'s thread (or from any
    // thread: the composer moves the result to the main thread itself).
    using TitleFetcher = std::function<void(const Url &url, QObject *context,
                                            std::function<void(std::optional<QString>)> done)>;

    explicit ComposerController(QObject *parent = nullptr);
    ~ComposerController() override;

    QObject *noteStoreObject() const;
    void setNoteStore(QObject *store);
    PanelRootState *rootState() const { return m_state.data(); }
    void setRootState(PanelRootState *state);
    bool filterOnly() const { return m_filterOnly; }
    void setFilterOnly(bool filterOnly);
    TagCompletionState *completion() const { return m_completion; }

    // Test seams: the date detector (a new PatternDateDetector per detection when unset), the
    // clock and the title fetcher (WebLink::fetchTitle when unset).
    void setDateDetector(std::shared_ptr<const DateDetecting> detector);
    void setClock(Clock clock);
    void setTitleFetcher(TitleFetcher fetcher);

    QString placeholder() const;
    bool showQuoteBar() const;
    QString quoteText() const;
    bool showReminderBar() const;
    bool reminderPast() const { return m_reminderPast; }
    QString reminderText() const { return m_reminderText; }
    QString reminderDismissTooltip() const;
    const std::optional<ParsedReminder> &reminderPreview() const { return m_reminderPreview; }
    bool suppressReminder() const { return m_suppressReminder; }

    // The field's text after a user edit, with the caret (selection start) in UTF-16 units.
    Q_INVOKABLE void textEdited(const QString &text, int caret);
    // Return in the field (when handleKey did not take it).
    Q_INVOKABLE void submit();
    // A key pressed in the field: true when the open suggestion list takes it. While the input
    // method composes (`hasPreedit`) every key is its own.
    Q_INVOKABLE bool handleKey(int key, bool hasPreedit);
    // Completes the token with `name`; the caret goes after the name on the next event-loop turn
    // (caretRequested), once the field has taken the new text.
    Q_INVOKABLE void applyCandidate(const QString &name);
    // The reminder bar's close button: no preview and no reminder for this draft.
    Q_INVOKABLE void dismissReminder();
    // The quote bar's close button: the draft stays.
    Q_INVOKABLE void clearQuote();

signals:
    void noteStoreChanged();
    void rootStateChanged();
    void filterOnlyChanged();
    void placeholderChanged();
    void barsChanged();
    // Give the field the keyboard focus.
    void focusRequested();
    // Put the caret at `position` (UTF-16) with nothing selected.
    void caretRequested(int position);
    // Put the caret after the field's last character with nothing selected.
    void caretToEndRequested();

private:
    void draftChanged();
    void updateCompletion();
    QStringList storeTags();
    void updateReminderPreview();
    void setReminderPreview(std::optional<ParsedReminder> preview);
    std::optional<ParsedReminder> detectReminder(const QString &text, const QDateTime &now) const;
    void reset();
    void startTitleTask(const Note &note, const Url &url, const QString &text);
    QString draft() const;

    QPointer<NoteStore> m_noteStore;
    QPointer<PanelRootState> m_state;
    bool m_filterOnly = false;
    TagCompletionState *m_completion = nullptr;
    std::optional<ParsedReminder> m_reminderPreview;
    bool m_suppressReminder = false;
    bool m_reminderPast = false;
    QString m_reminderText;
    // The caret of the edit being handled; -1 (the end of the draft) for changes made by code.
    int m_editCaret = -1;
    std::shared_ptr<const DateDetecting> m_detector;
    Clock m_clock = systemNow;
    TitleFetcher m_titleFetcher;
    // NoteStore::tags() until the notes change.
    std::optional<QStringList> m_tags;
};
