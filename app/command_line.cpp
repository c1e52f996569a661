#include "app/command_line.h"

#include "build_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage = "Usage: kivrano [--help | --version]\n";

constexpr const char* kHelp =
    "Keeps short notes in the table kivrano_info of the database MyData on a\n"
    "MySQL or MariaDB server. With no option it opens the notes window.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The server is the one the MySQL client option files name, or the local\n"
    "one; MYSQL_UNIX_PORT and MYSQL_TCP_PORT win over the files. See kivrano(1).\n";

// A session manager restarts a Qt program it saved with "-session" and an
// id, which Qt itself reads; refusing it would lose the window at the next
// login.
constexpr std::string_view kSessionOption = "-session";

// What was asked must reach the reader: a full disk or a closed pipe is a
// failure, not a quiet success.
int PrintToStandardOutput(std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        std::fputs(text, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kivrano: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int Refuse(std::string_view argument)
{
    const char* what = argument.starts_with('-') ? "unknown option" : "unexpected argument";
    std::fprintf(stderr, "kivrano: %s '%.*s'\n%sTry 'kivrano --help' for more information.\n", what,
                 static_cast<int>(argument.size()), argument.data(), kUsage);
    return kUsageError;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    std::string_view asked;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "--version") {
            if (asked.empty())
                asked = argument;
        } else if (argument == kSessionOption && i + 1 < argc) {
            ++i;
        } else if (argument == "--" && i + 1 == argc) {
            // The end of the options, with no argument after it.
        } else {
            return Refuse(argument);
        }
    }
    if (asked == "--help")
        return PrintToStandardOutput({kUsage, kHelp});
    if (asked == "--version")
        return PrintToStandardOutput({kVersionLine, "\n", kRightsNotice, "\n"});
    return std::nullopt;
}
