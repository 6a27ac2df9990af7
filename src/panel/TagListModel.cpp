/*
 * Lists the store's tags that match a query and turns clicks, renames and deletions into calls on
 * the root state and the store. Two inputs, the query and the store's summary cache, both lead to
 * refresh(), which compares the new rows with the old and signals the difference. A click goes
 * through a one-shot timer and ends as a selection or a rename. The name under rename lives in the
 * TagRenameState, whose signal comes back to renamingChanged(); the field's text then passes
 * through finishRename() and commitRename() to the store. These operations leave m_rows alone: new
 * names and counts arrive through the cache's changed().
 */
#include "panel/TagListModel.h"

#include "format/L10n.h"
#include "notes/NoteStore.h"
#include "panel/TagSummaryCache.h"
#include "search/TextContainment.h"
#include "text/TextUtil.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <unicode/uchar.h>

#include <utility>

namespace {

// A localized format with "%@" placeholders, filled left to right; the text put in is never
// searched again, so a tag named "%@" shows as it is.
QString filled(const QString &format, std::initializer_list<QString> values)
{
    QString result;
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = format.indexOf(u"%@", from);
        // Spare values are dropped here. In the opposite case, more placeholders than values, the
        // tail appended after the loop still holds its "%@" as text.
        if (at < 0)
            break;
        result += QStringView(format).mid(from, at - from);
        result += value;
        // Steps over the two characters of "%@". With "#%@, %@" and the values "a" and "b", the
        // searches hit at 1 and 5 and the result is "#a, b".
        from = at + 2;
    }
    result += QStringView(format).mid(from);
    return result;
}

// Spaces and tabs (space separators and U+0009): what a tag typed in the field may not contain.
bool isBlank(QChar c)
{
    // The tab needs its own test because Unicode files it under control characters, not space
    // separators. One QChar is enough to look at: no space separator lies outside the 16-bit
    // range.
    return c == u'\t' || u_charType(c.unicode()) == U_SPACE_SEPARATOR;
}

// A new name the field may hand to the store: not empty, no blank, no "#", no "@". Line breaks
// are left to the store, which refuses them too.
bool isAcceptableName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (isBlank(c) || c == u'#' || c == u'@')
            return false;
    return true;
}

// Compares names position by position, so the same names in another order count as different.
// Counts are left out on purpose: refresh() updates those in place.
bool sameNames(const QList<TagSummary> &a, const QList<TagSummary> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).name != b.at(i).name)
            return false;
    return true;
}

} // namespace

TagListModel::TagListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_renameState(new TagRenameState(this))
    , m_confirmation(new ConfirmationRunner(this))
{
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &TagListModel::singleClickTimedOut);
    connect(m_renameState, &TagRenameState::renamingChanged, this, &TagListModel::renamingChanged);
    // Sets the starting value that refresh() compares with, so emptyTextChanged is emitted for
    // real changes from the first refresh on.
    m_emptyText = emptyText();
}

TagListModel::~TagListModel() = default;

QObject *TagListModel::noteStoreObject() const
{
    return m_store.data();
}

void TagListModel::setNoteStore(QObject *store)
{
    // Null and objects of another type both become null here, which unsets the store and, through
    // refresh(), empties the list.
    NoteStore *typed = qobject_cast<NoteStore *>(store);
    if (typed == m_store)
        return;
    // The old cache lives on with its store, so without this its changes would go on refreshing a
    // page that shows another store.
    if (m_cache)
        disconnect(m_cache, nullptr, this, nullptr);
    m_store = typed;
    m_cache = TagSummaryCache::of(typed);
    if (m_cache)
        connect(m_cache, &TagSummaryCache::changed, this, &TagListModel::refresh);
    emit noteStoreChanged();
    refresh();
}

void TagListModel::setRootState(PanelRootState *state)
{
    if (state == m_rootState)
        return;
    m_rootState = state;
    emit rootStateChanged();
}

void TagListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Kept as typed; refresh() trims its own copy. Adding a space at the end therefore signals
    // queryChanged but gives the same rows.
    m_query = query;
    emit queryChanged();
    refresh();
}

QString TagListModel::emptyText() const
{
    if (!m_rows.isEmpty())
        return {};
    // Asks the cache, not m_rows, to tell "there are no tags" from "no tag matches the query".
    const bool noTags = !m_cache || m_cache->summaries().isEmpty();
    return L10n::localized(noTags ? QStringLiteral("无标签") : QStringLiteral("无匹配标签"));
}

void TagListModel::setConfirm(Confirm confirm)
{
    m_confirmation->setConfirm(std::move(confirm));
}

int TagListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TagListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TagSummary &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case CountRole:
        return row.count;
    case CountTextRole:
        return L10n::localized(QStringLiteral("%lld"))
            .replace(u"%lld"_qs, QString::number(row.count));
    case RenamingRole:
        // The test for empty keeps "no rename" from ever matching a row by name.
        return !m_renamingRow.isEmpty() && row.name == m_renamingRow;
    default:
        return {};
    }
}

QHash<int, QByteArray> TagListModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { CountRole, "count" },
        { CountTextRole, "countText" },
        { RenamingRole, "renaming" },
    };
}

// Computes the rows anew and picks the smallest signal that tells the view. Two empty lists count
// as the same names, so a page that stays empty causes no reset.
void TagListModel::refresh()
{
    QList<TagSummary> rows;
    if (m_cache) {
        // The reference survives the caselessNames() call below, which reads the summaries already
        // cached and does not replace them.
        const QList<TagSummary> &all = m_cache->summaries();
        const QString query = TextUtil::trimmed(m_query);
        if (query.isEmpty()) {
            rows = all;
        } else {
            // Runs parallel to the summaries: names[i] is the caseless form of all[i].name, so one
            // index serves both. The query gets the same treatment once, before the loop.
            const QStringList &names = m_cache->caselessNames();
            const QString part = TextContainment::caselessForm(query);
            for (qsizetype i = 0; i < all.size(); ++i)
                if (TextContainment::containsPrepared(names.at(i), part))
                    rows.append(all.at(i));
        }
    }

    const int oldCount = count();
    if (sameNames(rows, m_rows)) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).count == m_rows.at(i).count)
                continue;
            // Stored before the signal, because a view may read data() from within dataChanged.
            m_rows[i].count = rows.at(i).count;
            const QModelIndex changed = index(int(i));
            emit dataChanged(changed, changed, { CountRole, CountTextRole });
        }
    } else {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    if (count() != oldCount)
        emit countChanged();
    // Compared apart from the row count, since the text can change while the count stays 0: a
    // query without matches shows one text, and once the last tag is gone the same empty list
    // shows the other.
    const QString empty = emptyText();
    if (empty != m_emptyText) {
        m_emptyText = empty;
        emit emptyTextChanged();
    }
}

// Gives -1 for a name that is not among the rows shown, for instance one the query filters out.
int TagListModel::rowOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).name == name)
            return int(i);
    return -1;
}

void TagListModel::renamingChanged()
{
    // The rename state already holds the new name when its signal arrives, so this copy is the one
    // way to find the row that must turn back into a label.
    const QString previous = m_renamingRow;
    m_renamingRow = m_renameState->renaming();
    // A new rename row commits once.
    m_renameFinished = false;
    for (const QString &name : { previous, m_renamingRow }) {
        const int row = name.isEmpty() ? -1 : rowOf(name);
        if (row >= 0)
            emit dataChanged(index(row), index(row), { RenamingRole });
    }
}

int TagListModel::doubleClickInterval() const
{
    if (m_doubleClickInterval > 0)
        return m_doubleClickInterval;
    // Without a QGuiApplication there are no style hints to ask, hence the fixed 400 ms.
    return qGuiApp ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
}

void TagListModel::rowClicked(const QString &name, int clickCount)
{
    // A second click is known by the view's own count or by a click on the same name while the
    // timer runs. A then A within the interval renames A; A then B selects A, and the click on B
    // is dropped.
    const bool second = clickCount >= 2 || (m_clickTimer.isActive() && m_pendingClick == name);
    if (second) {
        m_clickTimer.stop();
        m_pendingClick.clear();
        beginRename(name);
        return;
    }
    if (m_clickTimer.isActive()) {
        // The earlier click on another row was a single click after all. Selecting leaves the
        // page, so nothing more happens here.
        m_clickTimer.stop();
        const QString earlier = std::exchange(m_pendingClick, QString());
        select(earlier);
        return;
    }
    m_pendingClick = name;
    m_clickTimer.start(doubleClickInterval());
}

void TagListModel::singleClickTimedOut()
{
    // The pending name is emptied before select() runs, so nothing the selection sets off can find
    // the click still waiting.
    select(std::exchange(m_pendingClick, QString()));
}

void TagListModel::select(const QString &name)
{
    if (m_rootState && !name.isEmpty())
        m_rootState->selectTag(name);
}

void TagListModel::beginRename(const QString &name)
{
    m_renameState->setRenaming(name);
}

void TagListModel::finishRename(const QString &original, const QString &text)
{
    if (m_renameFinished || original.isEmpty() || m_renameState->renaming() != original)
        return;
    // Set before committing, because a merge leaves the field open while it asks: a loss of focus
    // to the message box would otherwise ask a second time. Where commitRename() cancels at once,
    // renamingChanged() clears the flag again and the empty renaming() turns away late calls.
    m_renameFinished = true;
    commitRename(original, text);
}

void TagListModel::renameFocusLost(const QString &original, const QString &text)
{
    // After Escape the state is already empty when the field loses focus, so its text is
    // discarded.
    if (m_renameState->renaming() == original)
        finishRename(original, text);
}

void TagListModel::commitRename(const QString &from, const QString &to)
{
    const QString name = TextUtil::blankTrimmed(to);
    // The comparison is exact, so changing "Work" to "work" is a real rename and goes on.
    if (!isAcceptableName(name) || name == from || !m_store) {
        m_renameState->cancel();
        return;
    }
    // Searches the whole cache, since the query may hide the existing tag from m_rows. The cache
    // is a child of the store, so it exists whenever m_store does.
    bool exists = false;
    for (const TagSummary &summary : m_cache->summaries())
        if (summary.name == name) {
            exists = true;
            break;
        }
    if (!exists) {
        // Ending the rename first lets renamingChanged() find the row under its old name before
        // the store changes it.
        m_renameState->cancel();
        m_store->renameTag(from, name);
        return;
    }

    // A merge: the two tags cannot be told apart afterwards, so ask first. The rename field stays
    // as it is while the question is open.
    const QString notes = QString::number(m_store->noteCount(from));
    // The values go in by position, so a translation must keep the order: old name, new name,
    // number of notes.
    const ConfirmationRequest request {
        L10n::localized(QStringLiteral("合并标签？")),
        filled(L10n::localized(QStringLiteral(
                   "把「#%@」改名为已存在的「#%@」，涉及 %@ 条笔记，合并后无法再分开。")),
               { from, name, notes }),
        L10n::localized(QStringLiteral("合并")),
    };
    // The answer comes on a later turn, when the page or the store may be gone; weak pointers and
    // copied names cover that. Either answer closes the rename field.
    m_confirmation->ask(request,
                        [state = QPointer<TagRenameState>(m_renameState), store = m_store, from,
                         name](bool confirmed) {
                            if (state)
                                state->cancel();
                            if (confirmed && store)
                                store->renameTag(from, name);
                        });
}

void TagListModel::deleteTag(const QString &name)
{
    if (!m_store || name.isEmpty())
        return;
    // Counted when the question is put, for its text alone; the removal itself goes by name.
    const QString notes = QString::number(m_store->noteCount(name));
    const ConfirmationRequest request {
        filled(L10n::localized(QStringLiteral("删除标签「#%@」？")), { name }),
        filled(L10n::localized(
                   QStringLiteral("将从 %@ 条笔记中移除该标签（含回收站）；时间线中因此变空的"
                                  "笔记会移入回收站。标签文本的改动不可撤销。")),
               { notes }),
        L10n::localized(QStringLiteral("删除")),
    };
    m_confirmation->ask(request, [store = m_store, name](bool confirmed) {
        if (confirmed && store)
            store->removeTag(name);
    });
}

QString TagListModel::localized(const QString &key) const
{
    return L10n::localized(key);
}
