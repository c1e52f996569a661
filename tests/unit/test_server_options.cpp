#include "commands/option_files.h"
#include "commands/server_options.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(OptionValues)

namespace {

void Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestServerOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fileSyntax_data();
    void fileSyntax();
    void laterFilesAndIncludesWin();
    void rule_data();
    void rule();
    void environmentWinsOverFiles();
    void loopbackNames_data();
    void loopbackNames();
};

void TestServerOptions::init()
{
    qunsetenv("MYSQL_UNIX_PORT");
    qunsetenv("MYSQL_TCP_PORT");
}

void TestServerOptions::fileSyntax_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<OptionValues>("expected");

    QTest::newRow("own and client groups, not others")
        << QByteArray("[mysqld]\nport=1\n[client]\nport=2\n[kivrano]\nhost=db.example\n[mysql]\nhost=other\n")
        << OptionValues{{"port", "2"}, {"host", "db.example"}};
    QTest::newRow("client-server and client-mariadb")
        << QByteArray("[client-server]\nsocket = /run/x.sock\n[client-mariadb]\nport=7\n")
        << OptionValues{{"socket", "/run/x.sock"}, {"port", "7"}};
    QTest::newRow("comments and blank lines")
        << QByteArray("# a\n; b\n\n[client]\n  # c\nhost=h\n") << OptionValues{{"host", "h"}};
    QTest::newRow("spaces, quotes, escapes")
        << QByteArray("[kivrano]\n ssl-ca = \"/a b/ca.pem\" \nsocket='/x\\sy.sock'\n")
        << OptionValues{{"ssl-ca", "/a b/ca.pem"}, {"socket", "/x y.sock"}};
    QTest::newRow("underscores, loose-, bare flags")
        << QByteArray("[kivrano]\nssl_verify_server_cert\nloose-ssl-ca=/ca\n")
        << OptionValues{{"ssl-verify-server-cert", "1"}, {"ssl-ca", "/ca"}};
    QTest::newRow("skip- and disable- turn off")
        << QByteArray("[kivrano]\nskip-ssl\ndisable-ssl-verify-server-cert\n")
        << OptionValues{{"ssl", "0"}, {"ssl-verify-server-cert", "0"}};
    QTest::newRow("a group line with spaces") << QByteArray("[ kivrano ]\nport=9\n") << OptionValues{{"port", "9"}};
    QTest::newRow("lines before any group are ignored") << QByteArray("port=1\n") << OptionValues{};
}

void TestServerOptions::fileSyntax()
{
    QFETCH(QByteArray, file);
    QFETCH(OptionValues, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("my.cnf");
    Write(path, file);
    QCOMPARE(ReadOptionFiles({path.toStdString()}, "kivrano"), expected);
}

void TestServerOptions::laterFilesAndIncludesWin()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("conf.d"));
    Write(dir.filePath("conf.d/b.cnf"), "[client]\nport=3\n");
    Write(dir.filePath("conf.d/a.cnf"), "[client]\nport=2\nhost=a\n");
    Write(dir.filePath("conf.d/ignored.txt"), "[client]\nport=99\n");
    Write(dir.filePath("system.cnf"),
          "[client]\nport=1\nsocket=/s\n!includedir " + dir.filePath("conf.d").toUtf8() + "\n");
    Write(dir.filePath("home.cnf"), "[kivrano]\nsocket=/h\n!include " + dir.filePath("missing.cnf").toUtf8() + "\n");
    const OptionValues values = ReadOptionFiles(
        {dir.filePath("system.cnf").toStdString(), dir.filePath("absent.cnf").toStdString(),
         dir.filePath("home.cnf").toStdString()},
        "kivrano");
    QCOMPARE(values, (OptionValues{{"port", "3"}, {"host", "a"}, {"socket", "/h"}}));

    // A file that includes itself ends.
    Write(dir.filePath("loop.cnf"), "[client]\nport=5\n!include " + dir.filePath("loop.cnf").toUtf8() + "\n");
    QCOMPARE(ReadOptionFiles({dir.filePath("loop.cnf").toStdString()}, "kivrano"), (OptionValues{{"port", "5"}}));
}

void TestServerOptions::rule_data()
{
    QTest::addColumn<OptionValues>("values");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("verify");

    QTest::newRow("nothing said: local socket, no TLS") << OptionValues{} << false << false;
    QTest::newRow("localhost") << OptionValues{{"host", "localhost"}} << false << false;
    QTest::newRow("loopback address") << OptionValues{{"host", "127.0.0.1"}, {"port", "3307"}} << false << false;
    QTest::newRow("IPv6 loopback") << OptionValues{{"host", "::1"}} << false << false;
    QTest::newRow("elsewhere: verified TLS") << OptionValues{{"host", "192.0.2.10"}} << true << true;
    QTest::newRow("elsewhere, verification off in words")
        << OptionValues{{"host", "192.0.2.10"}, {"ssl-verify-server-cert", "0"}} << true << false;
    QTest::newRow("elsewhere, TLS off in words") << OptionValues{{"host", "192.0.2.10"}, {"ssl", "0"}} << false
                                                 << false;
    QTest::newRow("elsewhere, verification on in words")
        << OptionValues{{"host", "192.0.2.10"}, {"ssl-verify-server-cert", "ON"}} << true << true;
    QTest::newRow("local with a CA named: verified TLS")
        << OptionValues{{"host", "127.0.0.1"}, {"ssl-ca", "/ca.pem"}} << true << true;
    QTest::newRow("local with TLS asked") << OptionValues{{"ssl", "1"}} << true << true;
}

void TestServerOptions::rule()
{
    QFETCH(OptionValues, values);
    QFETCH(bool, tls);
    QFETCH(bool, verify);
    const ServerOptions options = ServerOptionsFrom(values);
    QCOMPARE(options.tls, tls);
    QCOMPARE(options.verifyServer, verify);
}

void TestServerOptions::environmentWinsOverFiles()
{
    const OptionValues files{{"socket", "/from/file.sock"}, {"port", "3307"}, {"protocol", "TCP"}};
    ServerOptions options = ServerOptionsFrom(files);
    QCOMPARE(options.socket, std::string("/from/file.sock"));
    QCOMPARE(options.port, 3307u);
    QVERIFY(options.tcp);
    qputenv("MYSQL_UNIX_PORT", "/from/env.sock");
    qputenv("MYSQL_TCP_PORT", "3308");
    options = ServerOptionsFrom(files);
    QCOMPARE(options.socket, std::string("/from/env.sock"));
    QCOMPARE(options.port, 3308u);
}

void TestServerOptions::loopbackNames_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("local");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("127.1.2.3") << "127.1.2.3" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("mapped loopback") << "::ffff:127.0.0.1" << true;
    QTest::newRow("documentation address") << "192.0.2.10" << false;
    QTest::newRow("IPv6 documentation address") << "2001:db8::1" << false;
    QTest::newRow("unresolvable name") << "no-such-host.invalid" << false;
    // Names are not looked up: what one answers can change between the
    // check and the connection.
    QTest::newRow("a name for loopback") << "ip6-localhost" << false;
}

void TestServerOptions::loopbackNames()
{
    QFETCH(QString, host);
    QFETCH(bool, local);
    QCOMPARE(IsThisMachine(host.toStdString()), local);
}

QTEST_APPLESS_MAIN(TestServerOptions)
#include "test_server_options.moc"
