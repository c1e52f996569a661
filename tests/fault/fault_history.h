#pragma once

#include <iosfwd>
#include <map>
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
    // before the click and after the handler returned; no end (0) for one
    // the desk began and never finished.
    long long start = 0;
    long long end = 0;
    std::vector<Told> told;
    // An open: the five boxes afterwards; a search: the list's entries.
    std::vector<std::string> shown;
};

// A fault the nemesis had on, from before it struck until it was undone
// and every node synced again.
struct Fault {
    std::string kind;
    long long start = 0;
    long long end = 0;
    // What was done, as the nemesis logged it: node (none for all of
    // them, or the one server), hold, ...
    std::map<std::string, std::string> facts;

    int Node() const;
};

// One line per command, tab-separated fields with tabs, newlines and
// backslashes escaped. A desk writes a command's line twice: with no end
// before the click, and whole once the handler returned, so a desk killed
// during a command leaves what it began.
void WriteCommand(std::ostream& out, const Command& command);
std::optional<Command> ReadCommand(const std::string& line);

struct DeskHistory {
    std::vector<Command> commands;
    // A line the desk did not finish writing, left out: it was killed while
    // writing it, and the command's first line stands for it.
    bool cutShort = false;
    // A whole line that is not a command.
    std::optional<std::string> unreadable;
};

// A desk's file: each command once, as it ended, or as it began if it never did.
DeskHistory ReadDeskHistory(const std::string& text);

// The nemesis writes "KIND START END FACT=VALUE..." lines, times as above.
std::optional<Fault> ReadFault(const std::string& line);

const char* KindName(CommandKind kind);
