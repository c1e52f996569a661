#pragma once

#include "dialog/notes_dlg.h"
#include "test_server.h"

#include <QStringList>

#include <string>
#include <vector>

class QWidget;

// A message box the dialog asked for, with what the server looked like then.
struct RecordedBox {
    std::string text;
    std::string caption;
    UINT type;
    // Connections the test login held open while the box was up; -1 when
    // the driver was told not to look.
    int openConnections;
};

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
    std::vector<RecordedBox> TakeBoxes();
    // Whether boxes record the server's open connections (a hung server
    // would make that wait).
    void SetObserveConnections(bool observe) { m_observeConnections = observe; }

    CNotesDlg& Dialog() { return m_dialog; }

private:
    CNotesDlg m_dialog;
    std::vector<RecordedBox> m_boxes;
    bool m_observeConnections = true;
};

char* toString(const RecordedBox& box);
bool operator==(const RecordedBox& recorded, const RecordedBox& expected);

// An expected box; openConnections is not compared.
RecordedBox Box(std::string text, std::string caption, UINT type = MB_OK | MB_ICONEXCLAMATION);
