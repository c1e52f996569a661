#pragma once

// The notes window written the plain way, straight on Qt Widgets with no
// layer in between: the same controls, sizes, font and window flags, and
// the same database work in its slots, done by the bare client. It is the
// floor the program's start-up and its click-to-result times are held to.

#include "platform/cstring.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <vector>

class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;

class PlainNotesWindow : public QDialog {
public:
    // Shown instead of a message box when set: the benchmark answers at once.
    using MessageAnswer = std::function<void(QMessageBox::Icon icon, const QString& caption, const QString& text)>;

    explicit PlainNotesWindow(MessageAnswer answer = {});

    QLineEdit* loginId;
    QLineEdit* password;
    QPushButton* login;
    QLineEdit* searchText;
    QPushButton* search;
    QListView* subjects;
    QLineEdit* date;
    QLineEdit* subject;
    QLineEdit* keywords;
    QPlainTextEdit* notes;
    QPlainTextEdit* remarks;
    QPushButton* save;
    QPushButton* remove;
    QPushButton* clear;
    QPushButton* reload;
    QPushButton* logout;

private:
    void OnLogin();
    void OnReload();
    void OnSearch();
    void OnOpen();
    void OnSave();
    void OnDelete();
    void OnClear();
    void OnLogout();

    void ShowSubjects(const std::vector<QString>& added);
    void SetLoggedIn();
    void EmptyNoteAndRelist(const std::vector<CString>& relisted);
    void EmptyNote();
    QString SelectedSubject();
    // Runs the slot's database work under the wait cursor; false, once the
    // failure is told, when it throws.
    bool QueryUnderWaitCursor(const std::function<void()>& work);
    void Tell(QMessageBox::Icon icon, const QString& caption, const QString& text);
    void TellConnectError(const QString& text);

    QStringListModel* m_model;
    MessageAnswer m_answer;
    bool m_editing = false;
};
