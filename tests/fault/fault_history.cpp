/*
 * Turns commands and faults into lines of text and back. WriteCommand and ReadCommand go through
 * the same fields in the same order, with a count before each of the two lists, so a change to one
 * needs the same change in the other. ReadDeskHistory cuts a desk's file into lines, reads each
 * through ReadCommand and folds the begun and the finished line of a command into one. Faults have
 * a simpler form, split at white space and with no escaping.
 */
#include "fault_history.h"

#include <cstdlib>
#include <ostream>
#include <sstream>

namespace {

// Indexed by the value of CommandKind, so the order must be the enum's. ReadCommand's 5 is the
// number of names here and has to grow with them.
constexpr const char* kKindNames[] = {"add", "update", "delete", "open", "search"};

// The backslash is escaped too; otherwise a text holding a backslash and a t would read back as a
// tab.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\t': escaped += "\\t"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string Unescaped(const std::string& field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        // Steps past the escaped character, so two backslashes and an n give one backslash and an
        // n, not a newline.
        switch (field[++i]) {
        case 't': text += '\t'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        default: text += field[i];
        }
    }
    return text;
}

// Reads the fields of a line one by one.
class Fields {
public:
    // Keeps only a reference, so the line must outlive this object.
    explicit Fields(const std::string& line) : m_line(line) {}

    std::string Next()
    {
        // Standing exactly at the end is still a field, an empty one: "a" and a tab give "a", then
        // "". Only one step beyond it is the line used up.
        if (m_at > m_line.size()) {
            m_failed = true;
            return {};
        }
        // Splits before unescaping: a tab inside a field is written as an escape, so a real tab is
        // always a separator.
        const std::size_t tab = m_line.find('\t', m_at);
        const std::size_t stop = tab == std::string::npos ? m_line.size() : tab;
        std::string field = Unescaped(m_line.substr(m_at, stop - m_at));
        m_at = stop + 1;
        return field;
    }

    long long Number()
    {
        const std::string field = Next();
        try {
            return std::stoll(field);
        } catch (const std::exception&) {
            // A field that is no number, or too large a one, marks the line as failed just as a
            // missing field does; the 0 returned also keeps a list's loop from starting.
            m_failed = true;
            return 0;
        }
    }

    // Whether a field was asked for that the line did not have.
    bool Missing() const { return m_failed; }
    // Whether every field was read, and no more.
    bool Whole() const { return !m_failed && m_at > m_line.size(); }

private:
    const std::string& m_line;
    std::size_t m_at = 0;
    bool m_failed = false;
};

} // namespace

const char* KindName(CommandKind kind)
{
    return kKindNames[static_cast<int>(kind)];
}

void WriteCommand(std::ostream& out, const Command& command)
{
    out << command.desk << '\t' << command.serial << '\t' << KindName(command.kind) << '\t'
        << Escaped(command.subject) << '\t' << Escaped(command.token) << '\t' << command.start << '\t'
        << command.end << '\t' << command.told.size();
    for (const Told& told : command.told)
        out << '\t' << Escaped(told.caption) << '\t' << Escaped(told.text);
    out << '\t' << command.shown.size();
    for (const std::string& shown : command.shown)
        out << '\t' << Escaped(shown);
    out << '\n';
}

std::optional<Command> ReadCommand(const std::string& line)
{
    Fields fields(line);
    Command command;
    command.desk = static_cast<int>(fields.Number());
    command.serial = static_cast<int>(fields.Number());
    const std::string kind = fields.Next();
    int index = 0;
    while (index < 5 && kind != kKindNames[index])
        ++index;
    if (index == 5)
        return std::nullopt;
    command.kind = static_cast<CommandKind>(index);
    command.subject = fields.Next();
    command.token = fields.Next();
    command.start = fields.Number();
    command.end = fields.Number();
    // The count comes from the file, so the loop also stops once the fields run out; a count far
    // beyond the line costs no more than one extra turn.
    for (long long told = fields.Number(); told > 0 && !fields.Missing(); --told) {
        std::string caption = fields.Next();
        command.told.push_back({std::move(caption), fields.Next()});
    }
    for (long long shown = fields.Number(); shown > 0 && !fields.Missing(); --shown)
        command.shown.push_back(fields.Next());
    // The one check for all the fields above: too few, too many or a bad number each reject the
    // line.
    if (!fields.Whole())
        return std::nullopt;
    return command;
}

DeskHistory ReadDeskHistory(const std::string& text)
{
    DeskHistory history;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        // Without its newline the last line may lack part of its end, so it is dropped unread even
        // if it would parse.
        if (newline == std::string::npos) {
            history.cutShort = true;
            break;
        }
        const std::string line = text.substr(at, newline - at);
        at = newline + 1;
        std::optional<Command> command = ReadCommand(line);
        if (!command) {
            // Reading stops at the first bad line; the commands before it are kept.
            history.unreadable = line;
            break;
        }
        // The whole line follows the begun one of the same command.
        std::vector<Command>& commands = history.commands;
        // With serial 7 begun (end 0) and then serial 7 finished, the second replaces the first.
        // If serial 8 came next instead, 7 would stay with end 0, as never finished.
        if (!commands.empty() && commands.back().end == 0 && commands.back().serial == command->serial)
            commands.back() = std::move(*command);
        else
            commands.push_back(std::move(*command));
    }
    return history;
}

// 0 stands for no single node: the fact is absent or is not a number.
int Fault::Node() const
{
    const auto node = facts.find("node");
    return node == facts.end() ? 0 : std::atoi(node->second.c_str());
}

std::optional<Fault> ReadFault(const std::string& line)
{
    std::istringstream in(line);
    Fault fault;
    if (!(in >> fault.kind >> fault.start >> fault.end))
        return std::nullopt;
    for (std::string fact; in >> fact;) {
        // Split at the first equals sign, so a value may be empty or hold another one, but a fact
        // needs a name. "kill 100 250 node=2" gives a fault whose Node() is 2.
        const std::size_t equals = fact.find('=');
        if (equals == std::string::npos || equals == 0)
            return std::nullopt;
        fault.facts[fact.substr(0, equals)] = fact.substr(equals + 1);
    }
    return fault;
}
