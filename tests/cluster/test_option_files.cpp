/*
 * Logs in to node 1 of a cluster with connection settings taken from a ~/.my.cnf written for each
 * data row, and checks that the notes are listed or that one connection error comes up.
 * initTestCase prepares the note and a second account over the node's socket, then clears
 * MYSQL_UNIX_PORT so that the option file decides where the login goes. The data function builds
 * the file texts from the cluster folder, the node's port and a freshly made authority. The test
 * function writes each text to a HOME of its own before it creates the dialog.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace {

const QString kClusterDir = KIVRANO_CLUSTER_DIR;

// The text is trimmed because it goes into the middle of option lines, where a trailing newline
// would add a blank one. A file that cannot be opened gives an empty string.
QString NodePort()
{
    QFile file(kClusterDir + "/node1/port");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

// A certificate authority that signed nothing the cluster shows.
QString StrangerCa(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("stranger-ca.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-days", "1", "-subj", "/CN=stranger", "-keyout", dir.filePath("stranger-key.pem"),
                              "-out", path});
    // The path goes into an option file, so the certificate has to be on disk before this returns.
    openssl.waitForFinished();
    return path;
}

} // namespace

class TestOptionFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void serverFromTheUsersFile_data();
    void serverFromTheUsersFile();

private:
    // Holds one HOME folder per data row, and the stranger's certificate and key.
    QTemporaryDir m_home;
};

void TestOptionFiles::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The administrator reaches node 1 on its socket; the program only
    // through ~/.my.cnf.
    qputenv("MYSQL_UNIX_PORT", (kClusterDir + "/node1/mysqld.sock").toUtf8());
    TestServer& server = TestServer::Get();
    server.ResetRows({Note("1", "on node 1", "k", "n", "r")});
    // Over TCP the login comes from 127.0.0.1, not from "localhost".
    const std::string hash = server.QueryValue(
        "SELECT authentication_string FROM mysql.user WHERE User = 'kivrano_tester' AND Host = 'localhost'");
    server.Execute("CREATE USER IF NOT EXISTS kivrano_tester@'127.0.0.1' IDENTIFIED BY PASSWORD '" + hash + "'");
    server.Execute("GRANT SELECT, INSERT, UPDATE, DELETE ON MyData.kivrano_info TO kivrano_tester@'127.0.0.1'");
    // Left set, the variable could lead the program to node 1 by itself, and a row could pass
    // without its file being read.
    qunsetenv("MYSQL_UNIX_PORT");
}

void TestOptionFiles::cleanupTestCase()
{
    qputenv("MYSQL_UNIX_PORT", (kClusterDir + "/node1/mysqld.sock").toUtf8());
    TestServer::Get().Execute("DROP USER IF EXISTS kivrano_tester@'127.0.0.1'");
}

void TestOptionFiles::serverFromTheUsersFile_data()
{
    const QString socket = kClusterDir + "/node1/mysqld.sock";
    const QString tcp = "host=127.0.0.1\nport=" + NodePort() + "\n";
    QTest::addColumn<QString>("myCnf");
    // Empty when the login lists the notes.
    QTest::addColumn<QString>("error");
    QTest::newRow("socket") << "[client]\nsocket=" + socket + "\n" << "";
    // Both groups name a socket. The error has to quote the path from [kivrano], which shows that
    // this group was read and won over [client].
    QTest::newRow("own group read") << "[client]\nsocket=" + socket + "\n[kivrano]\nsocket=/nowhere/k.sock\n"
                                    << "/nowhere/k.sock";
    // A socket that answers nothing shows the TCP host was used.
    QTest::newRow("tcp host") << "[client]\nsocket=/nowhere/k.sock\n" + tcp << "";
    QTest::newRow("tls with its authority") << "[client]\n" + tcp + "ssl-ca=" + kClusterDir + "/tls/ca.pem\n"
                                            << "";
    // Only the authority differs from the row before, so a failure here comes from checking the
    // certificate and not from reaching the server.
    QTest::newRow("tls with a stranger's authority") << "[client]\n" + tcp + "ssl-ca=" + StrangerCa(m_home) + "\n"
                                                     << "could not be verified";
    QTest::newRow("tls with the system's authorities") << "[kivrano]\n" + tcp + "ssl\n" << "could not be verified";
}

void TestOptionFiles::serverFromTheUsersFile()
{
    QFETCH(QString, myCnf);
    QFETCH(QString, error);
    // The program reads a HOME's files once; each case gets a HOME of its own.
    const QString home = m_home.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    QFile file(home + "/.my.cnf");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(myCnf.toUtf8());
    // Closing writes out what QFile still buffers; the login below reads the file by its path.
    file.close();

    DialogDriver driver;
    driver.SetObserveConnections(false);
    driver.Type(IDC_LOGINID, TestServer::kLoginId);
    driver.Type(IDC_PASSWORD, TestServer::kPassword);
    driver.Click(IDC_LOGIN);

    const Boxes boxes = driver.TakeBoxes();
    if (error.isEmpty()) {
        QCOMPARE(boxes, Boxes{});
        QCOMPARE(driver.ListEntries(), std::vector<std::string>{"on node 1"});
    } else {
        VerifyOneError(boxes, "Unable to connect to MySQL Server", error.toUtf8().constData());
    }
}

QTEST_MAIN(TestOptionFiles)
#include "test_option_files.moc"
