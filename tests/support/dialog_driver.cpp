/*
 * Puts a test in the user's place: widgets are looked up by control id, get input through Qt, and
 * are read back for the result. A click runs the dialog's own handlers, and the message boxes
 * these ask for land in m_boxes through the hook, until TakeBoxes empties it. The hook,
 * theApp.m_pMainWnd and g_nEditMode belong to the whole process, so only one driver may live at a
 * time. A control that is absent or of the wrong kind ends the program through qFatal.
 */
#include "dialog_driver.h"

#include "app/notes_app.h"
#include "platform/message_box.h"
#include "platform/qt/edit/note_text_edit.h"
#include "test_server.h"

#include <mysql++/exceptions.h>

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <chrono>

// The real application object, with its resources and its help command.
extern CNotesApp theApp;

namespace {

// -1 when no server answers: window tests run without one. A connection
// closed just before may still be listed for a moment, as a client's quit
// does not wait for the server; one that is really open stays listed. A
// success box is shown while its connection is open, so the wait is short.
int OpenConnectionsIfAny()
{
    try {
        return TestServer::Get().ConnectionsLeftOpen(std::chrono::milliseconds(20));
    } catch (const mysqlpp::Exception&) {
        return -1;
    }
}

QPoint EmptyPartOf(const QListView* list)
{
    // One pixel in from the last one: a viewport of 200 by 100 gives (198, 98). It is empty only
    // while the entries end above it.
    return QPoint(list->viewport()->width() - 2, list->viewport()->height() - 2);
}

} // namespace

DialogDriver::DialogDriver()
{
    // Set before Create, so that a box asked for during creation is recorded too. The lambda holds
    // this, which is why the destructor has to take the hook away.
    SetMessageBoxHook([this](const MessageBoxRequest& request) {
        const int connections = m_observeConnections ? OpenConnectionsIfAny() : -1;
        m_boxes.push_back({request.text, request.caption, request.type, connections});
        return IDOK;
    });
    theApp.m_pMainWnd = &m_dialog;
    if (!m_dialog.Create())
        qFatal("the notes dialog could not be created");
}

DialogDriver::~DialogDriver()
{
    // The window goes first, while the hook and the main window pointer still stand, so a box
    // raised on the way out is still answered. g_nEditMode outlives the dialog and is zeroed for
    // the next driver.
    m_dialog.DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    SetMessageBoxHook({});
    g_nEditMode = 0;
}

QWidget* DialogDriver::Control(int id) const
{
    // The cast lets the const readers share this lookup; nothing is changed through it here.
    QWidget* window = const_cast<CNotesDlg&>(m_dialog).GetWidget();
    // A control's object name is its id in decimal, so id 1001 is sought as "1001", at any depth
    // below the window.
    QWidget* control = window->findChild<QWidget*>(QString::number(id));
    if (!control)
        qFatal("no control %d", id);
    return control;
}

bool DialogDriver::IsEnabled(int id) const
{
    return Control(id)->isEnabled();
}

std::string DialogDriver::Text(int id) const
{
    QWidget* control = Control(id);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text().toStdString();
    if (auto* multiLine = qobject_cast<NoteTextEdit*>(control))
        return multiLine->NoteText().toStdString();
    // qFatal does not return, so no value is needed after it.
    qFatal("control %d holds no text", id);
}

void DialogDriver::Type(int id, const std::string& text)
{
    QWidget* control = Control(id);
    const QString typed = QString::fromStdString(text);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        // With everything selected, insert replaces the old text instead of adding to it.
        line->selectAll();
        line->insert(typed);
        // Set by hand because putting an empty text into an empty box changes nothing, yet must
        // count as an edit.
        line->setModified(true);
    } else if (auto* multiLine = qobject_cast<NoteTextEdit*>(control)) {
        // The bytes as given, line breaks and all: a paste would give its
        // breaks the note's kind.
        multiLine->ReplaceNoteText(typed);
    } else {
        qFatal("control %d takes no text", id);
    }
}

void DialogDriver::Click(int id)
{
    auto* button = qobject_cast<QPushButton*>(Control(id));
    if (!button)
        qFatal("control %d is no button", id);
    // Press and release are delivered before this returns, so boxes from a directly connected
    // handler are already recorded.
    QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

// The fields behind kNoteBoxes, in the same order.
constexpr std::optional<std::string> NoteRow::*kNoteFields[] = {&NoteRow::date, &NoteRow::subject,
                                                               &NoteRow::keywords, &NoteRow::notes,
                                                               &NoteRow::remarks};

} // namespace

void DialogDriver::TypeNote(const NoteRow& note)
{
    // By reference: a note can be a megabyte.
    for (int index = 0; index < 5; ++index) {
        // A field without a value empties its box, so that nothing of an earlier note stays
        // behind.
        const std::optional<std::string>& field = note.*kNoteFields[index];
        if (field)
            Type(kNoteBoxes[index], *field);
        else
            Type(kNoteBoxes[index], std::string());
    }
}

NoteRow DialogDriver::ShownNote() const
{
    NoteRow shown;
    // Each field gets a value, an empty box giving an empty string. A note typed with a NULL field
    // therefore does not compare equal to what is shown.
    for (int index = 0; index < 5; ++index)
        shown.*kNoteFields[index] = Text(kNoteBoxes[index]);
    return shown;
}

std::vector<std::string> DialogDriver::ListEntries() const
{
    auto* list = qobject_cast<QListView*>(Control(IDC_SUBJECTLIST));
    // Lets events already posted be handled first, so that the model is read in its current state.
    QCoreApplication::processEvents();
    std::vector<std::string> entries;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        entries.push_back(list->model()->index(row, 0).data().toString().toStdString());
    return entries;
}

bool DialogDriver::Select(const std::string& entry)
{
    auto* list = qobject_cast<QListView*>(Control(IDC_SUBJECTLIST));
    QCoreApplication::processEvents();
    const QString wanted = QString::fromStdString(entry);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == wanted) {
            // DoubleClick relies on this scroll: it clicks the entry's centre, which must lie
            // inside the viewport.
            list->scrollTo(index);
            list->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void DialogDriver::DoubleClick(const std::string& entry)
{
    auto* list = qobject_cast<QListView*>(Control(IDC_SUBJECTLIST));
    QPoint where = EmptyPartOf(list);
    if (!entry.empty()) {
        if (!Select(entry))
            qFatal("no entry %s", entry.c_str());
        where = list->visualRect(list->currentIndex()).center();
    }
    // Item views take their mouse events on the viewport, and visualRect is in its coordinates
    // too.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where);
}

void DialogDriver::LogIn()
{
    Type(IDC_LOGINID, TestServer::kLoginId);
    Type(IDC_PASSWORD, TestServer::kPassword);
    Click(IDC_LOGIN);
    // A box only gives a warning here, and the test goes on. Taking the boxes also means that the
    // test's next TakeBoxes starts after the login.
    for (const RecordedBox& box : TakeBoxes())
        qWarning("unexpected box at login: %s / %s", box.caption.c_str(), box.text.c_str());
}

Boxes DialogDriver::TakeBoxes()
{
    // The exchange surely leaves m_boxes empty, which a plain move would not promise.
    return std::exchange(m_boxes, {});
}

void Activate(QWidget* window)
{
    window->activateWindow();
    // On failure QVERIFY marks the test as failed but returns from this function only; the caller
    // runs on.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

char* toString(const RecordedBox& box)
{
    // QCOMPARE frees the text with delete[], so it must come from qstrdup. The type is in
    // hexadecimal: 48 prints as 0x30.
    return qstrdup(QByteArray::fromStdString("[" + box.caption + "] " + box.text + " (0x"
                                             + QByteArray::number(box.type, 16).toStdString() + ")")
                       .constData());
}

bool operator==(const RecordedBox& recorded, const RecordedBox& expected)
{
    return recorded.text == expected.text && recorded.caption == expected.caption && recorded.type == expected.type;
}

RecordedBox Box(std::string text, std::string caption, UINT type)
{
    return {std::move(text), std::move(caption), type, -1};
}

void VerifyOneError(const Boxes& boxes, const char* caption, const char* text)
{
    // Comes first because it returns on a mismatch, which keeps boxes[0] from being read in an
    // empty list.
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string(caption));
    QVERIFY2(boxes[0].text.find(text) != std::string::npos, boxes[0].text.c_str());
}
