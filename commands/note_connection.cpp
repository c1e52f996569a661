#include "commands/note_connection.h"

#include <mysql++/options.h>
#include <mysql++/query.h>

NoteConnection::NoteConnection(const CString& loginId, const CString& password)
{
    m_connection.set_option(new mysqlpp::SetCharsetNameOption(kNoteCharacterSet));
    m_connection.set_option(new mysqlpp::InitCommandOption(kStrictSessionStatement));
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
