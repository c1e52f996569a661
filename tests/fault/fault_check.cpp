// Before a fault run, makes the desks' login; after it, reads every desk's
// history and the nemesis's log, reads every node (or the one server), runs
// the checker and prints the run's line and the load it held.
//
//   fault_check prepare SOCKET
//   fault_check check SEED SECONDS HISTORY_DIR SOCKET...
#include "fault_history.h"
#include "history_check.h"
#include "load_figures.h"
#include "test_server.h"

#include <mysql++/exceptions.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace {

void UseSocket(const std::string& socket)
{
    setenv("MYSQL_UNIX_PORT", socket.c_str(), 1);
}

// 41220 as "41,220".
std::string Thousands(long long number)
{
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0)
            grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

std::string Count(long long number, const char* one, const char* many)
{
    return Thousands(number) + " " + (number == 1 ? one : many);
}

bool ReadHistory(const std::filesystem::path& folder, std::vector<Command>& history, std::vector<Fault>& faults,
                 int& desks)
{
    bool whole = true;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool isDesk = name.starts_with("desk");
        if (!isDesk && name != "nemesis")
            continue;
        desks += isDesk;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (isDesk) {
                if (auto command = ReadCommand(line))
                    history.push_back(std::move(*command));
                else
                    whole = false;
            } else if (auto fault = ReadFault(line)) {
                faults.push_back(*fault);
            } else {
                whole = false;
            }
            if (!whole) {
                std::cerr << "fault_check: unreadable line in " << entry.path() << ": " << line << "\n";
                return false;
            }
        }
    }
    return true;
}

std::string Faults(const std::vector<Fault>& faults, bool cluster)
{
    std::map<std::string, long long> counts;
    for (const Fault& fault : faults)
        ++counts[fault.kind];
    std::string text = Count(counts["kill"], "kill", "kills");
    if (cluster)
        text += ", " + Count(counts["pause"], "pause", "pauses") + ", "
            + Count(counts["isolate"], "cut-off", "cut-offs") + ", "
            + Count(counts["outage"], "full outage", "full outages");
    return text;
}

std::string Figures(const LoadFigures& figures)
{
    char text[160];
    std::snprintf(text, sizeof text, "%.0f commands/s, p50 %.1f ms, p99 %.0f ms, longest %.1f s",
                  figures.PerSecond(), figures.p50Milliseconds, figures.p99Milliseconds,
                  figures.maxMilliseconds / 1000);
    return text;
}

void PrintFaults(const char* what, const std::vector<std::string>& found)
{
    constexpr std::size_t kShown = 20;
    for (std::size_t index = 0; index < found.size() && index < kShown; ++index)
        std::cout << "  " << what << ": " << found[index] << "\n";
    if (found.size() > kShown)
        std::cout << "  ... and " << found.size() - kShown << " more " << what << "\n";
}

int Check(const std::string& seed, const std::string& seconds, const std::filesystem::path& folder,
          const std::vector<std::string>& sockets)
{
    std::vector<Command> history;
    std::vector<Fault> faults;
    int desks = 0;
    if (!ReadHistory(folder, history, faults, desks))
        return 1;
    std::vector<std::vector<NoteRow>> nodes;
    for (const std::string& socket : sockets) {
        UseSocket(socket);
        nodes.push_back(TestServer::Get().Rows());
    }
    const bool cluster = sockets.size() > 1;
    const Verdict verdict = CheckHistory(history, nodes);
    const Load load = MeasureLoad(history, faults);

    std::cout << "fault run seed " << seed << (cluster ? "" : " on one server") << ": " << desks << " desks, "
              << seconds << " s, " << Count(verdict.commands, "command", "commands") << ", "
              << Thousands(verdict.acknowledged) << " acknowledged, " << Thousands(verdict.refusedOrFailed)
              << " refused or failed (" << Thousands(verdict.indeterminate) << " indeterminate, "
              << Thousands(verdict.indeterminateSeen) << " of them seen written), " << Faults(faults, cluster)
              << ": " << verdict.lost.size() << " lost, "
              << verdict.doubled.size() << " doubled, " << verdict.torn.size() << " torn, " << verdict.stale.size()
              << " stale opens, " << verdict.writtenThoughRefused.size() << " written though refused, "
              << verdict.unmapped.size() << " unmapped messages" << (cluster ? "" : "\n");
    if (cluster)
        std::cout << (verdict.nodesDiffer.empty() ? ", nodes equal\n" : ", nodes differ\n");
    std::cout << "load held: " << Figures(load.overall) << "; while a fault was on ("
              << static_cast<long long>(load.whileFaulty.seconds) << " s): " << Figures(load.whileFaulty) << "\n";
    PrintFaults("lost", verdict.lost);
    PrintFaults("doubled", verdict.doubled);
    PrintFaults("torn", verdict.torn);
    PrintFaults("stale", verdict.stale);
    PrintFaults("written though refused", verdict.writtenThoughRefused);
    PrintFaults("unmapped", verdict.unmapped);
    PrintFaults("nodes differ", verdict.nodesDiffer);
    return verdict.Clean() ? 0 : 1;
}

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
            UseSocket(arguments[1]);
            // Makes the desks' login.
            TestServer::Get();
            return 0;
        }
        if (arguments.size() >= 5 && arguments[0] == "check")
            return Check(arguments[1], arguments[2], arguments[3], {arguments.begin() + 4, arguments.end()});
    } catch (const mysqlpp::Exception& error) {
        std::cerr << "fault_check: " << error.what() << "\n";
        return 1;
    }
    return Usage();
}
