/*
 * Builds the tray menu on demand and carries out its commands. menu() creates the QMenu once, and
 * from then on aboutToShow leads to rebuild(), which fills it again with freshly looked-up titles.
 * Each item's triggered signal calls the matching slot, and the import and export slots hand the
 * store, with the dialogs from setUi() if there are any, to ImportExport.
 */
#include "shell/StatusBarMenu.h"

#include "format/L10n.h"
#include "notes/NoteStore.h"
#include "shell/ImportExport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

StatusBarMenu &StatusBarMenu::shared()
{
    // Never destroyed: its menu is a widget and must not outlive the QApplication in a static
    // destructor.
    static StatusBarMenu *instance = new StatusBarMenu;
    return *instance;
}

StatusBarMenu::StatusBarMenu(QObject *parent)
    : QObject(parent)
{
}

StatusBarMenu::~StatusBarMenu() = default;

void StatusBarMenu::setStore(NoteStore *store)
{
    m_store = store;
}

void StatusBarMenu::setUi(std::shared_ptr<ImportExport::ImportExportUi> ui)
{
    m_ui = std::move(ui);
}

QMenu *StatusBarMenu::menu()
{
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusBarMenu::rebuild);
        // Filled at once as well, so the menu already has its items when it is handed out, before
        // the first aboutToShow.
        rebuild();
    }
    return m_menu.get();
}

void StatusBarMenu::rebuild()
{
    // QMenu::clear() deletes the actions the menu owns, and their connections go with them, so
    // repeated rebuilds leave no duplicates.
    m_menu->clear();
    const auto add = [this](const QString &title, void (StatusBarMenu::*command)()) {
        QAction *action = m_menu->addAction(title);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, command);
    };
    add(L10n::localized(QStringLiteral("导入")), &StatusBarMenu::importNotes);
    add(L10n::localized(QStringLiteral("导出")), &StatusBarMenu::exportNotes);
    m_menu->addSeparator();
    add(L10n::localized(QStringLiteral("退出")), &StatusBarMenu::quit);
}

void StatusBarMenu::importNotes()
{
    if (!m_store)
        return;
    if (m_ui)
        ImportExport::importNotes(*m_store, *m_ui);
    else
        ImportExport::importNotes(*m_store);
}

void StatusBarMenu::exportNotes()
{
    if (!m_store)
        return;
    if (m_ui)
        ImportExport::exportNotes(*m_store, *m_ui);
    else
        ImportExport::exportNotes(*m_store);
}

void StatusBarMenu::quit()
{
    QCoreApplication::quit();
}
