/*
 * Checks that the record's file version equals the project version once each comma and space
 * becomes a dot, as in 1, 5, 0, 1 and 1.5.0.1.
 */
#include "build_info.h"
#include "dialog/version_record.h"

#include <QTest>

class TestVersionRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileVersionFollowsTheProject();
};

void TestVersionRecord::fileVersionFollowsTheProject()
{
    QCOMPARE(QString(kVersionRecord.fileVersion).replace(", ", "."), QString(kProjectVersion));
    QCOMPARE(QString(kProjectVersion), QString("1.5.0.1"));
}

QTEST_APPLESS_MAIN(TestVersionRecord)
#include "test_version_record.moc"
