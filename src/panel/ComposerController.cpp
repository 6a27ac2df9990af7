/*
 * Turns what happens in the field into calls on the root state and the note store. An edit enters
 * through textEdited, which writes the draft to the state; the state's draftEdited signal comes
 * back to draftChanged, which refreshes the completion list and the reminder preview, so drafts
 * set by code follow the same path. submit picks one way to store the draft and then clears the
 * composer. The edit caret is shared between textEdited and updateCompletion and holds only while
 * one edit is being handled. Without a root state, edits and submits do nothing.
 */
#include "panel/ComposerController.h"

#include "format/L10n.h"
#include "format/NoteFormatting.h"
#include "links/LocalFile.h"
#include "links/WebLink.h"
#include "notes/NoteStore.h"
#include "panel/PanelController.h"
#include "panel/Rebind.h"
#include "reminders/PatternDateDetector.h"
#include "reminders/ReminderDetector.h"
#include "text/Calendar.h"
#include "text/TextUtil.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {

const QString middleDot = QStringLiteral(" \u00B7 ");

// The name a file note shows: the last path component, a folder's trailing slash ignored; the
// root is "/".
QString fileNoteName(const Url &url)
{
    // Fully decoded, so a file stored as "My%20File.txt" in the URL shows as "My File.txt".
    QString path = url.toQUrl().path(QUrl::FullyDecoded);
    // "/home/docs/" becomes "/home/docs" and then gives "docs". The size check keeps a lone "/",
    // which has no last component and is returned as it is.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    return last.isEmpty() ? path : last;
}

} // namespace

ComposerController::ComposerController(QObject *parent)
    : QObject(parent)
    , m_completion(new TagCompletionState(this))
{
    PanelController *bus = PanelController::instance();
    connect(bus, &PanelController::didToggle, this, &ComposerController::focusRequested);
    connect(bus, &PanelController::focusComposer, this, [this] {
        emit focusRequested();
        // After the field has taken whatever text the same turn gave it.
        QTimer::singleShot(0, this, &ComposerController::caretToEndRequested);
    });
    // The caret goes back to -1 first, so that whatever follows the emptied draft counts from its
    // end and not from an older edit.
    connect(bus, &PanelController::clearComposer, this, [this] {
        if (m_state) {
            m_editCaret = -1;
            m_state->setDraft(QString());
        }
    });
}

ComposerController::~ComposerController() = default;

QObject *ComposerController::noteStoreObject() const
{
    return m_noteStore.data();
}

void ComposerController::setNoteStore(QObject *store)
{
    // An object of another type casts to null and is handled as having no store.
    NoteStore *typed = qobject_cast<NoteStore *>(store);
    if (!rebind(m_noteStore, typed, this))
        return;
    // The cached tags came from the store before; kept, they would be offered as completions for
    // the new one.
    m_tags.reset();
    if (typed)
        connect(typed, &NoteStore::notesChanged, this, [this] { m_tags.reset(); });
    emit noteStoreChanged();
}

void ComposerController::setRootState(PanelRootState *state)
{
    if (!rebind(m_state, state, this))
        return;
    if (state) {
        // The value the composer starts with is not a change.
        connect(state, &PanelRootState::draftEdited, this, &ComposerController::draftChanged);
        // Leaving the edit does not bring a preview back here; that waits for the next change of
        // the draft.
        connect(state, &PanelRootState::editingIdChanged, this, [this] {
            // Editing has no reminder preview, also when the draft stayed the same.
            if (m_state && m_state->isEditing())
                setReminderPreview(std::nullopt);
            emit placeholderChanged();
        });
        connect(state, &PanelRootState::quotingChanged, this, &ComposerController::barsChanged);
    }
    // The hint and the bars are computed from the state, so a new state may change them even when
    // no signal of its own has fired.
    emit rootStateChanged();
    emit placeholderChanged();
    emit barsChanged();
}

void ComposerController::setFilterOnly(bool filterOnly)
{
    if (filterOnly == m_filterOnly)
        return;
    m_filterOnly = filterOnly;
    // Only the list is closed. A reminder preview is kept and merely hidden by showReminderBar, so
    // it shows again when the mode ends, unless a draft change in between has dropped it.
    if (filterOnly)
        m_completion->dismiss();
    emit filterOnlyChanged();
    emit placeholderChanged();
    emit barsChanged();
}

void ComposerController::setDateDetector(std::shared_ptr<const DateDetecting> detector)
{
    m_detector = std::move(detector);
}

// The clock is called without a check, so it must be callable.
void ComposerController::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void ComposerController::setTitleFetcher(TitleFetcher fetcher)
{
    m_titleFetcher = std::move(fetcher);
}

QString ComposerController::placeholder() const
{
    // Filter-only comes before editing, because submit stores nothing in that mode, not even an
    // edit.
    if (m_filterOnly)
        return L10n::localized(QStringLiteral("输入即筛选标签"));
    if (m_state && m_state->isEditing())
        return L10n::localized(QStringLiteral("编辑中，回车保存修改"));
    return L10n::localized(QStringLiteral("输入即筛选，回车保存"));
}

bool ComposerController::showQuoteBar() const
{
    return !m_filterOnly && m_state && m_state->hasQuote();
}

QString ComposerController::quoteText() const
{
    return m_state ? m_state->quoteText() : QString();
}

bool ComposerController::showReminderBar() const
{
    return !m_filterOnly && m_reminderPreview.has_value();
}

QString ComposerController::reminderDismissTooltip() const
{
    return L10n::localized(QStringLiteral("本次不创建提醒"));
}

QString ComposerController::draft() const
{
    return m_state ? m_state->draft() : QString();
}

void ComposerController::textEdited(const QString &text, int caret)
{
    if (!m_state)
        return;
    // The caret must be in place before setDraft, since draftChanged runs inside that call and
    // reads it. Clearing it afterwards keeps a later change made by code from using a stale
    // position.
    m_editCaret = caret;
    m_state->setDraft(text);
    m_editCaret = -1;
}

void ComposerController::draftChanged()
{
    if (!m_state)
        return;
    // Done before the two updates, because the preview depends on the edit state and on the
    // dismissal flag. Emptying the field is thus also what lets a dismissed reminder show again.
    if (m_state->draft().isEmpty()) {
        m_state->setEditingId(std::nullopt);
        m_state->setQuoting(std::nullopt);
        m_suppressReminder = false;
    }
    updateCompletion();
    updateReminderPreview();
}

void ComposerController::updateCompletion()
{
    if (m_filterOnly) {
        m_completion->dismiss();
        return;
    }
    const QString text = draft();
    // In a draft of 10 units a caret of 4 is used as given, while -1 or 12 gives 10, the end.
    const qsizetype caret
        = m_editCaret >= 0 && m_editCaret <= text.size() ? m_editCaret : text.size();
    // The tag list is read only when a token stands at the caret (without one the update closes
    // the list whatever the tags), and kept until the notes change: listing the tags scans every
    // note.
    QStringList tags;
    if (!m_completion->suppressNextUpdate() && TagCompletion::activeToken(text, caret))
        tags = storeTags();
    m_completion->update(text, caret, tags);
}

QStringList ComposerController::storeTags()
{
    if (!m_noteStore)
        return {};
    // An unset optional means not read yet, which differs from an empty list: a store without tags
    // is not scanned again on each key press.
    if (!m_tags)
        m_tags = m_noteStore->tags();
    return *m_tags;
}

// Shared by the preview and submit, so both read the text by the same rules; only the moment
// passed as `now` differs.
std::optional<ParsedReminder> ComposerController::detectReminder(const QString &text,
                                                                 const QDateTime &now) const
{
    const Calendar calendar = Calendar::current();
    if (m_detector)
        return ReminderDetector::detect(text, now, calendar, *m_detector);
    const PatternDateDetector detector(calendar);
    return ReminderDetector::detect(text, now, calendar, detector);
}

void ComposerController::updateReminderPreview()
{
    if (!m_filterOnly && m_state && !m_state->isEditing() && !m_suppressReminder)
        setReminderPreview(detectReminder(draft(), m_clock()));
    else
        setReminderPreview(std::nullopt);
}

void ComposerController::setReminderPreview(std::optional<ParsedReminder> preview)
{
    m_reminderPreview = std::move(preview);
    m_reminderPast = false;
    m_reminderText.clear();
    if (m_reminderPreview) {
        const QDateTime now = m_clock();
        // A reminder due exactly now counts as past, which agrees with submit, where only a later
        // moment is kept. This is a snapshot: it does not turn true by itself as time passes, only
        // at the next call.
        m_reminderPast = m_reminderPreview->fireAt <= now;
        m_reminderText = m_reminderPast
            ? L10n::localized(QStringLiteral("时间已过，回车仅保存笔记"))
            : NoteFormatting::reminderTimeString(m_reminderPreview->fireAt, now) + middleDot
                + m_reminderPreview->content;
    }
    // Emitted once, after all three fields are set, so that a binding never sees the new preview
    // with the old text. It is sent even when nothing differs.
    emit barsChanged();
}

void ComposerController::submit()
{
    if (m_filterOnly || !m_state)
        return;
    PanelRootState::Operation operation(*m_state);
    const QString text = m_state->draft();
    NoteStore *store = m_noteStore.data();
    const bool quoting = m_state->hasQuote();
    // The order of the cases matters. An edit comes first, so a note changed to a bare link is
    // updated as text and no link note is added. A quote rules out the link and file cases, so a
    // link typed while quoting is stored as a text note with its quote.
    if (const std::optional<QUuid> editing = m_state->editingId()) {
        if (store)
            store->update(*editing, text);
        m_state->setEditingId(std::nullopt);
    } else if (const auto web = quoting ? std::nullopt : WebLink::detect(text)) {
        const QString trimmed = TextUtil::trimmed(text);
        if (store) {
            // The title task needs the new note's id, so nothing is fetched when add returns no
            // note.
            if (const auto note = store->add(trimmed, std::nullopt, *web, std::nullopt))
                startTitleTask(*note, *web, trimmed);
        }
    } else if (const auto file = quoting ? std::nullopt : LocalFile::detect(text)) {
        if (store)
            store->add(fileNoteName(*file), std::nullopt, *file, std::nullopt);
    } else {
        std::optional<ParsedReminder> reminder;
        if (!quoting && !m_suppressReminder) {
            reminder = detectReminder(text, m_clock());
            // The clock read again: a moment reached during detection is no longer ahead.
            if (reminder && !(reminder->fireAt > m_clock()))
                reminder.reset();
        }
        if (store) {
            // A note gets a reminder or a quote, not both: detection is skipped while quoting.
            if (reminder)
                store->add(text, std::nullopt, std::nullopt, reminder);
            else
                store->add(text, m_state->quoting(), std::nullopt, std::nullopt);
        }
    }
    // Reached from every case, so the draft is cleared even when there is no store to take it.
    reset();
}

// Needs a root state; submit, the only caller, has checked for one. The flag and the preview are
// cleared here directly, because draftChanged runs only when the state reports an edit.
void ComposerController::reset()
{
    m_state->setQuoting(std::nullopt);
    m_editCaret = -1;
    m_state->setDraft(QString());
    m_suppressReminder = false;
    setReminderPreview(std::nullopt);
}

void ComposerController::startTitleTask(const Note &note, const Url &url, const QString &text)
{
    QPointer<NoteStore> store = m_noteStore;
    const QUuid id = note.id;
    // Captures copies and a weak store pointer, since the note and the URL passed in may be gone
    // when the answer comes.
    auto done = [store, id, text](std::optional<QString> title) {
        if (!title)
            return;
        // The store is tested inside this step and not before it, because it may be destroyed
        // while the call waits in the queue, and the test belongs on the main thread.
        auto apply = [store, id, text, title = *title] {
            if (store)
                store->applyLinkTitle(title, id, text);
        };
        QCoreApplication *app = QCoreApplication::instance();
        // A fetcher that answers at once on the main thread has its title applied immediately,
        // before submit reaches its reset.
        if (!app || QThread::currentThread() == app->thread())
            apply();
        else
            QMetaObject::invokeMethod(app, apply, Qt::QueuedConnection);
    };
    if (m_titleFetcher)
        m_titleFetcher(url, store.data(), std::move(done));
    else
        WebLink::fetchTitle(url, store.data(), std::move(done));
}

bool ComposerController::handleKey(int key, bool hasPreedit)
{
    // The input method's candidate window owns the arrows and Return while it composes.
    if (hasPreedit || !m_completion->isActive())
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken even with nothing selected, so Return never submits while the list is open.
        if (const auto name = m_completion->selectedCandidate())
            applyCandidate(*name);
        return true;
    case Qt::Key_Down:
        m_completion->moveSelection(1);
        return true;
    case Qt::Key_Up:
        m_completion->moveSelection(-1);
        return true;
    // Other keys go on to the field, so typing continues to narrow the list while it is open.
    default:
        return false;
    }
}

void ComposerController::applyCandidate(const QString &name)
{
    if (!m_state)
        return;
    const QString before = m_state->draft();
    const auto result = m_completion->apply(name, before);
    if (!result)
        return;
    // The flag keeps the list from reopening on the text the completion itself writes. Left set
    // here, it would swallow the update for the user's next edit instead.
    if (result->text == before) {
        // No change of the text will come to consume the flag.
        m_completion->clearSuppressNextUpdate();
    } else {
        m_editCaret = -1;
        m_state->setDraft(result->text);
    }
    const int caret = int(result->cursorUTF16);
    // The field moves its caret to the end when it takes new text; this runs after that.
    QTimer::singleShot(0, this, [this, caret] { emit caretRequested(caret); });
}

void ComposerController::dismissReminder()
{
    // The flag outlasts further typing: the reminder stays off until the draft is emptied or
    // submitted.
    m_suppressReminder = true;
    setReminderPreview(std::nullopt);
}

void ComposerController::clearQuote()
{
    // No barsChanged here; it follows from the state's quotingChanged signal.
    if (m_state)
        m_state->setQuoting(std::nullopt);
}
