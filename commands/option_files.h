#pragma once

#include <map>
#include <string>
#include <vector>

// What the MySQL client option files say for one program: each option of
// the groups [client], [client-server], [client-mariadb] and the program's
// own, as its last line in the last file gives it. Names are written with
// dashes ("ssl_ca" and "loose-ssl-ca" are "ssl-ca"); an option given without
// a value holds "1", and "skip-x" or "disable-x" set "x" to "0".
using OptionValues = std::map<std::string, std::string>;

// The files the client library reads, in its order: /etc/my.cnf,
// /etc/mysql/my.cnf, my.cnf in $MARIADB_HOME (else $MYSQL_HOME), ~/.my.cnf.
std::vector<std::string> ClientOptionFiles();

// Reads the files that exist, following !include and !includedir.
OptionValues ReadOptionFiles(const std::vector<std::string>& paths, const std::string& group);

// An option's yes or no: "1", "on", "true" and "yes" are yes, any case.
bool OptionIsYes(const std::string& value);
