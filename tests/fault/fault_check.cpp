// Before a fault run, makes the desks' login; after it, reads every desk's
// history and the nemesis's log, reads every node (or the one server), runs
// the checker and prints the run's line and the load it held.
//
//   fault_check prepare SOCKET
//   fault_check check SEED SECONDS HISTORY_DIR SOCKET...
#include "commands/client_library_option.h"
#include "fault_history.h"
#include "history_check.h"
#include "load_figures.h"
#include "test_server.h"

#include <mysql++/mysql++.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// 41220 as "41,220".
std::string Thousands(long long number)
{
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes before a digit when the digits left are a multiple of three: in 41220, at
        // position 2, three are left. The test for position 0 keeps 220 from becoming ",220".
        // Meant for counts, as a minus sign would be taken for a digit.
        if (at > 0 && (digits.size() - at) % 3 == 0)
            grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

// Only exactly 1 takes the singular, so zero reads "0 kills".
std::string Count(long long number, const char* one, const char* many)
{
    return Thousands(number) + " " + (number == 1 ? one : many);
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every desk's commands and the nemesis's faults; false, having said why,
// when the folder does not hold a whole history.
bool ReadHistory(const std::filesystem::path& folder, std::vector<Command>& history, std::vector<Fault>& faults,
                 int& desks)
{
    // Asked before the loop, which would pass over a missing log without a word and leave a run
    // that looks free of faults.
    if (!std::filesystem::exists(folder / "nemesis")) {
        std::cerr << "fault_check: no nemesis log in " << folder << "\n";
        return false;
    }
    // The folder is listed in no set order, so desks may follow each other in any order in the
    // history; each desk's own commands stay together and in sequence. Files with other names are
    // passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "nemesis") {
            std::istringstream lines(ReadFile(entry.path()));
            for (std::string line; std::getline(lines, line);) {
                const std::optional<Fault> fault = ReadFault(line);
                if (!fault) {
                    std::cerr << "fault_check: unreadable line in " << entry.path() << ": " << line << "\n";
                    return false;
                }
                faults.push_back(*fault);
            }
        } else if (name.starts_with("desk")) {
            // Counts files, so a desk that ran no command still counts. The caller must start the
            // number at zero.
            ++desks;
            DeskHistory desk = ReadDeskHistory(ReadFile(entry.path()));
            // A whole line that cannot be read makes the history worthless to the checker, so the
            // run stops here. A line cut short is only reported, since the command's begun line is
            // already in the history.
            if (desk.unreadable) {
                std::cerr << "fault_check: unreadable line in " << entry.path() << ": " << *desk.unreadable << "\n";
                return false;
            }
            if (desk.cutShort)
                std::cerr << "fault_check: " << entry.path()
                          << " ends in a line cut short, left out: the desk was killed while writing it\n";
            history.insert(history.end(), desk.commands.begin(), desk.commands.end());
        }
    }
    return true;
}

// Keeps NULL apart from the empty string. The length is passed so that a zero byte inside a value
// does not end it.
std::optional<std::string> Column(const mysqlpp::Row& row, int column)
{
    if (row[column].is_null())
        return std::nullopt;
    return std::string(row[column].data(), row[column].length());
}

// A node's rows, read as the administrator over its socket. Only read: the
// check changes nothing it looks at.
std::vector<NoteRow> ReadRows(const std::string& socket)
{
    // True makes the connection throw on errors, so an unreachable node ends in main's catch and
    // not in an empty list of rows.
    mysqlpp::Connection connection(true);
    // Options must be set before connect to take effect; the connection owns the objects and
    // deletes them.
    connection.set_option(new mysqlpp::SetCharsetNameOption("utf8mb4"));
    connection.set_option(new ClientLibraryOption<std::string>(MARIADB_OPT_UNIXSOCKET, socket));
    // Logs in under the name of the account running the check, or as root if that account has no
    // entry, with an empty password; the server has to accept that over the socket.
    const passwd* user = getpwuid(geteuid());
    connection.connect("MyData", "localhost", user ? user->pw_name : "root", "");
    // The columns are in the order of NoteRow's fields, which are filled by position below. There
    // is no ORDER BY, so two nodes may give equal rows in different orders.
    mysqlpp::Query query = connection.query("SELECT DateTaken, Subject, Keywords, Notes, Remarks FROM kivrano_info");
    std::vector<NoteRow> rows;
    for (const mysqlpp::Row& row : query.store())
        rows.push_back({Column(row, 0), Column(row, 1), Column(row, 2), Column(row, 3), Column(row, 4)});
    return rows;
}

// A fact counts unless it is absent or logged as "never"; any other value means it happened.
bool Happened(const Fault& fault, const char* fact)
{
    const auto value = fault.facts.find(fact);
    return value != fault.facts.end() && value->second != "never";
}

// Each kind of fault, counted only where it did what it is named for.
std::string Faults(const std::vector<Fault>& faults, bool cluster)
{
    std::map<std::string, long long> counts;
    long long dropping = 0, cutOff = 0;
    for (const Fault& fault : faults) {
        // Counts every fault of the kind, with or without effect; the two sums below count only
        // those that had one.
        ++counts[fault.kind];
        dropping += fault.kind == "pause" && Happened(fault, "dropped");
        cutOff += fault.kind == "isolate" && Happened(fault, "non-primary");
    }
    std::string text = Count(counts["kill"], "kill", "kills");
    // With one server only kills are told, as the other kinds concern a node's place in a cluster.
    if (!cluster)
        return text;
    // Every pause is counted, with those that dropped the node in brackets: "4 pauses (1 long
    // enough to drop the node)".
    text += ", " + Count(counts["pause"], "pause", "pauses") + " (" + Thousands(dropping)
        + " long enough to drop the node), " + Count(cutOff, "cut-off", "cut-offs");
    // Five isolations of which three reached non-primary read "3 cut-offs (2 more never left the
    // primary component)".
    if (counts["isolate"] > cutOff)
        text += " (" + Thousands(counts["isolate"] - cutOff) + " more never left the primary component)";
    return text + ", " + Count(counts["outage"], "full outage", "full outages");
}

std::string Figures(const LoadFigures& figures)
{
    char text[160];
    // The longest wait comes in milliseconds and is told in seconds, so 2400 prints as "2.4 s". A
    // text too long for the buffer would be cut, not overrun it.
    std::snprintf(text, sizeof text, "%.0f commands/s, p50 %.1f ms, p99 %.0f ms, longest %.1f s",
                  figures.PerSecond(), figures.p50Milliseconds, figures.p99Milliseconds,
                  figures.maxMilliseconds / 1000);
    return text;
}

// Follows the order of kKinds, not the map's, and skips kinds without a figure: 1500 for kill and
// 800 for isolate give "1.5 s during a kill, 0.8 s during a cut-off". With nothing to tell it
// returns an empty string, on which Check leaves the whole clause out.
std::string LongestOnOthers(const std::map<std::string, double>& longest)
{
    static const std::pair<const char*, const char*> kKinds[] = {
        {"kill", "a kill"}, {"pause", "a pause"}, {"isolate", "a cut-off"}};
    std::string text;
    for (const auto& [kind, during] : kKinds) {
        const auto found = longest.find(kind);
        if (found == longest.end())
            continue;
        char figure[64];
        std::snprintf(figure, sizeof figure, "%.1f s during %s", found->second / 1000, during);
        text += (text.empty() ? "" : ", ") + std::string(figure);
    }
    return text;
}

// Caps each list at 20 lines: of 23 lost notes it prints 20, then "... and 3 more lost". The
// summary line still has the full count.
void PrintFaults(const char* what, const std::vector<std::string>& found)
{
    constexpr std::size_t kShown = 20;
    for (std::size_t index = 0; index < found.size() && index < kShown; ++index)
        std::cout << "  " << what << ": " << found[index] << "\n";
    if (found.size() > kShown)
        std::cout << "  ... and " << found.size() - kShown << " more " << what << "\n";
}

// The seed and the seconds are only printed, to name the run; the verdict comes from the history,
// the faults and the nodes' rows. Returns the program's exit status.
int Check(const std::string& seed, const std::string& seconds, const std::filesystem::path& folder,
          const std::vector<std::string>& sockets)
{
    std::vector<Command> history;
    std::vector<Fault> faults;
    int desks = 0;
    if (!ReadHistory(folder, history, faults, desks))
        return 1;
    std::vector<std::vector<NoteRow>> nodes;
    for (const std::string& socket : sockets)
        nodes.push_back(ReadRows(socket));
    // More than one socket is what makes a run a cluster run; it decides which faults are told and
    // whether "nodes equal" is printed.
    const bool cluster = sockets.size() > 1;
    const Verdict verdict = CheckHistory(history, faults, nodes);
    const Load load = MeasureLoad(history, faults, static_cast<int>(sockets.size()));

    std::cout << "fault run seed " << seed << (cluster ? "" : " on one server") << ": "
              << Count(desks, "desk", "desks") << ", " << seconds << " s, "
              << Count(verdict.commands, "command", "commands") << ", " << Thousands(verdict.acknowledged)
              << " acknowledged, " << Thousands(verdict.refusedOrFailed) << " refused or failed ("
              << Thousands(verdict.indeterminate) << " indeterminate, " << Thousands(verdict.indeterminateSeen)
              << " of them seen written";
    // Belongs inside the bracket opened by "refused or failed (", which is closed only after it.
    if (verdict.indeterminateUnbounded > 0)
        std::cout << ", " << Thousands(verdict.indeterminateUnbounded) << " with no fault on to bound them";
    std::cout << ")";
    if (verdict.unfinished > 0)
        std::cout << ", " << Thousands(verdict.unfinished) << " unfinished";
    std::cout << ", " << Faults(faults, cluster) << ": " << verdict.lost.size() << " lost, "
              << verdict.doubled.size() << " doubled, " << verdict.torn.size() << " torn, "
              << Count(static_cast<long long>(verdict.stale.size()), "stale read", "stale reads") << ", "
              << verdict.writtenThoughRefused.size() << " written though refused, "
              << Count(static_cast<long long>(verdict.unmapped.size()), "unmapped message", "unmapped messages");
    if (cluster)
        std::cout << (verdict.nodesDiffer.empty() ? ", nodes equal" : ", nodes differ");
    std::cout << "\nload held: " << Figures(load.overall) << "; while a fault was on ("
              << static_cast<long long>(load.whileFaulty.seconds) << " s): " << Figures(load.whileFaulty);
    if (const std::string longest = LongestOnOthers(load.longestOnOthers); !longest.empty())
        std::cout << "; longest wait on the other nodes: " << longest;
    std::cout << "\n";
    PrintFaults("lost", verdict.lost);
    PrintFaults("doubled", verdict.doubled);
    PrintFaults("torn", verdict.torn);
    PrintFaults("stale", verdict.stale);
    PrintFaults("written though refused", verdict.writtenThoughRefused);
    PrintFaults("unmapped", verdict.unmapped);
    PrintFaults("nodes differ", verdict.nodesDiffer);
    // Fails the run even with a clean verdict, because without a fault it proved nothing. It comes
    // after the lists so that whatever was found is still printed.
    if (faults.empty()) {
        std::cout << "  no fault struck: the run shows nothing of faults; give it more seconds\n";
        return 1;
    }
    return verdict.Clean() ? 0 : 1;
}

// Exit status 2 keeps a wrong call apart from a check that failed, which is 1.
int Usage()
{
    std::cerr << "usage: fault_check prepare SOCKET | fault_check check SEED SECONDS HISTORY_DIR SOCKET...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 2 && arguments[0] == "prepare") {
            // Must come before the first TestServer::Get, since the client library takes its
            // default socket from this variable. The 1 replaces a value already set.
            setenv("MYSQL_UNIX_PORT", arguments[1].c_str(), 1);
            // Makes the desks' login.
            TestServer::Get();
            return 0;
        }
        // Five arguments are the least: the word check, seed, seconds, folder and one socket.
        // Anything that fits neither form falls through to Usage.
        if (arguments.size() >= 5 && arguments[0] == "check")
            return Check(arguments[1], arguments[2], arguments[3], {arguments.begin() + 4, arguments.end()});
    } catch (const mysqlpp::Exception& error) {
        std::cerr << "fault_check: " << error.what() << "\n";
        return 1;
    }
    return Usage();
}
