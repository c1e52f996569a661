#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// What the MySQL client option files say for one program: each option of
// the groups [client], [client-server], [client-mariadb] and the program's
// own, as its last line in the last file gives it. Names are written with
// dashes ("ssl_ca" and "loose-ssl-ca" are "ssl-ca"); an option given without
// a value holds "1", and "skip-x" or "disable-x" set "x" to "0".
using OptionValues = std::map<std::string, std::string>;

// A file the client programs would refuse to start with, in their words:
// the file, the line and what is wrong there.
class OptionFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files the client library reads, in its order: /etc/my.cnf,
// /etc/mysql/my.cnf, my.cnf in $MARIADB_HOME (else $MYSQL_HOME), ~/.my.cnf.
std::vector<std::string> ClientOptionFiles();

// The options of these groups in the files that exist, in file order, as
// my_print_defaults prints them ("--name=value", or "--name" alone): read
// by the client programs' rules, so a comment after a value, quotes around
// it, escapes in it, !include and !includedir mean what they mean to the
// mariadb client. Throws OptionFileError where the client would stop, also
// where my_print_defaults goes on: at a value with no option name, and at a
// connection option that takes a value (socket, host, port, ssl-ca, ...)
// given without one.
std::vector<std::string> ReadOptionArguments(const std::vector<std::string>& paths,
                                             const std::vector<std::string>& groups);

// The same for the client groups and the program's own, as values.
OptionValues ReadOptionFiles(const std::vector<std::string>& paths, const std::string& group);

// An option's yes or no: "1", "on", "true" and "yes" are yes, any case.
bool OptionIsYes(const std::string& value);
