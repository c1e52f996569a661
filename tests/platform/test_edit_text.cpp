/*
 * Checks that a text box hands back exactly the bytes it was given until someone edits it, and
 * that text written through the accessibility interface is read back too. Both tests run on a
 * QLineEdit and on a NoteTextEdit, held as a plain QWidget so that SetEditText and GetEditText
 * have to cope with either kind. The rows choose the box and, for the second test, the way the
 * text is written.
 */
#include "platform/qt/edit/edit_text.h"
#include "platform/qt/edit/note_text_edit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <memory>

class TestEditText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void givenBytesComeBackUntilEdited_data();
    void givenBytesComeBackUntilEdited();
    void textAScreenReaderWritesIsRead_data();
    void textAScreenReaderWritesIsRead();
};

void TestEditText::givenBytesComeBackUntilEdited_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QByteArray>("given");
    // What the box holds once "!" is typed where its cursor was left.
    QTest::addColumn<QByteArray>("typed");
    // A lone E9 byte cannot be decoded as UTF-8. Untouched, it comes back as given; after typing,
    // the text comes from the box, where it has become U+FFFD, or EF BF BD in UTF-8. The "!" lands
    // at the end.
    QTest::newRow("line box, a byte that is no UTF-8") << false << QByteArray("caf\xE9") << QByteArray("caf\xEF\xBF\xBD!");
    // Here the cursor is left at the start, so "!" comes before "one", and the line end must stay
    // CR LF after the edit.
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
    // This read has to come before the key press, as the edit is what ends the promise of
    // unchanged bytes.
    QCOMPARE(GetEditText(box.get()).str(), given.toStdString());
    QTest::keyClick(box.get(), Qt::Key_Exclam);
    QCOMPARE(GetEditText(box.get()).str(), typed.toStdString());
}

void TestEditText::textAScreenReaderWritesIsRead_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("whole");
    QTest::newRow("line box, its value set") << false << true;
    QTest::newRow("line box, its text replaced") << false << false;
    QTest::newRow("multi-line box, its text replaced") << true << false;
}

void TestEditText::textAScreenReaderWritesIsRead()
{
    QFETCH(bool, multiLine);
    QFETCH(bool, whole);
    std::unique_ptr<QWidget> box;
    if (multiLine)
        box = std::make_unique<NoteTextEdit>(nullptr);
    else
        box = std::make_unique<QLineEdit>();
    SetEditText(box.get(), CString("given"));

    // Assistive tools write a box's text without a keystroke.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(accessible);
    if (whole) {
        accessible->setText(QAccessible::Value, "alice");
    } else {
        QVERIFY(accessible->editableTextInterface());
        // The end offset is exclusive, so 0 to 5 covers all of "given" and nothing of it may
        // remain.
        accessible->editableTextInterface()->replaceText(0, 5, "alice");
    }
    QCOMPARE(GetEditText(box.get()).str(), std::string("alice"));
}

QTEST_MAIN(TestEditText)
#include "test_edit_text.moc"
