#pragma once

#include "commands/option_files.h"

#include <string>

// How a command reaches the server: the option files' host, port, socket
// and TLS settings, with the rule for a server elsewhere applied.
struct ServerOptions {
    // Empty for the local server on its socket.
    std::string host;
    // 0 for the client library's default.
    unsigned int port = 0;
    // Empty for the client library's default.
    std::string socket;
    // TCP even to "localhost".
    bool tcp = false;
    bool tls = false;
    // Whether the server's certificate must be signed by a trusted authority
    // and name the host.
    bool verifyServer = false;
    std::string sslCa, sslCaPath, sslCert, sslKey, sslCipher, sslCrl, sslCrlPath, tlsVersion;
};

// What the option values ask for. MYSQL_UNIX_PORT and MYSQL_TCP_PORT, set
// for one run, win over the files; Debian's system file names a socket for
// every client. A server that is not on this machine is reached with TLS and
// a verified certificate unless the files turn either off in words
// ("skip-ssl", "ssl-verify-server-cert=0"). TLS, once on, verifies too.
ServerOptions ServerOptionsFrom(const OptionValues& values);

// Whether the host is this machine: empty, "localhost" or a loopback
// address. Any other name is elsewhere, even one that answers with a
// loopback address now.
bool IsThisMachine(const std::string& host);

// The options of the client library's files for Kivrano's own group and
// the environment, read once a run (again for another HOME or another
// MYSQL_UNIX_PORT or MYSQL_TCP_PORT).
const ServerOptions& ReadServerOptions();
