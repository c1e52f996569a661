#include "platform/parallel.h"

#include <QTest>

#include <sched.h>

#include <atomic>
#include <stdexcept>

class TestParallel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsOnlyTheProcessorsItMayRunOn();
    void aPartsExceptionReachesTheCaller();
};

// Narrowed to one processor before the count is first asked for, as
// taskset -c 0 would start it.
void TestParallel::countsOnlyTheProcessorsItMayRunOn()
{
    cpu_set_t allowed;
    QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        QSKIP("this process may run on one processor only");
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);

    QCOMPARE(Processors(), std::size_t{1});
    QCOMPARE(PartsFor(1'000'000, 10), std::size_t{1});
    QCOMPARE(sched_setaffinity(0, sizeof allowed, &allowed), 0);
}

// A part that throws on a thread of its own ends neither the program nor
// the other parts.
void TestParallel::aPartsExceptionReachesTheCaller()
{
    constexpr std::size_t parts = 4;
    std::atomic<int> finished = 0;
    try {
        RunInParallel(parts, [&](std::size_t part) {
            if (part == 2)
                throw std::runtime_error("part 2 failed");
            ++finished;
        });
        QFAIL("the part's exception was lost");
    } catch (const std::runtime_error& error) {
        QCOMPARE(error.what(), "part 2 failed");
    }
    QCOMPARE(finished.load(), static_cast<int>(parts) - 1);
}

QTEST_GUILESS_MAIN(TestParallel)
#include "test_parallel.moc"
