#pragma once
// The one tag rename in progress on the tags page: the name (without "#") of the tag whose row is
// an inline text field, or none. Each tags page owns one; active() names the newest state, so the
// Escape handling can cancel a rename without knowing the page. The reference is weak: when the
// newest state goes away, active() is null until another page makes its own (an older state that
// still lives is not brought back).
//
// Main thread only. Nothing here fails.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TagRenameState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each tag list makes its own rename state.")
    // Empty when no rename is in progress (an empty text is never a tag's name).
    Q_PROPERTY(QString renaming READ renaming WRITE setRenaming NOTIFY renamingChanged)
    Q_PROPERTY(bool isRenaming READ isRenaming NOTIFY renamingChanged)
public:
    // Becomes the active state.
    explicit TagRenameState(QObject *parent = nullptr);

    static TagRenameState *active();

    const QString &renaming() const { return m_renaming; }
    bool isRenaming() const { return !m_renaming.isEmpty(); }
    void setRenaming(const QString &name);
    // Ends the rename without committing anything (Escape).
    Q_INVOKABLE void cancel() { setRenaming(QString()); }

signals:
    void renamingChanged();

private:
    QString m_renaming;

    static QPointer<TagRenameState> s_active;
};
