/*
 * Checks CentredIconOrigin for a 32-pixel icon, one client width per row; the expected origins
 * follow (client - 32 + 1) / 2 in whole numbers.
 */
#include "dialog/icon_origin.h"

#include <QTest>

class TestIconOrigin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void centres_data();
    void centres();
};

void TestIconOrigin::centres_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("origin");

    QTest::newRow("wider") << 35 << 2;
    QTest::newRow("odd gap rounds up") << 33 << 1;
    QTest::newRow("equal") << 32 << 0;
    QTest::newRow("one narrower") << 31 << 0;
    QTest::newRow("two narrower") << 30 << 0;
    // Signed division toward zero: -2 / 2 is -1, not a huge unsigned value.
    QTest::newRow("three narrower") << 29 << -1;
    // (0 - 32 + 1) / 2 is -31 / 2, which drops its half toward zero: -15, not -16.
    QTest::newRow("none") << 0 << -15;
}

void TestIconOrigin::centres()
{
    QFETCH(int, client);
    QFETCH(int, origin);
    QCOMPARE(CentredIconOrigin(client, 32), origin);
}

QTEST_APPLESS_MAIN(TestIconOrigin)
#include "test_icon_origin.moc"
