#include "platform/qt/list/collation.h"
#include "platform/qt/list/sorted_list_model.h"

#include <QCollator>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// Fills a model in two runs, as a list refilled while it holds entries,
// from a shuffled copy of the texts, and reads it back.
QStringList Listed(const QStringList& texts)
{
    QStringList shuffled = texts;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    SortedListModel model;
    for (qsizetype n = 0; n < shuffled.size(); ++n) {
        model.Add(shuffled[n].toStdString());
        if (n == shuffled.size() / 3)
            model.MergePending(-1);
    }
    model.MergePending(-1);
    QStringList rows;
    for (int row = 0; row < model.Count(); ++row)
        rows << QString::fromStdString(model.At(row));
    return rows;
}

void SetEnvironment(const char* variable, const QByteArray& value)
{
    if (value.isNull())
        unsetenv(variable);
    else
        setenv(variable, value.constData(), 1);
}

} // namespace

class TestSortedList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void localeFromEnvironment_data();
    void localeFromEnvironment();
    void orderOfLanguage_data();
    void orderOfLanguage();
    void agreesWithDirectComparisonOnManyEntries_data();
    void agreesWithDirectComparisonOnManyEntries();
    void strayBytesStandForThemselves();
    void equalEntriesShowOneWayAndTheSelectionFollows();
};

void TestSortedList::cleanup()
{
    // The test runs under C.UTF-8; whatever a test set goes back to that.
    unsetenv("LC_COLLATE");
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
}

void TestSortedList::localeFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("collate");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");

    const QByteArray unset;
    QTest::newRow("LC_ALL first") << QByteArray("sv_SE.UTF-8") << QByteArray("de_DE.UTF-8")
                                  << QByteArray("fr_FR.UTF-8") << "sv_SE.UTF-8";
    QTest::newRow("then LC_COLLATE") << unset << QByteArray("de_DE.UTF-8") << QByteArray("fr_FR.UTF-8")
                                     << "de_DE.UTF-8";
    QTest::newRow("then LANG") << unset << unset << QByteArray("fr_FR.UTF-8") << "fr_FR.UTF-8";
    QTest::newRow("empty is unset") << QByteArray("") << QByteArray("") << QByteArray("fr_FR.UTF-8")
                                    << "fr_FR.UTF-8";
    QTest::newRow("none is C") << unset << unset << unset << "C";
}

void TestSortedList::localeFromEnvironment()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, collate);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);
    SetEnvironment("LC_ALL", all);
    SetEnvironment("LC_COLLATE", collate);
    SetEnvironment("LANG", lang);
    QCOMPARE(QString::fromStdString(CollationLocaleFromEnvironment()), expected);
}

void TestSortedList::orderOfLanguage_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QStringList>("expected");

    // Case-folded code points: accented letters after z, and case-only
    // differences side by side, capital first by code point.
    const QStringList codePoints = {"_draft", "Apple", "apple", "banana", "Cherry", "zebra",
                                    "Ärger", "éclair", "Öl", "öl"};
    QTest::newRow("C") << QByteArray("C") << codePoints;
    QTest::newRow("POSIX") << QByteArray("POSIX") << codePoints;
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << codePoints;
    // DIN 5007-1, the dictionary's rule: an umlaut sorts as its base letter,
    // ß as ss; the plain letter comes first where nothing else differs.
    QTest::newRow("German") << QByteArray("de_DE.UTF-8")
                            << QStringList{"Apfel", "apfel", "Äpfel", "Bahn", "Bär", "Mueller", "Mull", "Müller",
                                           "Mütze", "Ofen", "Öl", "öl", "Strasse", "Straße", "Strauß", "Zucker"};
    // Å, Ä and Ö are letters of their own, after z, in that order.
    QTest::newRow("Swedish") << QByteArray("sv_SE.UTF-8")
                             << QStringList{"Apa", "apa", "zebra", "Zorro", "Åsa", "Ängel", "Ära", "ära", "ödla",
                                            "Öga"};
    // Accents and ligatures sort with their letters: ç as c, œ as oe, é as e.
    QTest::newRow("French") << QByteArray("fr_FR.UTF-8")
                            << QStringList{"Ça", "ça", "cabane", "cadeau", "cocotte", "cœur", "coffre", "cote", "côte",
                                           "élan", "élève", "Elle", "état", "Être", "étude", "zèbre"};
    // A locale ICU does not know gets its root order, quietly.
    QTest::newRow("unknown locale") << QByteArray("xx_YY.UTF-8")
                                    << QStringList{"Apple", "apple", "banana", "Cherry", "éclair", "Öl", "zebra"};
}

void TestSortedList::orderOfLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(QStringList, expected);
    SetEnvironment("LC_ALL", locale);
    QCOMPARE(Listed(expected), expected);
}

void TestSortedList::agreesWithDirectComparisonOnManyEntries_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C.UTF-8");
    QTest::newRow("German") << QByteArray("de_DE.UTF-8");
    QTest::newRow("Swedish") << QByteArray("sv_SE.UTF-8");
}

void TestSortedList::agreesWithDirectComparisonOnManyEntries()
{
    QFETCH(QByteArray, locale);
    SetEnvironment("LC_ALL", locale);

    // Enough entries for the keys to be built and merged on several
    // threads; short texts from a few letters, both cases and accents, so
    // that long shared starts and case-only twins are common.
    const char* const pieces[] = {"a", "A", "o", "\xC3\xB6", "\xC3\x96", "\xC3\xA9", "\xC3\x89", "\xCE\xA3",
                                  "\xCF\x83", " ", "z", "ss", "\xC3\x9F"};
    std::mt19937 random(11);
    QStringList texts;
    for (int n = 0; n < 60000; ++n) {
        QByteArray text;
        const int length = std::uniform_int_distribution<int>(0, 6)(random);
        for (int i = 0; i < length; ++i)
            text += pieces[std::uniform_int_distribution<int>(0, std::size(pieces) - 1)(random)];
        texts << QString::fromUtf8(text);
    }

    // The order worked out by comparing texts directly: folded text under
    // C, ICU's own comparison through QCollator otherwise; ties by bytes.
    QCollator collator{QLocale(QString::fromLatin1(locale.left(locale.indexOf('.'))))};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool byCodePoint = locale.startsWith("C.");
    QStringList expected = texts;
    std::sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        const int order = byCodePoint ? a.toCaseFolded().compare(b.toCaseFolded()) : collator.compare(a, b);
        return order != 0 ? order < 0 : a.toUtf8() < b.toUtf8();
    });
    QCOMPARE(Listed(texts), expected);
}

void TestSortedList::strayBytesStandForThemselves()
{
    // By code point, a byte that starts no valid UTF-8 sequence counts as
    // the character of its value: a lone 0xC3 as U+00C3, folded to U+00E3,
    // and an overlong slash as two such bytes, not as a slash.
    const QList<QByteArray> expected = {"a/", "b", "\x80", "\xC0\xAF", "\xE2\x82", "\xC3", "\xC3\xA4"};
    SortedListModel model;
    for (qsizetype n = expected.size(); n-- > 0;)
        model.Add(expected[n].toStdString());
    model.MergePending(-1);
    QList<QByteArray> rows;
    for (int row = 0; row < model.Count(); ++row)
        rows << QByteArray::fromStdString(model.At(row));
    QCOMPARE(rows, expected);
}

void TestSortedList::equalEntriesShowOneWayAndTheSelectionFollows()
{
    SetEnvironment("LC_ALL", "de_DE.UTF-8");
    SortedListModel model;
    for (const char* text : {"b", "B", "a"})
        model.Add(text);
    QCOMPARE(model.MergePending(-1), -1);
    // The selected "a" is first; "A" comes in before it.
    for (const char* text : {"b", "A"})
        model.Add(text);
    QCOMPARE(model.MergePending(0), 1);

    QStringList rows;
    for (int row = 0; row < model.Count(); ++row)
        rows << QString::fromStdString(model.At(row));
    QCOMPARE(rows, (QStringList{"A", "a", "B", "b", "b"}));
}

QTEST_APPLESS_MAIN(TestSortedList)
#include "test_sorted_list.moc"
