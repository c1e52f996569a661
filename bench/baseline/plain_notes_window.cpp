/*
 * Builds the whole window in its constructor, laid out from dialog units, and ties the controls to
 * slots; those that need the database read the boxes, make one bare client call and show the
 * result. Subjects pass through m_model, to which ShowSubjects adds, so slots that want a fresh
 * list empty it first. m_editing decides whether OnSave updates or inserts: OnOpen sets it, and
 * the slots that start afresh clear it. The login boxes are read again for each call, since no
 * connection is kept. MySQL++ exceptions are caught in the slots or in QueryUnderWaitCursor and
 * told through Tell.
 */
#include "plain_notes_window.h"

#include "bare_client.h"

#include "dialog/app_icon.h"
#include "platform/qt/frame_style.h"

#include <mysql++/exceptions.h>

#include <QCollator>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kHorizontalExtent = 2048;

QFont WindowFont()
{
    // Falls back to the desktop's general font when the family is not installed; either way the
    // size is 8 points.
    QFont font = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
        ? QFont(QStringLiteral("MS Sans Serif"))
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

// Every row as wide as the list scrolls sideways.
class WideRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {kHorizontalExtent, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

QLineEdit* LineBox(QWidget* parent, const char* name, bool hidden = false)
{
    auto* box = new QLineEdit(parent);
    // Lifts QLineEdit's default limit of 32767 characters, past which text would be cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setAccessibleName(QString::fromUtf8(name));
    if (hidden)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

QPlainTextEdit* TextBox(QWidget* parent, const char* name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setAccessibleName(QString::fromUtf8(name));
    return box;
}

QPushButton* Button(QWidget* parent, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a line box would
    // then press one.
    button->setAutoDefault(false);
    return button;
}

QListView* SubjectView(QWidget* parent)
{
    auto* view = new QListView(parent);
    // setItemDelegate takes no ownership; the view as parent is what deletes the delegate.
    view->setItemDelegate(new WideRows(view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With uniform sizes the view measures one row for all, and batched layout lets a long list be
    // laid out in pieces between events.
    view->setUniformItemSizes(true);
    view->setLayoutMode(QListView::Batched);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setAccessibleName(QStringLiteral("List of Subjects"));
    return view;
}

std::vector<QString> ToQt(const std::vector<CString>& texts)
{
    std::vector<QString> converted;
    converted.reserve(texts.size());
    for (const CString& text : texts)
        converted.push_back(QString::fromStdString(text.str()));
    return converted;
}

CString FromQt(const QString& text)
{
    return CString(text.toStdString());
}

} // namespace

PlainNotesWindow::PlainNotesWindow(MessageAnswer answer)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_model(new QStringListModel(this)), m_answer(std::move(answer))
{
    setWindowTitle(QStringLiteral("Kivrano - Press F1 Key for help"));
    // The font first, so that the controls are made in it rather than
    // changed to it.
    setFont(WindowFont());
    // Creation order matters: it is the default tab order, and WindowDifference pairs the two
    // windows' children by index, so a control made out of turn would be compared with the wrong
    // one.
    loginId = LineBox(this, "Login ID");
    password = LineBox(this, "Password", true);
    login = Button(this, "Login");
    searchText = LineBox(this, "Search text");
    search = Button(this, "Search");
    subjects = SubjectView(this);
    date = LineBox(this, "Date");
    subject = LineBox(this, "Subject");
    keywords = LineBox(this, "Keywords");
    notes = TextBox(this, "Notes");
    remarks = TextBox(this, "Remarks");
    save = Button(this, "Save");
    remove = Button(this, "Delete");
    clear = Button(this, "Clear");
    reload = Button(this, "Reload");
    logout = Button(this, "Logout");
    QIcon icon;
    icon.addPixmap(QPixmap(kAppIcon32));
    icon.addPixmap(QPixmap(kAppIcon16));
    setWindowIcon(icon);
    subjects->setModel(m_model);
    QPushButton* close = Button(this, "Close");
    close->setFocusPolicy(Qt::ClickFocus);

    // Dialog units: a quarter of the average character width, an eighth of
    // the line height.
    const QFontMetrics metrics(font());
    // Average width over the 52 letters, rounded to the nearest pixel: 338 pixels / 26 is 13, plus
    // 1 is 14, halved gives 7 for an average of 6.5.
    const int unitWidth = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int unitHeight = metrics.height();
    // Each coordinate is scaled and rounded by itself. With a unit width of 7 and height of 13,
    // (48, 15, 65, 12) becomes x 84, y 24 (from 24.375), width 114 (from 113.75) and height 20
    // (from 19.5, as lround rounds halves away from zero).
    auto units = [&](int x, int y, int cx, int cy) {
        auto scale = [](int value, int unit, int per) { return static_cast<int>(std::lround(double(value) * unit / per)); };
        return QRect(scale(x, unitWidth, 4), scale(y, unitHeight, 8), scale(cx, unitWidth, 4), scale(cy, unitHeight, 8));
    };
    setFixedSize(units(0, 0, 473, 290).size());
    const int rightEdge = units(0, 0, 473, 0).width() - units(0, 0, 7, 0).width();

    loginId->setGeometry(units(48, 15, 65, 12));
    password->setGeometry(units(158, 15, 57, 12));
    login->setGeometry(units(225, 15, 32, 13));
    searchText->setGeometry(units(324, 15, 75, 12));
    search->setGeometry(units(408, 15, 38, 13));
    subjects->setGeometry(units(18, 54, 138, 215));
    date->setGeometry(units(203, 56, 47, 11));
    subject->setGeometry(units(203, 78, 251, 12));
    keywords->setGeometry(units(203, 99, 251, 12));
    notes->setGeometry(units(203, 120, 250, 74));
    remarks->setGeometry(units(203, 201, 250, 41));
    save->setGeometry(units(173, 260, 34, 14));
    remove->setGeometry(units(235, 260, 34, 14));
    clear->setGeometry(units(297, 260, 34, 14));
    reload->setGeometry(units(359, 260, 34, 14));
    logout->setGeometry(units(270, 15, 33, 12));
    close->setGeometry(units(421, 260, 34, 14));

    auto frame = [&](int x, int y, int cx, int cy) {
        auto* box = new QGroupBox(this);
        // Frames are made after the controls they surround, so each is lowered behind them and
        // lets mouse clicks through.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setGeometry(units(x, y, cx, cy));
        box->lower();
    };
    // A label whose text is wider than its place grows to the right, up to
    // the margin.
    auto label = [&](const char* text, int x, int y, int cx, int cy) {
        auto* shown = new QLabel(QString::fromUtf8(text), this);
        shown->setTextFormat(Qt::PlainText);
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown->setWordWrap(true);
        const QRect place = units(x, y, cx, cy);
        shown->setGeometry(place);
        // At unit width 7, "Date:" has 32 pixels at x 320 and the right margin is at 816; a text
        // of 36 needs 38 and gets them, as up to 816 - 320 = 496 are free.
        const int needed = metrics.horizontalAdvance(shown->text()) + 2;
        if (needed > place.width())
            shown->resize(std::min(needed, rightEdge - place.x()), place.height());
    };
    frame(5, 3, 461, 280);
    label("Date:", 183, 57, 18, 8);
    label("Subject:", 174, 79, 27, 8);
    label("Keywords:", 168, 101, 33, 8);
    label("Notes:", 180, 123, 21, 8);
    label("Remarks:", 170, 201, 31, 8);
    label("Login ID:", 15, 17, 29, 8);
    label("Password:", 122, 17, 33, 8);
    label("List of Subjects", 18, 41, 51, 8);
    frame(13, 35, 147, 241);
    frame(163, 35, 297, 215);
    label("Date format is: YYYY-MM-DD", 257, 58, 94, 8);
    // The program's look: frames drawn as filled bands.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setStyle(CrispFrameStyle());

    for (QPushButton* button : {save, remove, clear, reload, search, logout})
        button->setEnabled(false);
    loginId->setFocus();

    connect(login, &QPushButton::clicked, this, &PlainNotesWindow::OnLogin);
    connect(search, &QPushButton::clicked, this, &PlainNotesWindow::OnSearch);
    // OnOpen ignores the clicked index and works on the selection instead.
    connect(subjects, &QListView::doubleClicked, this, &PlainNotesWindow::OnOpen);
    connect(save, &QPushButton::clicked, this, &PlainNotesWindow::OnSave);
    connect(remove, &QPushButton::clicked, this, &PlainNotesWindow::OnDelete);
    connect(clear, &QPushButton::clicked, this, &PlainNotesWindow::OnClear);
    connect(reload, &QPushButton::clicked, this, &PlainNotesWindow::OnReload);
    connect(logout, &QPushButton::clicked, this, &PlainNotesWindow::OnLogout);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // This shortcut and the next have empty handlers: the keys are taken here and nothing happens.
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(menuKey, &QShortcut::activated, this, [] {});
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setContext(Qt::ApplicationShortcut);
    connect(helpKey, &QShortcut::activated, this, [] {});

    // Centred on the primary screen's area free of panels; size() is final because setFixedSize
    // has run.
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    move(placed.topLeft());
}

void PlainNotesWindow::OnLogin()
{
    const BareLogin typed{loginId->text().toStdString(), password->text().toStdString()};
    if (typed.loginId.empty()) {
        Tell(QMessageBox::Warning, QStringLiteral("Input Error!"), QStringLiteral("Please enter Login ID!"));
        loginId->setFocus();
        return;
    }
    try {
        // The listing doubles as the login check: if it throws, the controls stay as they were and
        // the user can try again. The subjects are added to those already shown.
        ShowSubjects(ToQt(BareListSubjects(typed)));
    } catch (const mysqlpp::Exception& error) {
        TellConnectError(QString::fromUtf8(error.what()));
        return;
    }
    SetLoggedIn();
    m_editing = false;
}

void PlainNotesWindow::OnReload()
{
    // Emptied first because OnLogin adds to the model. When the login fails the list stays empty,
    // yet the note still leaves editing mode below.
    m_model->setStringList({});
    OnLogin();
    subject->setEnabled(true);
    m_editing = false;
}

void PlainNotesWindow::OnSearch()
{
    const BareLogin typed{loginId->text().toStdString(), password->text().toStdString()};
    const QString text = searchText->text();
    if (typed.loginId.empty() || text.isEmpty()) {
        Tell(QMessageBox::Warning, QStringLiteral("Input Error!"),
             typed.loginId.empty() ? QStringLiteral("Please enter Login ID!")
                                   : QStringLiteral("Please enter a search string!"));
        return;
    }
    // ShowSubjects adds, so the old list must go first; a failed search leaves it empty and
    // m_editing unchanged.
    m_model->setStringList({});
    try {
        ShowSubjects(ToQt(BareSearch(typed, FromQt(text))));
    } catch (const mysqlpp::Exception& error) {
        TellConnectError(QString::fromUtf8(error.what()));
        return;
    }
    m_editing = false;
}

void PlainNotesWindow::OnOpen()
{
    const QString selected = SelectedSubject();
    // Null marks no selection, which SelectedSubject has already told the user.
    if (selected.isNull())
        return;
    BareNote note;
    bool found = false;
    // The work fills found and note by reference; the boxes are not touched until the query has
    // succeeded and a row was found.
    if (!QueryUnderWaitCursor([&] {
            found = BareOpen({loginId->text().toStdString(), password->text().toStdString()}, FromQt(selected), note);
        }))
        return;
    if (!found) {
        TellConnectError(QStringLiteral("This note no longer exists."));
        return;
    }
    date->setText(QString::fromStdString(note.date.str()));
    subject->setText(QString::fromStdString(note.subject.str()));
    keywords->setText(QString::fromStdString(note.keywords.str()));
    notes->setPlainText(QString::fromStdString(note.notes.str()));
    remarks->setPlainText(QString::fromStdString(note.remarks.str()));
    // The subject names the row a later save updates, so it is locked while the note is being
    // edited.
    subject->setEnabled(false);
    m_editing = true;
}

void PlainNotesWindow::OnSave()
{
    const BareLogin typed{loginId->text().toStdString(), password->text().toStdString()};
    const BareNote note{FromQt(date->text()), FromQt(subject->text()), FromQt(keywords->text()),
                        FromQt(notes->toPlainText()), FromQt(remarks->toPlainText())};
    if (typed.loginId.empty()) {
        Tell(QMessageBox::Warning, QStringLiteral("Input Error!"), QStringLiteral("Please enter Login ID!"));
        return;
    }
    // Also guards the date check below: front() needs a non-empty text.
    if (note.date.IsEmpty() || note.subject.IsEmpty() || note.keywords.IsEmpty() || note.notes.IsEmpty()
        || note.remarks.IsEmpty()) {
        Tell(QMessageBox::Warning, QStringLiteral("Input Error!"), QStringLiteral("All input fields cannot be blank!"));
        return;
    }
    // Only the first character is looked at: "2024-01-05" passes on its 2, "May 5" is refused at
    // the M.
    if (!QStringLiteral("-:.0123456789").contains(date->text().front())) {
        Tell(QMessageBox::Warning, QStringLiteral("Input Error!"), QStringLiteral("Date format is YYYY:MM:DD!"));
        return;
    }
    std::vector<CString> relisted;
    try {
        // On success either call returns with relisted already filled, so the box can be told
        // before the window is refilled.
        if (m_editing) {
            BareSaveOpened(typed, note, relisted);
            Tell(QMessageBox::Warning, QStringLiteral("Query Success!"), QStringLiteral("Record Updated!"));
        } else if (BareSaveNew(typed, note, relisted)) {
            Tell(QMessageBox::Warning, QStringLiteral("Query Success!"), QStringLiteral("Record Added!"));
        } else {
            Tell(QMessageBox::Warning, QStringLiteral("Duplicate Subject!"), QStringLiteral("Subject already exists!"));
            // The typed note stays in the boxes, so the subject can be changed and saved again.
            return;
        }
    } catch (const mysqlpp::Exception& error) {
        TellConnectError(QString::fromUtf8(error.what()));
        return;
    }
    EmptyNoteAndRelist(relisted);
}

void PlainNotesWindow::OnDelete()
{
    // The row selected in the list is deleted, whatever note the boxes show.
    const QString selected = SelectedSubject();
    if (selected.isNull())
        return;
    std::vector<CString> relisted;
    if (!QueryUnderWaitCursor([&] {
            BareDelete({loginId->text().toStdString(), password->text().toStdString()}, FromQt(selected), relisted);
        }))
        return;
    Tell(QMessageBox::Warning, QStringLiteral("Query Success!"), QStringLiteral("Record Deleted!"));
    EmptyNoteAndRelist(relisted);
}

void PlainNotesWindow::OnClear()
{
    // The login is left alone here; OnLogout empties the login boxes itself and then calls this
    // for the rest.
    EmptyNote();
    searchText->clear();
    m_model->setStringList({});
    subject->setEnabled(true);
    m_editing = false;
}

void PlainNotesWindow::OnLogout()
{
    loginId->clear();
    password->clear();
    OnClear();
    for (QWidget* control : std::initializer_list<QWidget*>{loginId, password, login})
        control->setEnabled(true);
    for (QPushButton* button : {save, remove, clear, reload, search})
        button->setEnabled(false);
    loginId->setFocus();
    // Logout may hold the focus after its click, so it is disabled only once the focus has moved;
    // otherwise Qt would pass the focus on to the next control in line. loginId had to be enabled
    // first to take it.
    logout->setEnabled(false);
}

void PlainNotesWindow::ShowSubjects(const std::vector<QString>& added)
{
    // Merges into what is shown: "beta" with "gamma" and "Alpha" added gives Alpha, beta, gamma.
    // Duplicates are kept, and the stable sort leaves subjects that differ only in case, such as
    // "Note" and "note", in the order they came.
    QStringList all = m_model->stringList();
    all.append(QList<QString>(added.begin(), added.end()));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(all.begin(), all.end(), collator);
    m_model->setStringList(all);
}

void PlainNotesWindow::SetLoggedIn()
{
    // The login boxes are locked, not emptied: later database slots read them again for their
    // connections.
    for (QWidget* control : std::initializer_list<QWidget*>{loginId, password, login})
        control->setEnabled(false);
    for (QPushButton* button : {save, remove, clear, reload, search, logout})
        button->setEnabled(true);
}

// After a save or a delete: the note emptied, the list afresh, and a new
// note's subject editable again.
void PlainNotesWindow::EmptyNoteAndRelist(const std::vector<CString>& relisted)
{
    EmptyNote();
    // Without this the relisted subjects would be added to the old ones and show twice.
    m_model->setStringList({});
    ShowSubjects(ToQt(relisted));
    SetLoggedIn();
    subject->setEnabled(true);
    m_editing = false;
}

void PlainNotesWindow::EmptyNote()
{
    date->clear();
    subject->clear();
    keywords->clear();
    notes->clear();
    remarks->clear();
}

QString PlainNotesWindow::SelectedSubject()
{
    const QModelIndexList selected = subjects->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        Tell(QMessageBox::Critical, QStringLiteral("Item Selection Error"), QStringLiteral("No item selected!"));
        return {};
    }
    return selected.first().data().toString();
}

// The cursor is back to normal before a failure is told.
bool PlainNotesWindow::QueryUnderWaitCursor(const std::function<void()>& work)
{
    // Override cursors stack, so this one is restored once on the failure path and once on the
    // normal one.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work();
    } catch (const mysqlpp::Exception& error) {
        QGuiApplication::restoreOverrideCursor();
        TellConnectError(QString::fromUtf8(error.what()));
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void PlainNotesWindow::TellConnectError(const QString& text)
{
    // Serves failed queries as well as failed connections, and OnOpen's vanished note.
    Tell(QMessageBox::Warning, QStringLiteral("Unable to connect to MySQL Server"), text);
}

void PlainNotesWindow::Tell(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    if (m_answer) {
        m_answer(icon, caption, text);
        return;
    }
    // exec() blocks until the box is dismissed, so the calling slot goes on only then; with
    // m_answer set it goes on as soon as the answer returns.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, this);
    box.exec();
}
