/*
 * Saves notes made of random Unicode text through the dialog, finds each one again by its subject,
 * opens it and compares all five fields byte for byte. TextGenerator supplies the text and leaves
 * out characters that could not come back unchanged. Its seed is fixed, so the same build produces
 * the same notes on every run and a failing number can be repeated.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

namespace {

// Valid UTF-8 from every plane. Left out: carets and backquotes, which the
// stored form cannot keep apart; control characters but the line break of
// the multi-line boxes; the separators and markers a text document turns
// into structure of its own.
class TextGenerator {
public:
    explicit TextGenerator(unsigned seed) : m_random(seed) {}

    std::string Text(int maxCharacters, bool multiLine)
    {
        std::string text;
        // Counts characters, not bytes, and is at least 1. A character takes up to four bytes in
        // UTF-8, so 400 characters may be 1,600 bytes.
        const int length = std::uniform_int_distribution<int>(1, maxCharacters)(m_random);
        for (int i = 0; i < length; ++i) {
            const char32_t c = Character(multiLine);
            text += QString::fromUcs4(&c, 1).toStdString();
        }
        return text;
    }

private:
    char32_t Character(bool multiLine)
    {
        // Ten equal draws set the mix: one for a quote or backslash, one for a break or space, two
        // for ASCII, one for two-byte and two for three-byte characters, and the remaining three
        // for those of four bytes.
        switch (std::uniform_int_distribution<int>(0, 9)(m_random)) {
        case 0:
            return "'\\"[std::uniform_int_distribution<int>(0, 1)(m_random)];
        case 1:
            return multiLine ? U'\n' : U' ';
        case 2:
        case 3:
            return Pick(0x20, 0x7E);
        case 4:
            return Pick(0xA0, 0x7FF);
        case 5:
        case 6:
            return Pick(0x800, 0xFFFD);
        default:
            return Pick(0x10000, 0x10FFFF);
        }
    }

    char32_t Pick(char32_t first, char32_t last)
    {
        // Draws again until a character is allowed, so a range must contain at least one.
        // Surrogates, 0xD800 to 0xDFFF, are not characters and have no UTF-8 form.
        for (;;) {
            const char32_t c = std::uniform_int_distribution<char32_t>(first, last)(m_random);
            const bool excluded = c == U'^' || c == U'`' || (c >= 0xD800 && c <= 0xDFFF) || c == 0x2028
                || c == 0x2029 || c == 0xFFFC || c == 0x85;
            if (!excluded)
                return c;
        }
    }

    std::mt19937 m_random;
};

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generatedNotesComeBackByteForByte();
};

void TestRoundTrip::generatedNotesComeBackByteForByte()
{
    constexpr int kNotes = 150;
    TestServer& server = TestServer::Get();
    server.ResetRows({});
    TextGenerator generate(20261222);
    DialogDriver driver;
    driver.LogIn();

    for (int i = 0; i < kNotes; ++i) {
        // A unique, searchable start keeps the subjects apart.
        const std::string subject = "rt" + std::to_string(i) + "|" + generate.Text(40, false);
        const NoteRow typed = Note("2026 " + generate.Text(10, false), subject, generate.Text(60, false),
                                   generate.Text(400, true), generate.Text(200, true));
        driver.Click(IDC_CLEAR);
        driver.TypeNote(typed);
        driver.Click(IDC_SAVE);
        QCOMPARE(driver.TakeBoxes(), Boxes{kAdded});

        driver.Type(IDC_SEARCHTEXT, "rt" + std::to_string(i) + "|");
        driver.Click(IDC_SEARCH);
        driver.DoubleClick(subject);
        QCOMPARE(driver.TakeBoxes(), Boxes{});
        // The date is shown as stored, the other four decoded.
        NoteRow expected = typed;
        expected.date = StoredForm(*typed.date);
        const CNotesDlg& dialog = driver.Dialog();
        const NoteRow opened = Note(dialog.m_strDate.str(), dialog.m_strSubject.str(), dialog.m_strKeywords.str(),
                                    dialog.m_strNotes.str(), dialog.m_strRemarks.str());
        // Reports the number of the note, as the texts themselves would be hard to read in a
        // message.
        QVERIFY2(opened == expected, qPrintable(QString("note %1 changed on its way").arg(i)));
    }
    // One row per note, so no save replaced or doubled another.
    QCOMPARE(server.QueryValue("SELECT COUNT(*) FROM kivrano_info"), std::to_string(kNotes));
}

QTEST_MAIN(TestRoundTrip)
#include "test_round_trip.moc"
