#pragma once
// The tray icon's context menu: "导入", "导出", a separator and "退出", every item always
// enabled. The menu is refreshed each time it is about to show. The commands act on the note store
// while it exists; once it is gone, choosing them does nothing.
// Threading: main thread only (a QApplication must exist before menu() is first called).

#include "notes/NoteStore.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;

namespace ImportExport {
class ImportExportUi;
}

class StatusBarMenu : public QObject {
    Q_OBJECT
public:
    // The application's one menu object, made on first use; it lives until the process ends.
    static StatusBarMenu &shared();

    explicit StatusBarMenu(QObject *parent = nullptr);
    ~StatusBarMenu() override;

    // Held weakly: the store may go before the menu.
    void setStore(NoteStore *store);
    NoteStore *store() const { return m_store; }
    // The dialogs the commands use; without one, the Qt dialogs.
    void setUi(std::shared_ptr<ImportExport::ImportExportUi> ui);

    // The menu for QSystemTrayIcon::setContextMenu; owned by this object.
    QMenu *menu();

public slots:
    void importNotes();
    void exportNotes();
    void quit();

private:
    void rebuild();

    QPointer<NoteStore> m_store;
    std::shared_ptr<ImportExport::ImportExportUi> m_ui;
    std::unique_ptr<QMenu> m_menu;
};
