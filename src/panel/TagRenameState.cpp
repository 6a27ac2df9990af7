/*
 * Stores the name under rename before signalling it, and stays silent for an equal name, so a
 * second cancel() does nothing.
 */
#include "panel/TagRenameState.h"

QPointer<TagRenameState> TagRenameState::s_active;

TagRenameState::TagRenameState(QObject *parent)
    : QObject(parent)
{
    s_active = this;
}

TagRenameState *TagRenameState::active()
{
    return s_active.data();
}

void TagRenameState::setRenaming(const QString &name)
{
    if (name == m_renaming)
        return;
    m_renaming = name;
    emit renamingChanged();
}
