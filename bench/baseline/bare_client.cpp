/*
 * Does each note command in steps: encode the text, build the statement, open a BareConnection,
 * run it, decode the rows. A connection lives only inside its own block, so one step's is closed
 * before the next step opens another, and the saving and deleting functions end by listing the
 * subjects again over a fresh one. MySQL++ exceptions are not caught here and reach the caller,
 * leaving the relisted output as it was.
 */
#include "bare_client.h"

#include "commands/note_connection.h"
#include "commands/note_statements.h"
#include "commands/note_text.h"
#include "commands/read_column.h"

#include <mysql++/options.h>
#include <mysql++/query.h>

namespace {

// SELECT * gives the table's order: date, subject, keywords, notes, remarks.
constexpr std::size_t kDateColumn = 0, kSubjectColumn = 1, kKeywordsColumn = 2, kNotesColumn = 3,
                      kRemarksColumn = 4;

// The statement must select the subject as its first column.
std::vector<CString> DecodedSubjects(const mysqlpp::StoreQueryResult& rows)
{
    std::vector<CString> subjects;
    subjects.reserve(rows.num_rows());
    // By index: a bare client knows its one column.
    for (const mysqlpp::Row& row : rows)
        subjects.push_back(DecodeNoteText(ReadColumn(row, std::size_t{0})));
    return subjects;
}

} // namespace

BareNote Encoded(const BareNote& typed)
{
    return {EncodeNoteText(typed.date), EncodeNoteText(typed.subject), EncodeNoteText(typed.keywords),
            EncodeNoteText(typed.notes), EncodeNoteText(typed.remarks)};
}

BareConnection::BareConnection(const BareLogin& login)
{
    // Options come before connect because they shape the session it opens; the connection takes
    // ownership of these new objects.
    m_connection.set_option(new mysqlpp::SetCharsetNameOption(kNoteCharacterSet));
    m_connection.set_option(new mysqlpp::InitCommandOption(kStrictSessionStatement));
    // Makes affected_rows count rows matched rather than rows changed, so saving an unchanged note
    // gives 1, not 0.
    m_connection.set_option(new mysqlpp::FoundRowsOption(true));
    m_connection.set_option(new mysqlpp::ConnectTimeoutOption(kConnectTimeoutSeconds));
    m_connection.connect("MyData", "localhost", login.loginId.c_str(), login.password.c_str());
}

mysqlpp::StoreQueryResult BareConnection::Store(const std::string& statement)
{
    // store() fetches the whole result to the client, so the rows stay usable after the connection
    // is gone.
    mysqlpp::Query query = m_connection.query(statement);
    return query.store();
}

unsigned long long BareConnection::Exec(const std::string& statement)
{
    mysqlpp::Query query = m_connection.query();
    query.exec(statement);
    return query.affected_rows();
}

std::vector<CString> BareListSubjects(const BareLogin& login)
{
    BareConnection connection(login);
    return DecodedSubjects(connection.Store(kListSubjectsStatement));
}

std::vector<CString> BareSearch(const BareLogin& login, const CString& typedSearch)
{
    const std::string statement = SearchSubjectsStatement(EncodeNoteText(typedSearch));
    BareConnection connection(login);
    return DecodedSubjects(connection.Store(statement));
}

bool BareOpen(const BareLogin& login, const CString& shownSubject, BareNote& note)
{
    const std::string statement = OpenNoteStatement(EncodeNoteText(shownSubject));
    bool found = false;
    {
        BareConnection connection(login);
        for (const mysqlpp::Row& row : connection.Store(statement)) {
            // Each row overwrites the one before; with no row, note keeps what the caller passed
            // in.
            note = {ReadColumn(row, kDateColumn), ReadColumn(row, kSubjectColumn), ReadColumn(row, kKeywordsColumn),
                    ReadColumn(row, kNotesColumn), ReadColumn(row, kRemarksColumn)};
            found = true;
        }
    }
    // The connection is already closed here, so decoding does not hold it open. The date is left
    // as read.
    if (found)
        note = {note.date, DecodeNoteText(note.subject), DecodeNoteText(note.keywords),
                DecodeNoteText(note.notes), DecodeNoteText(note.remarks)};
    return found;
}

bool BareSaveNew(const BareLogin& login, const BareNote& typed, std::vector<CString>& relisted)
{
    const BareNote stored = Encoded(typed);
    {
        BareConnection connection(login);
        // A taken subject returns before the insert and leaves relisted untouched.
        if (connection.Store(SubjectExistsStatement(stored.subject)).num_rows() > 0)
            return false;
    }
    {
        BareConnection connection(login);
        connection.Exec(InsertNoteStatement(stored.date, stored.subject, stored.keywords, stored.notes,
                                            stored.remarks));
    }
    relisted = BareListSubjects(login);
    return true;
}

unsigned long long BareSaveOpened(const BareLogin& login, const BareNote& typed, std::vector<CString>& relisted)
{
    const BareNote stored = Encoded(typed);
    unsigned long long matched = 0;
    {
        BareConnection connection(login);
        // No match gives 0 rather than an exception, and the listing still follows.
        matched = connection.Exec(
            UpdateNoteStatement(stored.date, stored.keywords, stored.notes, stored.remarks, stored.subject));
    }
    relisted = BareListSubjects(login);
    return matched;
}

void BareDelete(const BareLogin& login, const CString& shownSubject, std::vector<CString>& relisted)
{
    {
        BareConnection connection(login);
        // The count Exec returns is dropped, so the caller learns of a failure only by exception.
        connection.Exec(DeleteNoteStatement(EncodeNoteText(shownSubject)));
    }
    relisted = BareListSubjects(login);
}
