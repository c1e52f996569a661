#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// One handler a desk ran: a click on Save (adding or updating), Delete or
// Search, or a double-click that opens a note.
enum class CommandKind { Add, Update, Delete, Open, Search };

// A message box the desk was shown.
struct Told {
    std::string caption;
    std::string text;

    friend bool operator==(const Told&, const Told&) = default;
};

struct Command {
    int desk = 0;
    // The desk's own count: its commands run one after the other.
    int serial = 0;
    CommandKind kind = CommandKind::Search;
    // As typed (add, search) or as listed (update, delete, open).
    std::string subject;
    // What an add or update wrote into every field (see FaultNote).
    std::string token;
    // Microseconds of the system clock, which every desk of the run shares:
    // before the click and after the handler returned.
    long long start = 0;
    long long end = 0;
    std::vector<Told> told;
    // An open: the five boxes afterwards; a search: the list's entries.
    std::vector<std::string> shown;
};

// A fault the nemesis had on, from before it struck until it was undone
// and the cluster whole again.
struct Fault {
    std::string kind;
    int node = 0;
    long long start = 0;
    long long end = 0;
};

// One line per command, tab-separated fields with tabs, newlines and
// backslashes escaped, so a desk killed mid-run leaves whole lines.
void WriteCommand(std::ostream& out, const Command& command);
std::optional<Command> ReadCommand(const std::string& line);

// The nemesis writes "KIND NODE START END" lines, times as above.
std::optional<Fault> ReadFault(const std::string& line);

const char* KindName(CommandKind kind);
