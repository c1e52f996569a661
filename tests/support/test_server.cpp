/*
 * Prepares and inspects the database behind the tests over administrator connections, apart from
 * the login that the program under test uses. The first Get creates that login and a template of
 * the table, from which ResetRows rebuilds the table for a test. The readers then fetch rows,
 * counters and connection counts, each over a connection of its own, and database failures come
 * out as mysqlpp exceptions. Waiting for a server state goes through PollUntil. Stopping and
 * starting the server is left to a shell script.
 */
#include "test_server.h"

#include "commands/client_library_option.h"

#include <mysql++/mysql++.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace {

std::string AdminUser()
{
    // The name of the effective user, or "root" if that user has no passwd entry. AdminConnection
    // logs in under it with an empty password.
    const passwd* entry = getpwuid(geteuid());
    return entry ? entry->pw_name : "root";
}

// A fresh administrator connection per call keeps the helper working across
// server stops and restarts.
struct AdminConnection : mysqlpp::Connection {
    // The true asks for exceptions, so a failed connect or query throws instead of returning a
    // failure that each caller would have to check.
    AdminConnection() : mysqlpp::Connection(true)
    {
        // Options must be set before connect, which is when they take effect.
        set_option(new mysqlpp::SetCharsetNameOption("utf8mb4"));
        // The client library reads MYSQL_UNIX_PORT once, and a test that moves
        // between cluster nodes changes it on the way.
        const char* socket = std::getenv("MYSQL_UNIX_PORT");
        // An unset or empty variable leaves the choice of socket to the client library.
        if (socket && *socket)
            set_option(new ClientLibraryOption<std::string>(MARIADB_OPT_UNIXSOCKET, socket));
        connect("MyData", "localhost", AdminUser().c_str(), "");
    }
};

void AddValue(mysqlpp::Query& query, const std::optional<std::string>& value)
{
    // NULL goes in without quotes; an empty string becomes '' and stays distinct from it.
    if (value)
        query << mysqlpp::quote << *value;
    else
        query << "NULL";
}

// Polls until condition holds, for at most patience; whether it held.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    // The condition is checked before the deadline, so it runs at least once even without
    // patience. With 20 ms there are at most two checks, one at the start and one after the sleep.
    // A slow condition can overrun the deadline, as it is not interrupted.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::optional<std::string> Field(const mysqlpp::Row& row, const char* name)
{
    const mysqlpp::String& value = row[name];
    if (value.is_null())
        return std::nullopt;
    // Built from pointer and length, so that zero bytes inside a value do not end it.
    return std::string(value.data(), value.length());
}

} // namespace

NoteRow Note(std::string date, std::string subject, std::string keywords, std::string notes,
             std::string remarks)
{
    return {std::move(date), std::move(subject), std::move(keywords), std::move(notes), std::move(remarks)};
}

std::string StoredForm(std::string text)
{
    // Swaps byte for byte, so the length stays: it's C:\x becomes it^s C:`x. Both are ASCII bytes,
    // which never occur inside a longer UTF-8 character.
    std::replace(text.begin(), text.end(), '\'', '^');
    std::replace(text.begin(), text.end(), '\\', '`');
    return text;
}

char* toString(const NoteRow& row)
{
    QByteArray text = "(";
    for (const std::optional<std::string>* field :
         {&row.date, &row.subject, &row.keywords, &row.notes, &row.remarks}) {
        if (text.size() > 1)
            text += ", ";
        // NULL is printed without quotes, to tell it from the text "NULL" in a failure message.
        text += *field ? "\"" + QByteArray::fromStdString(field->value()) + "\"" : QByteArray("NULL");
    }
    text += ")";
    return qstrdup(text.constData());
}

char* toString(const std::vector<NoteRow>& rows)
{
    QByteArray text = "[";
    for (const NoteRow& row : rows) {
        char* one = toString(row);
        text += QByteArray("\n  ") + one;
        // The row's text came from qstrdup and is owned here once it has been copied.
        delete[] one;
    }
    text += " ]";
    return qstrdup(text.constData());
}

TestServer& TestServer::Get()
{
    // Built on first use, also when several threads ask at once. If the constructor throws, as
    // without a server, the next call tries again.
    static TestServer server;
    return server;
}

TestServer::TestServer()
{
    CreateLogin();
    // The table as schema.sql made it, kept to start each test from.
    Execute("CREATE TABLE IF NOT EXISTS kivrano_info_template LIKE kivrano_info");
}

void TestServer::CreateLogin()
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    query << "CREATE USER IF NOT EXISTS " << mysqlpp::quote << kLoginId << "@localhost IDENTIFIED BY "
          << mysqlpp::quote << kPassword;
    query.exec();
    // The login gets row rights on this one table only. Table rights are kept by name, so they
    // outlast the dropping and rebuilding in ResetRows.
    query << "GRANT SELECT, INSERT, UPDATE, DELETE ON MyData.kivrano_info TO " << mysqlpp::quote << kLoginId
          << "@localhost";
    query.exec();
}

void TestServer::Execute(const std::string& statement)
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    query << statement;
    query.exec();
}

std::string TestServer::QueryValue(const std::string& statement)
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    query << statement;
    const mysqlpp::StoreQueryResult result = query.store();
    // Only the first column of the first row counts; no row at all gives an empty string.
    if (result.num_rows() == 0)
        return {};
    return std::string(result[0][0].data(), result[0][0].length());
}

long long TestServer::WriteStatements()
{
    // The counters run from the server's start, so a test compares two readings. ResetRows drops,
    // creates and inserts, which counts as well: take the first reading after it.
    return std::stoll(QueryValue(
        "SELECT SUM(VARIABLE_VALUE) FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN "
        "('COM_INSERT','COM_UPDATE','COM_DELETE','COM_INSERT_SELECT','COM_UPDATE_MULTI','COM_DELETE_MULTI',"
        "'COM_REPLACE','COM_REPLACE_SELECT','COM_TRUNCATE','COM_DROP_TABLE','COM_ALTER_TABLE','COM_CREATE_TABLE',"
        "'COM_DROP_DB','COM_RENAME_TABLE','COM_GRANT','COM_REVOKE','COM_CREATE_USER','COM_DROP_USER','COM_LOAD')"));
}

int TestServer::ServerPid()
{
    QFile pidFile(KIVRANO_TEST_SERVER_DIR "/mysqld.pid");
    if (!pidFile.open(QIODevice::ReadOnly))
        return -1;
    // The trim removes the line end; content that is no number gives 0, while a file that cannot
    // be opened gives -1.
    return pidFile.readAll().trimmed().toInt();
}

void TestServer::ResetRows(const std::vector<NoteRow>& rows)
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    // Some tests take a column away or drop the table; start from the real one.
    query << "DROP TABLE IF EXISTS kivrano_info";
    query.exec();
    // LIKE copies columns and indexes but no rows, so the table starts out empty. The template
    // must exist, which the constructor sees to.
    query << "CREATE TABLE kivrano_info LIKE kivrano_info_template";
    query.exec();
    for (const NoteRow& row : rows) {
        query << "INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES(";
        // The date stands outside the loop so that each later field can bring its own comma.
        AddValue(query, row.date);
        for (const std::optional<std::string>* field : {&row.subject, &row.keywords, &row.notes, &row.remarks}) {
            query << ",";
            AddValue(query, *field);
        }
        query << ")";
        query.exec();
    }
}

void TestServer::AddGeneratedNotes(int count, const std::string& prefix)
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    // A single statement lets the server make all the rows from MariaDB's sequence tables. Prefix
    // "n" and count 12 give n0000001 to n0000012; the padding makes text order match number order,
    // up to seven digits.
    query << "INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) SELECT '2026-12-22', "
          << "CONCAT(" << mysqlpp::quote << prefix << ", LPAD(seq, 7, '0')), 'k', 'n', 'r' FROM seq_1_to_"
          << count;
    query.exec();
}

std::vector<NoteRow> TestServer::Rows()
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    query << "SELECT * FROM kivrano_info";
    std::vector<NoteRow> rows;
    for (const mysqlpp::Row& row : query.store())
        rows.push_back({Field(row, "DateTaken"), Field(row, "Subject"), Field(row, "Keywords"),
                        Field(row, "Notes"), Field(row, "Remarks")});
    // The query asks for no order, so rows are sorted here to make comparisons repeatable.
    // Expected rows must be in this order too: by subject, then date, with NULL before any text.
    std::sort(rows.begin(), rows.end(), [](const NoteRow& a, const NoteRow& b) {
        return std::tie(a.subject, a.date, a.keywords, a.notes, a.remarks)
            < std::tie(b.subject, b.date, b.keywords, b.notes, b.remarks);
    });
    return rows;
}

int TestServer::OpenConnections()
{
    AdminConnection admin;
    mysqlpp::Query query = admin.query();
    // Filtering by the test login leaves out the administrator connection that asks.
    query << "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = " << mysqlpp::quote << kLoginId;
    return std::stoi(std::string(query.store()[0][0]));
}

int TestServer::ConnectionsLeftOpen(std::chrono::milliseconds patience)
{
    int open = 0;
    // The lambda stores each count in open, so the result is 0 as soon as none is left, or else
    // the last count seen.
    PollUntil([&] { return (open = OpenConnections()) == 0; }, patience);
    return open;
}

bool TestServer::AwaitLockWait()
{
    // Not INNODB_TRX: read more often than every 100 ms, it never refreshes.
    return PollUntil(
        [this] {
            // This counter covers the whole server, so a lock wait of any session ends the
            // polling.
            return QueryValue("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                              " WHERE VARIABLE_NAME = 'INNODB_ROW_LOCK_CURRENT_WAITS'")
                != "0";
        },
        std::chrono::seconds(10));
}

bool RunScript(const std::string& name, const std::vector<std::string>& arguments)
{
    QStringList command{QStringLiteral(KIVRANO_SOURCE_DIR "/scripts/") + QString::fromStdString(name)};
    for (const std::string& argument : arguments)
        command << QString::fromStdString(argument);
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start("bash", command);
    // A script that cannot start or takes over three minutes gives false. The exit status is
    // checked first because the exit code means nothing after a crash.
    return script.waitForFinished(180'000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

bool TestServer::RunSandbox(const char* command)
{
    // Acts on the server in this directory, whichever one MYSQL_UNIX_PORT names for the
    // connections.
    return RunScript("mariadb_sandbox.sh", {command, KIVRANO_TEST_SERVER_DIR});
}

bool TestServer::Stop()
{
    return RunSandbox("stop");
}

bool TestServer::Start()
{
    return RunSandbox("start");
}
