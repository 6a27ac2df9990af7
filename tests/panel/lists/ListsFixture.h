#pragma once
// The two stores of a temporary folder behind a root state, and a clock for the list models that
// the test moves by hand (apart from the stores' own `now`).

#include "panel/PanelRootState.h"
#include "support/StoreFixture.h"

#include <QAbstractItemModel>
#include <QStringList>

class ListsFixture : public StoreFixture {
protected:
    PanelRootState state;
    QDateTime listNow = now;

    void SetUp() override
    {
        StoreFixture::SetUp();
        attach();
    }

    void attach()
    {
        state.setNoteStore(store.get());
        state.setReminderStore(reminders.get());
    }

    Clock listClock()
    {
        return [this] { return listNow; };
    }

    // One role of every row, as text.
    static QStringList column(const QAbstractItemModel &model, int role)
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.index(row, 0).data(role).toString();
        return values;
    }
};
