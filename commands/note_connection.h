#pragma once

#include "commands/whole_result.h"
#include "platform/cstring.h"

#include <mysql++/connection.h>
#include <mysql++/result.h>

#include <string>

// utf8mb4, not utf8: the latter is the three-byte set and refuses emoji.
inline constexpr const char* kNoteCharacterSet = "utf8mb4";

// A strict session makes the server refuse a value it cannot store whole
// instead of cutting it and reporting success, whatever its global mode.
inline constexpr const char* kStrictSessionStatement =
    "SET SESSION sql_mode = CONCAT_WS(',', 'STRICT_ALL_TABLES', NULLIF(@@SESSION.sql_mode, ''))";

// A hung server ends in an error message instead of a frozen window.
inline constexpr int kConnectTimeoutSeconds = 10;

// One command's connection to the notes table: database MyData on the
// server the client option files name (the local one when they name none),
// with the login id and password as typed, errors as exceptions. Destroying
// it closes it.
class NoteConnection {
public:
    NoteConnection(const CString& loginId, const CString& password);
    NoteConnection(const NoteConnection&) = delete;
    NoteConnection& operator=(const NoteConnection&) = delete;

    // Streams the statement into a new query and runs it with store.
    mysqlpp::StoreQueryResult Store(const std::string& statement);

    // Runs the statement with the client library's own store, which
    // fetches the whole result as Store does, and leaves the rows as it
    // fetched them, for a listing of many. Fails as Store does; a statement with no result set
    // fails too, so a result lost on the way is never an empty list.
    WholeResult StoreWhole(const std::string& statement);

    // Rows the last statement matched, whether or not it changed them.
    unsigned long long MatchedRows() const { return m_matchedRows; }

private:
    mysqlpp::Connection m_connection{true};
    unsigned long long m_matchedRows = 0;
};
