#pragma once

#include <mysql++/dbdriver.h>
#include <mysql++/options.h>

#include <string>
#include <type_traits>
#include <utility>

// A client library option that MySQL++ has no class for, kept until the
// connection applies it.
template <typename Value>
class ClientLibraryOption : public mysqlpp::Option {
public:
    ClientLibraryOption(mysql_option option, Value value) : m_option(option), m_value(std::move(value)) {}

    Error set(mysqlpp::DBDriver* driver) override
    {
        const void* value = nullptr;
        if constexpr (std::is_same_v<Value, std::string>)
            value = m_value.c_str();
        else
            value = &m_value;
        return driver->set_option(m_option, value) ? err_NONE : err_api_reject;
    }

private:
    mysql_option m_option;
    Value m_value;
};
