#pragma once

#include <string>

struct Upgrade {
    int exitCode;
    std::string errors;
};

// Runs db/upgrade_schema.sh on the server of MYSQL_UNIX_PORT; exit code -1
// when it has not finished within two minutes.
Upgrade RunUpgrade();
