#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

struct Upgrade {
    int exitCode;
    // What it did, on standard output.
    std::string output;
    // Why it did nothing, on standard error.
    std::string errors;
};

// Runs db/upgrade_schema.sh on the server of MYSQL_UNIX_PORT as an
// administrator would, with further options for its client, input at its
// standard input (a password it asks for) and the environment given; exit
// code -1 when it has not finished within two minutes.
Upgrade RunUpgrade(const QStringList& clientOptions = {}, const QByteArray& input = {},
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
