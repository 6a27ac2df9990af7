#pragma once
// Runs a loop's independent iterations on several threads when there are enough of them to pay
// for starting the threads; otherwise on the calling thread. `body(i)` must not touch what
// another iteration touches.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Parallel {

template <class Body> void forEach(qsizetype count, qsizetype perThread, Body &&body)
{
    const qsizetype hardware = qsizetype(std::max(1u, std::thread::hardware_concurrency()));
    const qsizetype threads = std::min(hardware, count / std::max<qsizetype>(perThread, 1));
    if (threads <= 1) {
        for (qsizetype i = 0; i < count; ++i)
            body(i);
        return;
    }
    constexpr qsizetype chunk = 64;
    std::atomic<qsizetype> next { 0 };
    const auto work = [&] {
        for (qsizetype start = next.fetch_add(chunk); start < count;
             start = next.fetch_add(chunk)) {
            const qsizetype end = std::min(count, start + chunk);
            for (qsizetype i = start; i < end; ++i)
                body(i);
        }
    };
    std::vector<std::thread> workers;
    for (qsizetype t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
}

} // namespace Parallel
