#include "commands/note_connection.h"

#include <mysql++/options.h>
#include <mysql++/query.h>

namespace {

// utf8mb4, not utf8: the latter is the three-byte set and refuses emoji.
constexpr const char* kCharacterSet = "utf8mb4";

// A strict session makes the server refuse a value it cannot store whole
// instead of cutting it and reporting success, whatever its global mode.
constexpr const char* kStrictSession =
    "SET SESSION sql_mode = CONCAT_WS(',', 'STRICT_ALL_TABLES', NULLIF(@@SESSION.sql_mode, ''))";

// A hung server ends in an error message instead of a frozen window.
constexpr int kConnectTimeoutSeconds = 10;

} // namespace

NoteConnection::NoteConnection(const CString& loginId, const CString& password)
{
    m_connection.set_option(new mysqlpp::SetCharsetNameOption(kCharacterSet));
    m_connection.set_option(new mysqlpp::InitCommandOption(kStrictSession));
    // An update must tell a row it matched unchanged from no row at all.
    m_connection.set_option(new mysqlpp::FoundRowsOption(true));
    m_connection.set_option(new mysqlpp::ConnectTimeoutOption(kConnectTimeoutSeconds));
    m_connection.connect("MyData", "localhost", loginId.GetString(), password.GetString());
}

mysqlpp::StoreQueryResult NoteConnection::Store(const std::string& statement)
{
    mysqlpp::Query query = m_connection.query();
    query << statement;
    mysqlpp::StoreQueryResult result = query.store();
    m_matchedRows = query.affected_rows();
    return result;
}
