#pragma once

// The commands' database work done straight on MySQL++, with no dialog: the
// baseline the program is measured against. Same connection options, same
// statement texts, same fetches and decoding, one connection per step as the
// commands open them.

#include "platform/cstring.h"

#include <mysql++/connection.h>
#include <mysql++/result.h>

#include <string>
#include <vector>

struct BareLogin {
    std::string loginId;
    std::string password;
};

// Connected as NoteConnection connects; closed when destroyed.
class BareConnection {
public:
    explicit BareConnection(const BareLogin& login);
    mysqlpp::StoreQueryResult Store(const std::string& statement);
    // Rows matched, as the found-rows option counts them.
    unsigned long long Exec(const std::string& statement);

private:
    mysqlpp::Connection m_connection{true};
};

// A note's five fields as typed or shown.
struct BareNote {
    CString date, subject, keywords, notes, remarks;
};

// The stored form of a typed note.
BareNote Encoded(const BareNote& typed);

// The subjects of a listing or a search, decoded, in the server's order.
std::vector<CString> BareListSubjects(const BareLogin& login);
std::vector<CString> BareSearch(const BareLogin& login, const CString& typedSearch);
// The last row of the subject, decoded; false when there is none.
bool BareOpen(const BareLogin& login, const CString& shownSubject, BareNote& note);
// Check, insert, list again; false (and nothing written) when the subject exists.
bool BareSaveNew(const BareLogin& login, const BareNote& typed, std::vector<CString>& relisted);
// Update, list again; the rows the update matched.
unsigned long long BareSaveOpened(const BareLogin& login, const BareNote& typed, std::vector<CString>& relisted);
// Delete, list again.
void BareDelete(const BareLogin& login, const CString& shownSubject, std::vector<CString>& relisted);
