#include "samples.h"

#include <QTest>

#include <algorithm>

class TestSamples : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pairedRunsShareTheirRoundsDrift();
    void sameRunsSameInterval();
};

namespace {

// Runs whose rounds drift a lot (a machine getting busier and quieter),
// the measured side always 10 % over its floor within a round.
struct Drifting {
    Samples floor;
    Samples measured;
};

Drifting DriftingRuns()
{
    Drifting runs;
    for (int round = 0; round < 41; ++round) {
        const double load = 1.0 + (round * 7 % 13) * 0.15;
        runs.floor.push_back(2.0 * load);
        runs.measured.push_back(2.2 * load);
    }
    return runs;
}

} // namespace

// Drawn a round at a time, every resample keeps the 1.10 of each round;
// the same runs with their rounds mixed up spread the interval wide, as
// drawing each side apart would.
void TestSamples::pairedRunsShareTheirRoundsDrift()
{
    const Drifting runs = DriftingRuns();
    const MedianRatio paired = RatioOfMedians(runs.measured, runs.floor);
    QCOMPARE(paired.ratio, 1.1);
    QCOMPARE(paired.low, 1.1);
    QCOMPARE(paired.high, 1.1);
    Samples otherRounds = runs.floor;
    std::rotate(otherRounds.begin(), otherRounds.begin() + 5, otherRounds.end());
    const MedianRatio mixed = RatioOfMedians(runs.measured, otherRounds);
    QCOMPARE(mixed.ratio, 1.1);
    QVERIFY(mixed.low < 1.0 && mixed.high > 1.2);
}

void TestSamples::sameRunsSameInterval()
{
    Drifting runs = DriftingRuns();
    runs.measured[3] *= 1.5;
    runs.measured[17] *= 0.7;
    const MedianRatio first = RatioOfMedians(runs.measured, runs.floor);
    const MedianRatio second = RatioOfMedians(runs.measured, runs.floor);
    QCOMPARE(first.low, second.low);
    QCOMPARE(first.high, second.high);
}

QTEST_GUILESS_MAIN(TestSamples)
#include "test_samples.moc"
