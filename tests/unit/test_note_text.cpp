/*
 * Checks the byte-for-byte swap between typed and stored note text: an apostrophe is stored as a
 * caret, a backslash as a backquote, and decoding turns both back. Each row of
 * encodeAndDecode_data gives the typed text, its stored form and what is read back, which differs
 * from the typed text where that already held a caret or backquote. The last test checks that
 * neither call changes its argument.
 */
#include "commands/note_text.h"

#include <QTest>

class TestNoteText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encodeAndDecode_data();
    void encodeAndDecode();
    void leavesTheCallersTextAlone();
};

void TestNoteText::encodeAndDecode_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("readBack");

    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("");
    QTest::newRow("plain") << QByteArray("2005-01-01 notes") << QByteArray("2005-01-01 notes")
                           << QByteArray("2005-01-01 notes");
    // Covers a character at the very end and several in one text, so replacing only the first one
    // found would fail.
    QTest::newRow("every apostrophe and backslash") << QByteArray("O'Brien's C:\\a\\b'")
                                                    << QByteArray("O^Brien^s C:`a`b^")
                                                    << QByteArray("O'Brien's C:\\a\\b'");
    QTest::newRow("ends in a backslash") << QByteArray("dir\\") << QByteArray("dir`") << QByteArray("dir\\");
    // The stored form cannot keep a typed caret or backquote apart.
    QTest::newRow("caret comes back as apostrophe") << QByteArray("x^2") << QByteArray("x^2") << QByteArray("x'2");
    QTest::newRow("backquote comes back as backslash") << QByteArray("`ls`") << QByteArray("`ls`")
                                                       << QByteArray("\\ls\\");
    // In UTF-8 every byte of a multibyte character is 0x80 or above, so none can equal an
    // apostrophe or backslash; only the final apostrophe changes.
    QTest::newRow("multibyte untouched") << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE6\x97\xA5'")
                                         << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE6\x97\xA5^")
                                         << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE6\x97\xA5'");
    // Read as SJIS or GBK these pairs would hide the backslash or the quote
    // inside a character; every such byte is replaced all the same.
    QTest::newRow("sjis trail backslash") << QByteArray("\x95\x5C'") << QByteArray("\x95`^")
                                          << QByteArray("\x95\\'");
    QTest::newRow("gbk trail quote") << QByteArray("\xBF\x27 OR 1=1") << QByteArray("\xBF^ OR 1=1")
                                     << QByteArray("\xBF' OR 1=1");
}

void TestNoteText::encodeAndDecode()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, readBack);

    const CString encoded = EncodeNoteText(CString(typed.toStdString()));
    QCOMPARE(QByteArray::fromStdString(encoded.str()), stored);
    // Decodes what the encoder returned, not the table's stored column, so the row checks a full
    // round trip.
    QCOMPARE(QByteArray::fromStdString(DecodeNoteText(encoded).str()), readBack);
}

void TestNoteText::leavesTheCallersTextAlone()
{
    const CString typed("it's");
    const CString encoded = EncodeNoteText(typed);
    QCOMPARE(typed.str(), std::string("it's"));
    QCOMPARE(DecodeNoteText(encoded).str(), std::string("it's"));
    // Looked at after decoding on purpose: a decoder working in place would have turned it back
    // into it's.
    QCOMPARE(encoded.str(), std::string("it^s"));
}

QTEST_APPLESS_MAIN(TestNoteText)
#include "test_note_text.moc"
