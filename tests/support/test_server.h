#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One row of the notes table, as stored; nullopt is SQL NULL.
struct NoteRow {
    std::optional<std::string> date;
    std::optional<std::string> subject;
    std::optional<std::string> keywords;
    std::optional<std::string> notes;
    std::optional<std::string> remarks;

    friend bool operator==(const NoteRow&, const NoteRow&) = default;
};

// A note whose five fields are all set.
NoteRow Note(std::string date, std::string subject, std::string keywords, std::string notes,
             std::string remarks);

// A text as the table keeps it: ' as ^ and \ as `. Written out here, not
// taken from the program, so tests check its encoder.
std::string StoredForm(std::string text);

// Lets QCOMPARE print rows.
char* toString(const NoteRow& row);
char* toString(const std::vector<NoteRow>& rows);

// Runs scripts/NAME with bash, its output shown; true when it ends with 0
// within three minutes.
bool RunScript(const std::string& name, const std::vector<std::string>& arguments);

// The MariaDB the test run started, reached as the OS user over its socket.
class TestServer {
public:
    // A login with the four row rights; the password has a quote and a
    // backslash in it, since it goes to the server as typed.
    static constexpr const char* kLoginId = "kivrano_tester";
    static constexpr const char* kPassword = "pa55 w'rd\\";

    static TestServer& Get();

    // Runs a statement as the administrator.
    void Execute(const std::string& statement);
    // The first column of the first row of a query run as the administrator.
    std::string QueryValue(const std::string& statement);

    // Puts back the table as it is created for a new user, with these rows.
    void ResetRows(const std::vector<NoteRow>& rows);
    // Adds count notes with subjects prefix0000001, prefix0000002, ...
    void AddGeneratedNotes(int count, const std::string& prefix);
    // Every row, ordered by subject bytes (server order is no promise).
    std::vector<NoteRow> Rows();

    // Connections the test login holds open right now.
    int OpenConnections();
    // Those still open once a closed one has had up to patience to go: a
    // client's quit does not wait for the server to drop the connection.
    int ConnectionsLeftOpen(std::chrono::milliseconds patience = std::chrono::seconds(1));
    // Waits until some client's statement waits for a row lock that another
    // holds; false when none did within ten seconds.
    bool AwaitLockWait();
    // Statements run so far that change rows or tables, by any client.
    long long WriteStatements();
    // The server process, for tests that kill or pause it.
    int ServerPid();

    // Stops or starts the server, keeping its data; false on failure.
    bool Stop();
    bool Start();

private:
    TestServer();
    bool RunSandbox(const char* command);
    void CreateLogin();
};
