#include "commands/option_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

namespace {

// Deep enough for any real tree of includes, and an end to a loop of them.
constexpr int kMaxIncludeDepth = 10;

std::string Trimmed(const std::string& text)
{
    const auto begin = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto end =
        std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return begin < end ? std::string(begin, end) : std::string();
}

std::string StartsWithout(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : std::string();
}

// A value as the client library reads it: one pair of quotes around it
// dropped, and \n, \t, \r, \b, \s, \", \' and \\ unescaped.
std::string Unquoted(std::string value)
{
    if (!value.empty() && (value.front() == '\'' || value.front() == '"')) {
        value.erase(0, 1);
        if (!value.empty() && (value.back() == '\'' || value.back() == '"'))
            value.pop_back();
    }
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case 'b': text += '\b'; break;
        case 's': text += ' '; break;
        case '"':
        case '\'':
        case '\\': text += next; break;
        default: text += '\\'; text += next;
        }
    }
    return text;
}

void SetOption(OptionValues& values, std::string name, std::string value)
{
    std::replace(name.begin(), name.end(), '_', '-');
    if (std::string bare = StartsWithout(name, "loose-"); !bare.empty())
        name = std::move(bare);
    for (const char* negation : {"skip-", "disable-"}) {
        if (std::string bare = StartsWithout(name, negation); !bare.empty()) {
            name = std::move(bare);
            value.assign(1, '0');
        }
    }
    if (std::string bare = StartsWithout(name, "enable-"); !bare.empty())
        name = std::move(bare);
    values.insert_or_assign(std::move(name), std::move(value));
}

void ReadFile(const std::string& path, const std::vector<std::string>& groups, OptionValues& values, int depth);

void ReadFolder(const std::string& folder, const std::vector<std::string>& groups, OptionValues& values, int depth)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.ends_with(".cnf"))
            names.push_back(name);
    }
    closedir(listing);
    // Sorted, so that the file that wins does not depend on the file system.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        ReadFile(folder + "/" + name, groups, values, depth);
}

void ReadFile(const std::string& path, const std::vector<std::string>& groups, OptionValues& values, int depth)
{
    if (depth > kMaxIncludeDepth)
        return;
    std::ifstream file(path);
    bool inGroup = false;
    for (std::string line; std::getline(file, line);) {
        line = Trimmed(line);
        if (std::string target = Trimmed(StartsWithout(line, "!includedir ")); !target.empty()) {
            ReadFolder(target, groups, values, depth + 1);
            continue;
        }
        if (std::string target = Trimmed(StartsWithout(line, "!include ")); !target.empty()) {
            ReadFile(target, groups, values, depth + 1);
            continue;
        }
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '!')
            continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            const std::string group = Trimmed(line.substr(1, close == std::string::npos ? 0 : close - 1));
            inGroup = std::find(groups.begin(), groups.end(), group) != groups.end();
            continue;
        }
        if (!inGroup)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            SetOption(values, line, "1");
        else
            SetOption(values, Trimmed(line.substr(0, equals)), Unquoted(Trimmed(line.substr(equals + 1))));
    }
}

} // namespace

std::vector<std::string> ClientOptionFiles()
{
    std::vector<std::string> paths = {"/etc/my.cnf", "/etc/mysql/my.cnf"};
    const char* serverHome = std::getenv("MARIADB_HOME");
    if (!serverHome)
        serverHome = std::getenv("MYSQL_HOME");
    if (serverHome && *serverHome)
        paths.push_back(std::string(serverHome) + "/my.cnf");
    if (const char* home = std::getenv("HOME"); home && *home)
        paths.push_back(std::string(home) + "/.my.cnf");
    return paths;
}

OptionValues ReadOptionFiles(const std::vector<std::string>& paths, const std::string& group)
{
    const std::vector<std::string> groups = {"client", "client-server", "client-mariadb", group};
    OptionValues values;
    for (const std::string& path : paths)
        ReadFile(path, groups, values, 0);
    return values;
}

bool OptionIsYes(const std::string& value)
{
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "1" || lower == "on" || lower == "true" || lower == "yes";
}
