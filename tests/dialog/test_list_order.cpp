#include "dialog_driver.h"
#include "test_server.h"

#include <QTest>

#include <string>
#include <vector>

using Entries = std::vector<std::string>;

// Run under de_DE.UTF-8 (see CMakeLists.txt): the list shows what a search
// brings back in the German dictionary's order.
class TestListOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchListsInTheLocalesOrder();
};

void TestListOrder::searchListsInTheLocalesOrder()
{
    std::vector<NoteRow> rows;
    for (const char* subject : {"Zucker", "Öl", "Ofen", "Äpfel", "Apfel", "Lage", "Löwe", "Luft", "Mull", "Bahn"})
        rows.push_back(Note("2026-12-22", subject, "k", "n", "r"));
    TestServer::Get().ResetRows(rows);

    DialogDriver driver;
    driver.LogIn();
    driver.Type(IDC_SEARCHTEXT, "l");
    driver.Click(IDC_SEARCH);

    QCOMPARE(driver.TakeBoxes(), Boxes{});
    // Umlauts with their base letters, not after z.
    QCOMPARE(driver.ListEntries(), (Entries{"Apfel", "Äpfel", "Lage", "Löwe", "Luft", "Mull", "Öl"}));
}

QTEST_MAIN(TestListOrder)
#include "test_list_order.moc"
