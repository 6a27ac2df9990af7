#pragma once
// A composer on the two stores of a temporary data folder, with a stub date detector, a scripted
// clock and a title fetcher whose answers the test gives by hand.

#include "panel/ComposerController.h"
#include "panel/PanelRootState.h"
#include "reminders/DateDetecting.h"
#include "support/StoreFixture.h"

#include <QList>

#include <deque>
#include <memory>

// Finds "15:30" wherever it stands and says it means `fireAt`; counts the calls.
class StubDetector : public DateDetecting {
public:
    QDateTime fireAt;
    mutable int calls = 0;

    QList<DateDetection> detectDates(const QString &text, const QDateTime &) const override
    {
        ++calls;
        const QString phrase = QStringLiteral("15:30");
        const qsizetype at = text.indexOf(phrase);
        if (at < 0)
            return {};
        return { DateDetection { fireAt, { at, phrase.size() }, phrase } };
    }
};

class ComposerFixture : public StoreFixture {
protected:
    struct Fetch {
        Url url;
        std::function<void(std::optional<QString>)> done;
    };

    std::shared_ptr<StubDetector> detector = std::make_shared<StubDetector>();
    // The composer's clock reads these in turn, then keeps the last; empty: the stores' `now`.
    std::deque<QDateTime> clockReads;
    QList<Fetch> fetches;
    PanelRootState state;
    std::unique_ptr<ComposerController> composer;

    void SetUp() override
    {
        StoreFixture::SetUp();
        detector->fireAt = now.addSecs(3600);
        state.setNoteStore(store.get());
        state.setReminderStore(reminders.get());
        composer = makeComposer(false);
    }

    std::unique_ptr<ComposerController> makeComposer(bool filterOnly)
    {
        auto made = std::make_unique<ComposerController>();
        made->setNoteStore(store.get());
        made->setFilterOnly(filterOnly);
        made->setRootState(&state);
        made->setDateDetector(detector);
        made->setClock([this] {
            if (clockReads.empty())
                return now;
            const QDateTime read = clockReads.front();
            if (clockReads.size() > 1)
                clockReads.pop_front();
            return read;
        });
        made->setTitleFetcher(
            [this](const Url &url, QObject *, std::function<void(std::optional<QString>)> done) {
                fetches.append({ url, std::move(done) });
            });
        return made;
    }

    // Types `text` as the user would, the caret at its end.
    void type(const QString &text) { composer->textEdited(text, int(text.size())); }
    void submit(const QString &text)
    {
        type(text);
        composer->submit();
    }
};
