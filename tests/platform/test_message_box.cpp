#include "platform/qt/show_message_box.h"
#include "while_modal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

class TestMessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheRealBox_data();
    void showsTheRealBox();
};

void TestMessageBox::showsTheRealBox_data()
{
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("icon");
    QTest::newRow("exclamation") << (MB_OK | MB_ICONEXCLAMATION) << int(QMessageBox::Warning);
    QTest::newRow("error") << (MB_OK | MB_ICONERROR) << int(QMessageBox::Critical);
}

void TestMessageBox::showsTheRealBox()
{
    QFETCH(unsigned, type);
    QFETCH(int, icon);
    QWidget owner;
    owner.show();

    // A server's message may look like markup; it is shown as it came.
    const std::string text = "Unknown column '<b>x</b>' in 'field list'";
    int result = 0;
    const bool seen = WhileModal(
        [&] { result = ShowMessageBox(&owner, text, "Save/Update Query Error!", type); },
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString("Save/Update Query Error!"));
            QCOMPARE(box->text(), QString::fromStdString(text));
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(int(box->icon()), icon);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->parentWidget(), &owner);
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
    QVERIFY(seen);
    QCOMPARE(result, 1);
}

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
