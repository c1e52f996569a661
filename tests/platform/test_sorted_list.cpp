#include "platform/sorted_list_model.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

// The order by its definition: case-folded text, character by character.
bool ReferenceLess(const std::string& left, const std::string& right)
{
    return QString::fromStdString(left).toCaseFolded() < QString::fromStdString(right).toCaseFolded();
}

} // namespace

class TestSortedList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void order_data();
    void order();
    void agreesWithFoldedTextOnRandomEntries();
    void keepsEqualEntriesInTheOrderAdded();
};

void TestSortedList::order_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<int>("expected"); // -1 less, 0 equal, 1 greater

    QTest::newRow("case ignored") << QByteArray("Apple") << QByteArray("banana") << -1;
    QTest::newRow("upper after lower letter") << QByteArray("Cherry") << QByteArray("banana") << 1;
    QTest::newRow("same but case") << QByteArray("ABC") << QByteArray("abc") << 0;
    QTest::newRow("prefix first") << QByteArray("abc") << QByteArray("abcd") << -1;
    QTest::newRow("empty first") << QByteArray("") << QByteArray("a") << -1;
    // These differ inside a two-byte character.
    QTest::newRow("grave before acute") << QByteArray("caf\xC3\xA8") << QByteArray("caf\xC3\xA9") << -1;
    QTest::newRow("accented case ignored") << QByteArray("\xC3\x89t\xC3\xA9") << QByteArray("\xC3\xA9T\xC3\xA9") << 0;
    QTest::newRow("ascii before accented") << QByteArray("x") << QByteArray("\xC3\xA9") << -1;
    QTest::newRow("greek case ignored") << QByteArray("\xCE\xA3") << QByteArray("\xCF\x83") << 0;
}

void TestSortedList::order()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(int, expected);
    const std::string a = left.toStdString();
    const std::string b = right.toStdString();
    QCOMPARE(CaseInsensitiveLess(a, b), expected < 0);
    QCOMPARE(CaseInsensitiveLess(b, a), expected > 0);
}

void TestSortedList::agreesWithFoldedTextOnRandomEntries()
{
    // Short texts from a few letters, both cases and accents, so that long
    // shared starts and differences inside characters are common.
    const char* const pieces[] = {"a", "A", "b", "B", "\xC3\xA9", "\xC3\x89", "\xC3\xA8", "\xCE\xA3", "\xCF\x83", " "};
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 6)(random);
        for (int i = 0; i < length; ++i)
            text += pieces[std::uniform_int_distribution<int>(0, 9)(random)];
        texts.push_back(text);
    }
    for (std::size_t n = 0; n + 1 < texts.size(); ++n) {
        const std::string& a = texts[n];
        const std::string& b = texts[n + 1];
        QVERIFY2(CaseInsensitiveLess(a, b) == ReferenceLess(a, b), (a + " | " + b).c_str());
    }

    // Filled in two runs, as a list refilled while it holds entries.
    SortedListModel model;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        model.Add(texts[n]);
        if (n == texts.size() / 3)
            model.MergePending(-1);
    }
    model.MergePending(-1);
    std::vector<std::string> expected = texts;
    std::stable_sort(expected.begin(), expected.end(), ReferenceLess);
    std::vector<std::string> listed;
    for (int row = 0; row < model.Count(); ++row)
        listed.push_back(model.At(row));
    QVERIFY(listed == expected);
}

void TestSortedList::keepsEqualEntriesInTheOrderAdded()
{
    SortedListModel model;
    for (const char* text : {"b", "B", "a"})
        model.Add(text);
    model.MergePending(-1);
    for (const char* text : {"b", "A"})
        model.Add(text);
    model.MergePending(-1);

    QStringList rows;
    for (int row = 0; row < model.Count(); ++row)
        rows << QString::fromStdString(model.At(row));
    QCOMPARE(rows, (QStringList{"a", "A", "b", "B", "b"}));
}

QTEST_APPLESS_MAIN(TestSortedList)
#include "test_sorted_list.moc"
