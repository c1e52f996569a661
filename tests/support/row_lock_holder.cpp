/*
 * Takes a row lock on a second connection and keeps it until the server reports a waiting
 * statement. Call Held before running the statement that should wait, then Waited.
 */
#include "row_lock_holder.h"

#include "test_server.h"

#include <mysql++/mysql++.h>

#include <chrono>

RowLockHolder::RowLockHolder(std::string lockStatement, std::function<void(mysqlpp::Query&)> release)
    : m_thread([this, lockStatement = std::move(lockStatement), release = std::move(release)] {
          try {
              mysqlpp::Connection connection("MyData", "localhost", TestServer::kLoginId, TestServer::kPassword);
              mysqlpp::Query query = connection.query();
              query.exec("BEGIN");
              query.store(lockStatement);
              // Reached only once the statement has returned; after an exception Held simply runs
              // into its timeout.
              m_held.set_value();
              m_waited = TestServer::Get().AwaitLockWait();
              release(query);
          } catch (const mysqlpp::Exception&) {
          }
      })
{
}

bool RowLockHolder::Held()
{
    // A promise gives out its future once, so Held may be called only once.
    return m_held.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

bool RowLockHolder::Waited()
{
    // The join must come before the read, as m_waited is a plain bool written by the thread.
    m_thread.join();
    return m_waited;
}
