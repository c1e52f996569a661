/*
 * Checks how option files are read and how their values become connection settings, partly against
 * the installed MariaDB programs instead of fixed answers. Files written to a temporary folder go
 * through ReadOptionArguments or ReadOptionFiles, and the results are held against
 * my_print_defaults, the mariadb client or a table. The remaining tests hand values straight to
 * ServerOptionsFrom, for its TLS rule and the two environment variables, or host names to
 * IsThisMachine. Both MariaDB programs must be found on the path, or the tests that start them
 * fail.
 */
#include "commands/option_files.h"
#include "commands/server_options.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Makes the type known to Qt's meta-type system, through which addColumn and QFETCH store and
// fetch table cells.
Q_DECLARE_METATYPE(OptionValues)

namespace {

// The file is flushed and closed when this returns, so another process can read it whole. A failed
// QVERIFY leaves only this helper: the test is marked failed, but its caller goes on.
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
    void syntaxAsTheClientPrograms_data();
    void syntaxAsTheClientPrograms();
    void refusedWhereTheClientStops_data();
    void refusedWhereTheClientStops();
    void optionValues_data();
    void optionValues();
    void laterFilesAndIncludesWin();
    void rule_data();
    void rule();
    void environmentWinsOverFiles();
    void loopbackNames_data();
    void loopbackNames();
};

// Qt Test calls this before each test function and each data row. ServerOptionsFrom lets these
// variables win over file values, so one set in the shell, or left by environmentWinsOverFiles,
// would change later results.
void TestServerOptions::init()
{
    qunsetenv("MYSQL_UNIX_PORT");
    qunsetenv("MYSQL_TCP_PORT");
}

void TestServerOptions::syntaxAsTheClientPrograms_data()
{
    // There is no column for the expected result, since my_print_defaults supplies it when the row
    // runs.
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("a comment after a value")
        << QByteArray("[client]\nsocket = /path/db.sock   # comment\nhost = 127.0.0.1  # this machine\n");
    QTest::newRow("a # with no space before it") << QByteArray("[client]\nsocket=/a#b\n");
    QTest::newRow("quotes, then a comment")
        << QByteArray("[client]\nssl-ca = \"/a b/ca.pem\" # c\nssl-key='/k.pem'   # mine\nhost=\"x#y\"\n");
    QTest::newRow("quotes that do not pair")
        << QByteArray("[client]\nhost = \"a\" \"b\"\nsocket='unterminated\nport=\"1'\nssl-cert='\n");
    // With the C++ escaping taken off, the file holds /x\sy.sock, "a\"b # c", a\qb\\c and a host
    // ending in a single backslash.
    QTest::newRow("escapes")
        << QByteArray("[client]\nsocket=/x\\sy.sock\nssl-ca=\"a\\\"b # c\"\nssl-key=a\\qb\\\\c\nhost=end\\\n");
    // Unlike #, a semicolon starts a comment only at the beginning of a line, so the port's value
    // keeps everything after the 5.
    QTest::newRow("a semicolon inside a value") << QByteArray("[client]\nport = 5 ; not a comment\n  ; comment\n");
    QTest::newRow("groups by name, any case, spaces inside kept")
        << QByteArray("[CLIENT]\nport=1\n[ kivrano ]\nport=2\n[mysqld]\nport=3\n[kivrano]  \nhost=h\n");
    QTest::newRow("bare options and prefixes")
        << QByteArray("[kivrano]\nssl_verify_server_cert\nloose-ssl-ca=/ca\nskip-ssl\nport=\n");
    QTest::newRow("CR LF lines") << QByteArray("[client]\r\nport=7\r\nhost = h  \r\n");
    QTest::newRow("an unknown directive") << QByteArray("[client]\n!foo bar\nport=8\n");
    // @DIR@ stands for the temporary folder, whose path is known only once the test runs.
    QTest::newRow("includes, read in any group")
        << QByteArray("[mysqld]\n!include @DIR@/one.cnf\n!includedir @DIR@/conf.d\n[client]\nport=9\n");
    QTest::newRow("an include of a missing file") << QByteArray("[client]\n!include @DIR@/none.cnf\nport=4\n");
    // Where the client programs stop, the program says why.
    QTest::newRow("an option before any group") << QByteArray("port=1\n[client]\nport=3\n");
    QTest::newRow("a group with no ]") << QByteArray("[client\nport=3\n");
    QTest::newRow("an include naming nothing") << QByteArray("[client]\n!include   \nport=4\n");
    QTest::newRow("an includedir of a missing folder") << QByteArray("[client]\n!includedir @DIR@/none\n");
}

// The same files through my_print_defaults, which reads them as the
// mariadb client does.
void TestServerOptions::syntaxAsTheClientPrograms()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("conf.d"));
    Write(dir.filePath("one.cnf"), "[client]\nhost = one  # from one\n[other]\nport=99\n");
    // b.cnf is created before a.cnf and both set socket, so reading the folder in another order
    // than my_print_defaults does gives a different list.
    Write(dir.filePath("conf.d/b.cnf"), "[kivrano]\nsocket=/b.sock\n");
    Write(dir.filePath("conf.d/a.cnf"), "[kivrano]\nsocket=/a.sock\nssl-cipher=\"x y\"\n");
    Write(dir.filePath("conf.d/ignored.txt"), "[client]\nport=98\n");
    const QString path = dir.filePath("my.cnf");
    // Filled in before writing, since include lines need the real path of this run's folder.
    Write(path, file.replace("@DIR@", dir.path().toUtf8()));
    // The same groups go to both readers, so a difference can only come from how the file is read.
    const std::vector<std::string> groups = {"client", "client-server", "client-mariadb", "kivrano"};

    QProcess oracle;
    // Keeps the program to this one file, so the machine's own option files cannot add to its
    // output. The client programs accept this option only in first place.
    QStringList arguments = {"--defaults-file=" + path};
    for (const std::string& group : groups)
        arguments << QString::fromStdString(group);
    oracle.start("my_print_defaults", arguments);
    // Also false when the program could not be started, so a machine without it fails here and
    // does not compare against an empty list.
    QVERIFY(oracle.waitForFinished());
    std::vector<std::string> printed;
    // One argument is printed per line; the newline after the last leaves an empty piece, which is
    // skipped.
    for (const QByteArray& line : oracle.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            printed.push_back(line.toStdString());

    // The exit status decides which behaviour is wanted: a file the program stops at must throw,
    // and any other must give the same arguments in the same order.
    if (oracle.exitCode() != 0)
        QVERIFY_THROWS_EXCEPTION(OptionFileError, ReadOptionArguments({path.toStdString()}, groups));
    else
        QCOMPARE(ReadOptionArguments({path.toStdString()}, groups), printed);
}

void TestServerOptions::refusedWhereTheClientStops_data()
{
    // my_print_defaults prints these files; the mariadb client refuses
    // them. The line it stops at, or 0 for a file it takes.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::newRow("a socket with no value") << QByteArray("[client]\nsocket\n") << 2;
    QTest::newRow("a host with no value, then a comment") << QByteArray("[client]\nport=1\nhost   # ours\n") << 3;
    QTest::newRow("a port with no value") << QByteArray("[client]\nport\n") << 2;
    QTest::newRow("an ssl- path with no value, loose-") << QByteArray("[client]\nloose-ssl_ca\n") << 2;
    QTest::newRow("a value with no option name") << QByteArray("[client]\nport=1\n= /tmp/x\n") << 3;
    QTest::newRow("= alone") << QByteArray("[client]\n  =\n") << 2;
    // An equals sign with nothing after it gives an empty value, which is accepted; socket with no
    // equals sign is not. A bare ssl needs no value.
    QTest::newRow("empty values and a bare flag") << QByteArray("[client]\nsocket=\nhost =\nssl\n") << 0;
    // The same faults as above, but in a group that is passed over, so they stop neither program.
    QTest::newRow("a group neither reads") << QByteArray("[mysqld]\nsocket\n= /tmp/x\n[client]\nport=1\n") << 0;
}

void TestServerOptions::refusedWhereTheClientStops()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath("my.cnf");
    Write(path, file);

    // A file the client takes gets as far as connecting to a socket that is
    // not there (exit status 1); its option parser stops with one above 1.
    QProcess oracle;
    // The socket on the command line wins over one in the file, so the client cannot reach a
    // server that happens to be running.
    oracle.start("mariadb", {"--defaults-file=" + path, "--socket=" + dir.filePath("none.sock"), "-e", ""});
    QVERIFY(oracle.waitForFinished());
    QVERIFY2(oracle.exitCode() != 0, oracle.readAllStandardError().constData());
    // Checks the table against the real client first, so a wrong expectation fails here before the
    // program's own reader is tried.
    QCOMPARE(oracle.exitCode() > 1, line != 0);

    // Stays empty when nothing is thrown, which is how an accepted file is told apart below.
    std::string refusal;
    try {
        ReadOptionFiles({path.toStdString()}, "kivrano");
    } catch (const OptionFileError& error) {
        refusal = error.what();
    }
    if (line == 0) {
        QCOMPARE(refusal, std::string());
        return;
    }
    QVERIFY2(refusal.find(path.toStdString()) != std::string::npos, refusal.c_str());
    QVERIFY2(refusal.find("at line " + std::to_string(line) + ".") != std::string::npos, refusal.c_str());
}

void TestServerOptions::optionValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<OptionValues>("expected");

    // [mysql] comes last and sets host too, so reading it by mistake would give other in place of
    // db.example.
    QTest::newRow("own and client groups, not others")
        << QByteArray("[mysqld]\nport=1\n[client]\nport=2\n[kivrano]\nhost=db.example\n[mysql]\nhost=other\n")
        << OptionValues{{"port", "2"}, {"host", "db.example"}};
    QTest::newRow("client-server and client-mariadb")
        << QByteArray("[client-server]\nsocket = /run/x.sock\n[client-mariadb]\nport=7\n")
        << OptionValues{{"socket", "/run/x.sock"}, {"port", "7"}};
    // Names are brought to one spelling: underscores become dashes, loose- is dropped, and a flag
    // with no value counts as 1.
    QTest::newRow("underscores, loose-, bare flags")
        << QByteArray("[kivrano]\nssl_verify_server_cert\nloose-ssl-ca=/ca\n")
        << OptionValues{{"ssl-verify-server-cert", "1"}, {"ssl-ca", "/ca"}};
    QTest::newRow("skip- and disable- turn off")
        << QByteArray("[kivrano]\nskip-ssl\ndisable-ssl-verify-server-cert\n")
        << OptionValues{{"ssl", "0"}, {"ssl-verify-server-cert", "0"}};
}

void TestServerOptions::optionValues()
{
    QFETCH(QByteArray, file);
    QFETCH(OptionValues, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("my.cnf");
    Write(path, file);
    // Only the program's own group is named; the client groups are read without being asked for,
    // unlike with ReadOptionArguments.
    QCOMPARE(ReadOptionFiles({path.toStdString()}, "kivrano"), expected);
}

// Follows port through the files: 1 in system.cnf, 2 in a.cnf, then 3 in b.cnf, as the folder is
// read in name order at the point of its include line. home.cnf comes last and replaces the socket
// /s with /h. The absent file in the list and the missing include are passed over without an
// error.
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
    // The value set before the include must survive, and the call must return instead of reading
    // the file again without end.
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
    // Turning TLS off turns verification off with it, as there is no certificate left to check.
    QTest::newRow("elsewhere, TLS off in words") << OptionValues{{"host", "192.0.2.10"}, {"ssl", "0"}} << false
                                                 << false;
    QTest::newRow("elsewhere, verification on in words")
        << OptionValues{{"host", "192.0.2.10"}, {"ssl-verify-server-cert", "ON"}} << true << true;
    // Naming a CA is enough to turn TLS on, even for an address that would otherwise go without
    // it.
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

// The same file values are used twice, first with the variables cleared by init and then with them
// set, so only the environment can explain the change.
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
    // No host at all means the local socket, so it counts as this machine.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("127.1.2.3") << "127.1.2.3" << true;
    QTest::newRow("::1") << "::1" << true;
    // An IPv4 address written in IPv6 form has to be judged by the IPv4 address inside it.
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

// No application object is needed: the processes are awaited with blocking calls, not through an
// event loop.
QTEST_APPLESS_MAIN(TestServerOptions)
#include "test_server_options.moc"
