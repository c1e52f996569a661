/*
 * Turns MySQL option files into a program's arguments and values. ReadOptionArguments passes the
 * files in order to one OptionFileReader, which appends "--name=value" or "--name" to a shared
 * vector. An include is read on the spot, so its options land between those before and after the
 * directive. ReadOptionFiles splits these strings again and SetOption stores them in a map, where
 * a later value replaces an earlier one. Position is the only precedence, so the arguments must
 * not be reordered on the way.
 */
#include "commands/option_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string_view>

namespace {

// As deep as the client programs follow includes; deeper ones are skipped.
constexpr int kMaxIncludeDepth = 10;
constexpr const char* kSpaces = " \t\n\v\f\r";

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimmedRight(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(kSpaces);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view Trimmed(std::string_view text)
{
    // Text of nothing but spaces gives npos, and substr would throw on that.
    const std::size_t begin = text.find_first_not_of(kSpaces);
    return begin == std::string_view::npos ? std::string_view() : TrimmedRight(text.substr(begin));
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, which then compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// An option's name as the client programs match it: dashes for
// underscores, and "loose-" only says not to stop at an unknown one.
std::string CanonicalName(std::string_view written)
{
    std::string name(written);
    std::replace(name.begin(), name.end(), '_', '-');
    // Comes after the replacement, so that "loose_ssl_ca" loses its prefix too and becomes
    // "ssl-ca".
    if (StartsWith(name, "loose-"))
        name.erase(0, 6);
    return name;
}

// The connection's options the program reads that take a value: the
// client programs stop at a file that gives one bare.
bool TakesValue(std::string_view written)
{
    // "ssl" is not here: given bare it is a plain yes.
    static constexpr std::string_view kWithValue[] = {
        "host", "port", "socket", "protocol", "ssl-ca", "ssl-capath",
        "ssl-cert", "ssl-key", "ssl-cipher", "ssl-crl", "ssl-crlpath", "tls-version"};
    const std::string name = CanonicalName(written);
    return std::find(std::begin(kWithValue), std::end(kWithValue), name) != std::end(kWithValue);
}

bool SameGroup(std::string_view a, std::string_view b)
{
    // With both ends given, groups of different lengths are unequal and neither is read past its
    // end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A # starts a comment unless it stands inside quotes, where a backslash
// protects the quote after it.
std::string_view WithoutComment(std::string_view line)
{
    // In "a#b" # c the first # is kept and the second cuts the line. A quote of the other kind
    // inside is plain text, and a quote left open hides each # after it.
    char quote = 0;
    bool escaped = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if ((c == '\'' || c == '"') && !escaped) {
            if (!quote)
                quote = c;
            else if (quote == c)
                quote = 0;
        }
        if (!quote && c == '#')
            return line.substr(0, i);
        // A second backslash is itself escaped and protects nothing: in "a\\" # c the quote after
        // the two backslashes closes.
        escaped = quote && c == '\\' && !escaped;
    }
    return line;
}

// One pair of the same quotes around the whole value goes; then \n, \t,
// \r, \b, \s, \", \' and \\ are unescaped and any other backslash stays.
std::string Value(std::string_view value)
{
    value = Trimmed(value);
    // Spaces inside the quotes survive, as the trimming came before. A lone quote is its own front
    // and back; the size check keeps it as text.
    if (value.size() > 1 && (value.front() == '\'' || value.front() == '"') && value.front() == value.back())
        value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        // The index moves past the escaped character, so it cannot start another escape: \\n gives
        // a backslash and an n, not a line break.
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

// Both references must outlive the reader. Group state belongs to each ReadFile call, so only the
// arguments pass from file to file.
class OptionFileReader {
public:
    OptionFileReader(const std::vector<std::string>& groups, std::vector<std::string>& arguments)
        : m_groups(groups), m_arguments(arguments)
    {
    }

    // The depth is 0 for a file the caller names and grows by one with each include.
    void ReadFile(const std::string& path, int depth);

private:
    [[noreturn]] static void Fail(const std::string& path, int line, const std::string& what)
    {
        throw OptionFileError("The option file " + path + " cannot be read: " + what + " at line "
                              + std::to_string(line) + ".");
    }

    // A directive's argument: what follows the keyword and a space.
    static bool Directive(std::string_view line, std::string_view keyword, std::string_view& argument)
    {
        if (!StartsWith(line, keyword))
            return false;
        // What follows the keyword decides: "includedir /x" does not match "include", as a d comes
        // next.
        const std::string_view rest = line.substr(keyword.size());
        // The line's own end counts as the space after the keyword.
        if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front())))
            return false;
        argument = Trimmed(rest);
        return true;
    }

    void ReadFolder(const std::string& folder, int depth);
    bool InGroups(std::string_view group) const;

    const std::vector<std::string>& m_groups;
    std::vector<std::string>& m_arguments;
};

bool OptionFileReader::InGroups(std::string_view group) const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [&](const std::string& g) { return SameGroup(g, group); });
}

void OptionFileReader::ReadFolder(const std::string& folder, int depth)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        throw OptionFileError("The option folder " + folder + " named by !includedir cannot be read.");
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // A file named just ".cnf" is passed over.
        if (name.size() > 4 && name.ends_with(".cnf"))
            names.push_back(name);
    }
    // Closed before the first file is read, so a ReadFile that throws leaves no folder open and
    // nested folders do not pile up open ones.
    closedir(listing);
    // Sorted, so that the file that wins does not depend on the file system.
    std::sort(names.begin(), names.end());
    // The order is by byte: "10.cnf" is read before "9.cnf", and the latter wins.
    for (const std::string& name : names)
        ReadFile(folder + "/" + name, depth);
}

void OptionFileReader::ReadFile(const std::string& path, int depth)
{
    // A file that cannot be opened gives no lines: no options and no error, unlike a folder.
    std::ifstream file(path);
    // An included file starts outside any group and leaves the group of the including file as it
    // was.
    bool seenGroup = false;
    bool inGroup = false;
    int number = 0;
    for (std::string text; std::getline(file, text);) {
        ++number;
        std::string_view line = text;
        // min turns the npos of a blank line into its size, which gives an empty view instead of a
        // throw.
        line = line.substr(std::min(line.size(), line.find_first_not_of(kSpaces)));
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // Directives are followed in every group, also before the first one.
        if (line[0] == '!') {
            // This also ends a loop: a file with one line that includes itself is read eleven
            // times, at depths 0 to 10.
            if (depth >= kMaxIncludeDepth)
                continue;
            line = Trimmed(line.substr(1));
            std::string_view target;
            if (Directive(line, "includedir", target)) {
                if (target.empty())
                    Fail(path, number, "!includedir names no folder");
                ReadFolder(std::string(target), depth + 1);
            } else if (Directive(line, "include", target)) {
                if (target.empty())
                    Fail(path, number, "!include names no file");
                ReadFile(std::string(target), depth + 1);
            }
            // An unknown directive is passed over without an error.
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos)
                Fail(path, number, "a group has no closing ]");
            seenGroup = true;
            // In "[client]" close is 7, so six characters from 1 are the name. Text after the ] is
            // ignored.
            inGroup = InGroups(TrimmedRight(line.substr(1, close - 1)));
            continue;
        }
        if (!seenGroup)
            Fail(path, number, "an option stands before any [group]");
        // Lines of other groups are not checked further, so a mistake there stops nothing.
        if (!inGroup)
            continue;
        // Cut before the search for =, so that "ssl # a=b" is a bare "ssl".
        line = WithoutComment(line);
        const std::size_t equals = line.find('=');
        // Without an = the count is npos and the whole line is the name.
        const std::string name(TrimmedRight(line.substr(0, equals)));
        if (name.empty())
            Fail(path, number, "a value has no option name");
        // "host=" passes with an empty value; only a bare "host" is refused. The name stays as
        // written here.
        if (equals != std::string_view::npos)
            m_arguments.push_back("--" + name + "=" + Value(line.substr(equals + 1)));
        else if (TakesValue(name))
            Fail(path, number, "the option " + name + " has no value");
        else
            m_arguments.push_back("--" + name);
    }
}

// Empty also when nothing follows the prefix, so a bare "skip-" stays a name of its own.
std::string WithoutPrefix(const std::string& text, std::string_view prefix)
{
    return StartsWith(text, prefix) ? text.substr(prefix.size()) : std::string();
}

void SetOption(OptionValues& values, std::string_view written, std::string value)
{
    std::string name = CanonicalName(written);
    for (const char* negation : {"skip-", "disable-"}) {
        if (std::string bare = WithoutPrefix(name, negation); !bare.empty()) {
            name = std::move(bare);
            // The negation beats a written value: "skip-ssl=1" still sets "ssl" to "0".
            value.assign(1, '0');
        }
    }
    // The value is kept: a bare "enable-ssl" is "1", "enable-ssl=0" is "0".
    if (std::string bare = WithoutPrefix(name, "enable-"); !bare.empty())
        name = std::move(bare);
    values.insert_or_assign(std::move(name), std::move(value));
}

} // namespace

std::vector<std::string> ClientOptionFiles()
{
    std::vector<std::string> paths = {"/etc/my.cnf", "/etc/mysql/my.cnf"};
    const char* serverHome = std::getenv("MARIADB_HOME");
    // A MARIADB_HOME that is set but empty still hides MYSQL_HOME, and adds no path.
    if (!serverHome)
        serverHome = std::getenv("MYSQL_HOME");
    if (serverHome && *serverHome)
        paths.push_back(std::string(serverHome) + "/my.cnf");
    if (const char* home = std::getenv("HOME"); home && *home)
        paths.push_back(std::string(home) + "/.my.cnf");
    return paths;
}

std::vector<std::string> ReadOptionArguments(const std::vector<std::string>& paths,
                                             const std::vector<std::string>& groups)
{
    std::vector<std::string> arguments;
    OptionFileReader reader(groups, arguments);
    for (const std::string& path : paths)
        reader.ReadFile(path, 0);
    return arguments;
}

OptionValues ReadOptionFiles(const std::vector<std::string>& paths, const std::string& group)
{
    OptionValues values;
    // The order of the groups in this list gives none of them precedence: a [client] line in a
    // later file beats the program's own group in an earlier one.
    for (const std::string& argument :
         ReadOptionArguments(paths, {"client", "client-server", "client-mariadb", group})) {
        // The first = ends the name, as a name holds none. In "--port=3307" it is at 6: four
        // characters from 2 are "port", and the value starts at 7.
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos)
            SetOption(values, argument.substr(2), "1");
        else
            SetOption(values, argument.substr(2, equals - 2), argument.substr(equals + 1));
    }
    return values;
}

bool OptionIsYes(const std::string& value)
{
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Anything else is no, an empty value or "2" included.
    return lower == "1" || lower == "on" || lower == "true" || lower == "yes";
}
