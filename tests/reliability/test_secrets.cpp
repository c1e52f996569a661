/*
 * Drives the dialog through logins, edits and a logout, then looks for the password in the
 * server's general log, in Qt's messages and in the message boxes. Qt Test runs initTestCase
 * first, and the account it makes is the one both tests log in with. RecordMessage gathers Qt's
 * messages in g_messages while the dialog lives, to be searched at the end. The second test reads
 * the raw memory of the dialog's password object after a logout.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr const char* kLogin = "kivrano_secret";
// Short enough to live inside the text object itself, so the test can look
// at the very bytes Logout must overwrite.
constexpr const char* kPassword = "Zebra'9\\x";

std::vector<std::string> g_messages;

void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.push_back(message.toStdString());
}

} // namespace

class TestSecrets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void passwordReachesNoLogOrStatement();
    void logoutOverwritesThePassword();
};

void TestSecrets::initTestCase()
{
    TestServer& server = TestServer::Get();
    // SQL wants the quote and the backslash doubled, and C++ doubles each backslash again, so the
    // server stores the same nine characters as kPassword.
    server.Execute(std::string("CREATE USER IF NOT EXISTS ") + kLogin + "@localhost IDENTIFIED BY 'Zebra''9\\\\x'");
    server.Execute(std::string("GRANT SELECT, INSERT, UPDATE, DELETE ON MyData.kivrano_info TO ") + kLogin
                   + "@localhost");
    server.ResetRows({Note("1", "first", "k", "n", "r")});
}

void TestSecrets::passwordReachesNoLogOrStatement()
{
    TestServer& server = TestServer::Get();
    // Outside the server's folder, which must hold nothing but the server.
    QTemporaryDir logDir;
    QVERIFY(logDir.isValid());
    const QString log = logDir.filePath("general.log");
    // The log's target and path are set before it is switched on, so its first entry already goes
    // to the test's own file.
    server.Execute("SET GLOBAL log_output = 'FILE'");
    server.Execute("SET GLOBAL general_log_file = '" + log.toStdString() + "'");
    server.Execute("SET GLOBAL general_log = ON");
    qInstallMessageHandler(RecordMessage);
    {
        // The inner block destroys the dialog while RecordMessage is still installed, so messages
        // from closing it are searched too.
        DialogDriver driver;
        driver.Type(IDC_LOGINID, kLogin);
        driver.Type(IDC_PASSWORD, kPassword);
        driver.Click(IDC_LOGIN);
        driver.TypeNote(Note("1", "second", "k", "n", "r"));
        driver.Click(IDC_SAVE);
        driver.DoubleClick("second");
        driver.Click(IDC_SAVE);
        driver.Type(IDC_SEARCHTEXT, "s");
        driver.Click(IDC_SEARCH);
        driver.Select("second");
        driver.Click(IDC_DELETE);
        for (const RecordedBox& box : driver.TakeBoxes())
            QVERIFY(box.text.find(kPassword) == std::string::npos);
        // A refused login's message does not echo the password either.
        driver.Click(IDC_LOGOUT);
        driver.Type(IDC_LOGINID, kLogin);
        driver.Type(IDC_PASSWORD, std::string(kPassword) + "wrong");
        driver.Click(IDC_LOGIN);
        const std::vector<RecordedBox> refused = driver.TakeBoxes();
        QCOMPARE(refused.size(), 1u);
        QVERIFY(refused[0].text.find("Zebra") == std::string::npos);
    }
    qInstallMessageHandler(nullptr);
    server.Execute("SET GLOBAL general_log = OFF");

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray logged = file.readAll();
    // The log saw the commands, so it would have seen the password too.
    QVERIFY(logged.contains("DELETE FROM kivrano_info WHERE Subject='second'"));
    QVERIFY(logged.contains(kLogin));
    // Only the leading letters are searched for: they need no escaping in SQL, so a password
    // logged with its quote or backslash rewritten is found as well.
    QVERIFY(!logged.contains("Zebra"));
    for (const std::string& message : g_messages)
        QVERIFY2(message.find("Zebra") == std::string::npos, message.c_str());
}

void TestSecrets::logoutOverwritesThePassword()
{
    DialogDriver driver;
    driver.Type(IDC_LOGINID, kLogin);
    driver.Type(IDC_PASSWORD, kPassword);
    driver.Click(IDC_LOGIN);
    QVERIFY(driver.TakeBoxes().empty());
    // A reference, not a copy: after the logout it still names the dialog's own object.
    const CString& password = driver.Dialog().m_strPassword;
    QCOMPARE(password.str(), std::string(kPassword));
    // A buffer inside the object cannot be larger than the object, so this guards the assumption
    // that the bytes read below are those that held the text.
    QVERIFY(password.str().capacity() < sizeof(CString));

    driver.Click(IDC_LOGOUT);

    QVERIFY(password.IsEmpty());
    // The explicit size makes the array take the whole object; a zero byte does not end the search
    // early.
    const QByteArray object(reinterpret_cast<const char*>(&password), sizeof(CString));
    QVERIFY(!object.contains("Zebra"));
    QCOMPARE(driver.Text(IDC_PASSWORD), std::string());
}

QTEST_MAIN(TestSecrets)
#include "test_secrets.moc"
