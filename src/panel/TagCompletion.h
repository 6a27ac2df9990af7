#pragma once
// Tag completion: the token being typed at the caret ("#" and what follows it) and the open list
// of tag names that begin with it.
//
// Positions are UTF-16 offsets (QString indices) that lie on user-perceived character
// boundaries; the text is walked one grapheme cluster at a time, never one QChar. Nothing here
// fails: an out-of-range position or range gives no token / no result.
//
// Main thread only. TagCompletionState::active() names the newest state object (the composer on
// screen) and is empty once that object is gone, even while an older one lives.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace TagCompletion {

struct TagToken {
    // [start, end): from just after the "#" to the caret, UTF-16 offsets.
    qsizetype start = 0;
    qsizetype end = 0;
    QString prefix; // the text of the range

    friend bool operator==(const TagToken &, const TagToken &) = default;
};

// The tag being typed at `cursor` in `text`, or nothing: walking back from the caret, a "#"
// gives the token, Unicode White_Space or "@" or the start of the text gives nothing. A cursor
// outside the text gives nothing.
std::optional<TagToken> activeToken(const QString &text, qsizetype cursor);

// Whether `name` begins with `prefix` under caseless canonical matching (case ignored, accents
// kept, no locale) and the matched part ends on a character boundary of `name`. An empty prefix
// matches every name.
bool nameStartsWith(const QString &name, const QString &prefix);

} // namespace TagCompletion

class TagCompletionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its composer")
    Q_PROPERTY(QStringList candidates READ candidates NOTIFY candidatesChanged)
    Q_PROPERTY(int selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
public:
    static constexpr int maxCandidates = 5;

    explicit TagCompletionState(QObject *parent = nullptr);

    // The most recently created state while it lives.
    static TagCompletionState *active();

    const QStringList &candidates() const { return m_candidates; }
    int selection() const { return m_selection; }
    bool isActive() const { return m_isActive; }
    const std::optional<TagCompletion::TagToken> &token() const { return m_token; }
    bool suppressNextUpdate() const { return m_suppressNextUpdate; }
    // Clears the flag that apply() set, when its completion left the text as it was (no change
    // of the text will come to clear it).
    void clearSuppressNextUpdate() { m_suppressNextUpdate = false; }

    void update(const QString &draft, qsizetype cursor, const QStringList &tags);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void moveSelection(int delta);
    std::optional<QString> selectedCandidate() const;

    struct Applied {
        QString text;
        qsizetype cursorUTF16 = 0;
    };
    // The text with the token's range replaced by `candidate` and the caret after it; closes the
    // list and sets suppressNextUpdate. Nothing when the list is closed or the range does not fit
    // the text.
    std::optional<Applied> apply(const QString &candidate, const QString &text);

signals:
    // Emitted on every assignment, equal value or not.
    void candidatesChanged();
    void selectionChanged();
    void isActiveChanged();
    void tokenChanged();

private:
    void setToken(std::optional<TagCompletion::TagToken> token);
    void setCandidates(QStringList candidates);
    void setSelection(int selection);
    void setIsActive(bool active);

    QStringList m_candidates;
    int m_selection = 0;
    bool m_isActive = false;
    std::optional<TagCompletion::TagToken> m_token;
    bool m_suppressNextUpdate = false;

    static QPointer<TagCompletionState> s_active;
};
