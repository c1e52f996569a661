// The notes window written straight on Qt Widgets, as its own program: the
// floor for the program's start-up.

#include "plain_notes_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    PlainNotesWindow window;
    return window.exec();
}
