#pragma once

#include "dialog/notes_dlg.h"
#include "test_server.h"

#include <string>
#include <vector>

class QWidget;

// The ids of the five note boxes, in table order.
inline constexpr int kNoteBoxes[] = {IDC_DATE, IDC_SUBJECT, IDC_KEYWORDS, IDC_NOTES, IDC_REMARKS};

// A message box the dialog asked for, with what the server looked like then.
struct RecordedBox {
    std::string text;
    std::string caption;
    UINT type;
    // Connections the test login held open while the box was up; -1 when
    // the driver was told not to look.
    int openConnections;
};

using Boxes = std::vector<RecordedBox>;

// The real notes dialog on real widgets, driven the way a user would: by
// control id, through the widgets. Every message box is recorded and
// answered with OK at once.
class DialogDriver {
public:
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    QWidget* Control(int id) const;
    bool IsEnabled(int id) const;
    // The box's text, as shown.
    std::string Text(int id) const;
    // Replaces the box's text as typing would, marking it edited.
    void Type(int id, const std::string& text);
    void Click(int id);

    // The five note boxes, in table order.
    void TypeNote(const NoteRow& note);
    NoteRow ShownNote() const;

    std::vector<std::string> ListEntries() const;
    // Selects an entry by its text (the first equal one); false if absent.
    bool Select(const std::string& entry);
    // Double-clicks an entry, or the list's empty part for an empty text.
    void DoubleClick(const std::string& entry);

    // Types the test login, presses Login and expects no message.
    void LogIn();

    // Takes the boxes recorded so far.
    Boxes TakeBoxes();
    // Whether boxes record the server's open connections (a hung server
    // would make that wait).
    void SetObserveConnections(bool observe) { m_observeConnections = observe; }

    CNotesDlg& Dialog() { return m_dialog; }

private:
    CNotesDlg m_dialog;
    Boxes m_boxes;
    bool m_observeConnections = true;
};

// Makes the window the active one, as a click on it would; keys go to the
// active window only.
void Activate(QWidget* window);

char* toString(const RecordedBox& box);
bool operator==(const RecordedBox& recorded, const RecordedBox& expected);

// An expected box; openConnections is not compared.
RecordedBox Box(std::string text, std::string caption, UINT type = MB_OK | MB_ICONEXCLAMATION);

inline const RecordedBox kAdded = Box("Record Added!", "Query Success!");
inline const RecordedBox kUpdated = Box("Record Updated!", "Query Success!");
inline const RecordedBox kDeleted = Box("Record Deleted!", "Query Success!");
inline const RecordedBox kNothingSelected = Box("No item selected!", "Item Selection Error", MB_OK | MB_ICONERROR);

// Exactly one box, with this caption and a text holding this part; the
// rest of a server's message varies with its version.
void VerifyOneError(const Boxes& boxes, const char* caption, const char* text);
