#include "platform/qt/edit/edit_text.h"
#include "platform/qt/edit/note_text_edit.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

class TestEditText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void givenBytesComeBackUntilEdited_data();
    void givenBytesComeBackUntilEdited();
};

void TestEditText::givenBytesComeBackUntilEdited_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QByteArray>("given");
    // What the box holds once "!" is typed where its cursor was left.
    QTest::addColumn<QByteArray>("typed");
    QTest::newRow("line box, a byte that is no UTF-8") << false << QByteArray("caf\xE9") << QByteArray("caf\xEF\xBF\xBD!");
    QTest::newRow("multi-line box, CR LF") << true << QByteArray("one\r\ntwo") << QByteArray("!one\r\ntwo");
}

void TestEditText::givenBytesComeBackUntilEdited()
{
    QFETCH(bool, multiLine);
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, typed);
    std::unique_ptr<QWidget> box;
    if (multiLine)
        box = std::make_unique<NoteTextEdit>(nullptr);
    else
        box = std::make_unique<QLineEdit>();

    SetEditText(box.get(), CString(given.toStdString()));
    QCOMPARE(GetEditText(box.get()).str(), given.toStdString());
    QTest::keyClick(box.get(), Qt::Key_Exclam);
    QCOMPARE(GetEditText(box.get()).str(), typed.toStdString());
}

QTEST_MAIN(TestEditText)
#include "test_edit_text.moc"
