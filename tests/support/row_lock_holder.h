#pragma once

#include <functional>
#include <future>
#include <string>
#include <thread>

namespace mysqlpp {
class Query;
}

// Another client of the test login, in a thread of its own: in a
// transaction it runs a statement that takes a row lock, holds it until
// some statement waits on it, then runs release. A database error ends the
// thread without ending the test program; Held and Waited then say false.
class RowLockHolder {
public:
    RowLockHolder(std::string lockStatement, std::function<void(mysqlpp::Query&)> release);

    // Waits up to ten seconds for the lock to be taken.
    bool Held();
    // Waits for the thread to end; true when a statement waited on the lock.
    bool Waited();

private:
    std::promise<void> m_held;
    bool m_waited = false;
    std::jthread m_thread;
};
