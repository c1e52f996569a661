#include "commands/server_options.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>

namespace {

constexpr const char* kOptionGroup = "kivrano";

// Only an address written out counts: a name is looked up again at every
// connection, and what it answers may change in between.
bool IsLoopbackAddress(const std::string& host)
{
    in_addr ipv4{};
    if (inet_pton(AF_INET, host.c_str(), &ipv4) == 1)
        return (ntohl(ipv4.s_addr) >> 24) == 127;
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, host.c_str(), &ipv6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&ipv6) || (IN6_IS_ADDR_V4MAPPED(&ipv6) && ipv6.s6_addr[12] == 127);
    return false;
}

std::string Value(const OptionValues& values, const char* name)
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

// Yes or no when the files say it, else the default.
bool Flag(const OptionValues& values, const char* name, bool byDefault)
{
    const auto found = values.find(name);
    return found == values.end() ? byDefault : OptionIsYes(found->second);
}

} // namespace

bool IsThisMachine(const std::string& host)
{
    return host.empty() || host == "localhost" || IsLoopbackAddress(host);
}

ServerOptions ServerOptionsFrom(const OptionValues& values)
{
    ServerOptions options;
    options.host = Value(values, "host");
    options.socket = Value(values, "socket");
    if (const char* socket = std::getenv("MYSQL_UNIX_PORT"); socket && *socket)
        options.socket = socket;
    options.port = static_cast<unsigned int>(std::strtoul(Value(values, "port").c_str(), nullptr, 10));
    if (const char* port = std::getenv("MYSQL_TCP_PORT"); port && *port)
        options.port = static_cast<unsigned int>(std::strtoul(port, nullptr, 10));
    options.tcp = strcasecmp(Value(values, "protocol").c_str(), "tcp") == 0;
    options.sslCa = Value(values, "ssl-ca");
    options.sslCaPath = Value(values, "ssl-capath");
    options.sslCert = Value(values, "ssl-cert");
    options.sslKey = Value(values, "ssl-key");
    options.sslCipher = Value(values, "ssl-cipher");
    options.sslCrl = Value(values, "ssl-crl");
    options.sslCrlPath = Value(values, "ssl-crlpath");
    options.tlsVersion = Value(values, "tls-version");

    const bool elsewhere = !IsThisMachine(options.host);
    // Naming a certificate authority or a client certificate asks for TLS.
    const bool tlsNamed = !options.sslCa.empty() || !options.sslCaPath.empty() || !options.sslCert.empty();
    options.tls = Flag(values, "ssl", elsewhere || tlsNamed);
    options.verifyServer = options.tls && Flag(values, "ssl-verify-server-cert", true);
    return options;
}

const ServerOptions& ReadServerOptions()
{
    // Read on the first connection and kept, as the client library's own
    // programs read them once at start: a command opens a connection or
    // three, and reading the files each time cost more than connecting.
    // A run that changes HOME or the two variables (the tests) gets what
    // those then name.
    static std::map<std::vector<std::string>, ServerOptions> decided;
    std::vector<std::string> key = ClientOptionFiles();
    const std::size_t files = key.size();
    for (const char* variable : {"MYSQL_UNIX_PORT", "MYSQL_TCP_PORT"}) {
        const char* value = std::getenv(variable);
        key.push_back(value ? std::string("=") + value : std::string());
    }
    auto found = decided.find(key);
    if (found == decided.end()) {
        const std::vector<std::string> paths(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(files));
        found = decided.emplace(std::move(key), ServerOptionsFrom(ReadOptionFiles(paths, kOptionGroup))).first;
    }
    return found->second;
}
