/*
 * Opens the connection of one command and runs its statements. The constructor sets the fixed
 * options, then those from the option files, and connects last, because they must be in place
 * before the connection is made. Store and StoreWhole both throw on failure and otherwise leave
 * their row count for MatchedRows.
 */
#include "commands/note_connection.h"

#include "commands/client_library_option.h"
#include "commands/server_options.h"

#include <mysql++/exceptions.h>
#include <mysql++/options.h>
#include <mysql++/query.h>

#include <errmsg.h>

#include <string>

namespace {

// The client library takes a null pointer, not an empty string, as a TLS value that was not given.
// The pointer is good only while the text lives unchanged.
const char* OrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// An empty string or port 0 means not given and leaves the library's default alone. The connection
// takes ownership of every option made with new.
void SetServerOptions(mysqlpp::Connection& connection, const ServerOptions& server)
{
    if (!server.host.empty())
        connection.set_option(new ClientLibraryOption<std::string>(MARIADB_OPT_HOST, server.host));
    if (!server.socket.empty())
        connection.set_option(new ClientLibraryOption<std::string>(MARIADB_OPT_UNIXSOCKET, server.socket));
    if (server.port != 0)
        connection.set_option(new ClientLibraryOption<unsigned int>(MARIADB_OPT_PORT, server.port));
    if (server.tcp)
        connection.set_option(new mysqlpp::ProtocolOption(MYSQL_PROTOCOL_TCP));
    // Without TLS, the keys, revocation lists and version below go unused even when they are
    // filled in.
    if (!server.tls)
        return;
    connection.set_option(new mysqlpp::SslOption(OrNull(server.sslKey), OrNull(server.sslCert), OrNull(server.sslCa),
                                                 OrNull(server.sslCaPath), OrNull(server.sslCipher)));
    // A server that offers no TLS is refused, not talked to in the clear.
    connection.set_option(new ClientLibraryOption<my_bool>(MYSQL_OPT_SSL_ENFORCE, 1));
    connection.set_option(new ClientLibraryOption<my_bool>(MYSQL_OPT_SSL_VERIFY_SERVER_CERT, server.verifyServer));
    if (!server.sslCrl.empty())
        connection.set_option(new ClientLibraryOption<std::string>(MYSQL_OPT_SSL_CRL, server.sslCrl));
    if (!server.sslCrlPath.empty())
        connection.set_option(new ClientLibraryOption<std::string>(MYSQL_OPT_SSL_CRLPATH, server.sslCrlPath));
    if (!server.tlsVersion.empty())
        connection.set_option(new ClientLibraryOption<std::string>(MARIADB_OPT_TLS_VERSION, server.tlsVersion));
}

} // namespace

NoteConnection::NoteConnection(const CString& loginId, const CString& password)
{
    m_connection.set_option(new mysqlpp::SetCharsetNameOption(kNoteCharacterSet));
    m_connection.set_option(new mysqlpp::InitCommandOption(kStrictSessionStatement));
    // An update must tell a row it matched unchanged from no row at all.
    m_connection.set_option(new mysqlpp::FoundRowsOption(true));
    m_connection.set_option(new mysqlpp::ConnectTimeoutOption(kConnectTimeoutSeconds));
    // RunGuardedBlock catches only the database library's exceptions, so an option file error has
    // to leave here as one of them to reach a message box.
    try {
        SetServerOptions(m_connection, ReadServerOptions());
    } catch (const OptionFileError& error) {
        // The client programs refuse such a file too; the command says why.
        throw mysqlpp::ConnectionFailed(error.what());
    }
    try {
        // No server argument: the options above say where it is.
        m_connection.connect("MyData", nullptr, loginId.GetString(), password.GetString());
    } catch (const mysqlpp::ConnectionFailed& error) {
        // Any other failure, such as a wrong password, goes on unchanged with its own message and
        // number.
        if (error.errnum() != CR_SSL_CONNECTION_ERROR)
            throw;
        const std::string explained = std::string("No TLS connection to the server could be made, or its identity "
                                                  "could not be verified, so Kivrano did not log in.\n")
            + error.what();
        throw mysqlpp::ConnectionFailed(explained.c_str(), error.errnum());
    }
}

mysqlpp::StoreQueryResult NoteConnection::Store(const std::string& statement)
{
    mysqlpp::Query query = m_connection.query();
    query << statement;
    mysqlpp::StoreQueryResult result = query.store();
    // Read right after the store, while the count still belongs to this statement. A DELETE that
    // found nothing gives 0, which OnDelete relies on.
    m_matchedRows = query.affected_rows();
    return result;
}

WholeResult NoteConnection::StoreWhole(const std::string& statement)
{
    mysqlpp::DBDriver& driver = *m_connection.driver();
    WholeResult result;
    // A refused statement and one without a result set both leave result empty, so the single test
    // below covers both.
    if (driver.execute(statement.data(), statement.size()))
        result.reset(driver.store_result());
    if (!result)
        throw mysqlpp::BadQuery(driver.error(), driver.errnum());
    m_matchedRows = driver.affected_rows();
    return result;
}
