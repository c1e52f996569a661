/*
 * Swaps prepared tables in and out of the one name kivrano_info, with m_current remembering which
 * is there.
 */
#include "table_shelf.h"

#include "test_server.h"

void TableShelf::Use(const std::string& table)
{
    TestServer& server = TestServer::Get();
    if (m_current == table)
        return;
    if (m_current.empty()) {
        server.Execute("DROP TABLE IF EXISTS kivrano_info");
        server.Execute("RENAME TABLE " + table + " TO kivrano_info");
    } else {
        // One statement renames from left to right, so the name is free when the second table
        // takes it.
        server.Execute("RENAME TABLE kivrano_info TO " + m_current + ", " + table + " TO kivrano_info");
    }
    m_current = table;
}

void TableShelf::Clear(const std::vector<std::string>& tables)
{
    TestServer& server = TestServer::Get();
    server.ResetRows({});
    for (const std::string& table : tables)
        server.Execute("DROP TABLE IF EXISTS " + table);
    m_current.clear();
}
