// The least a Qt program does to show a window: the yardstick for the
// program's start-up.

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.show();
    return application.exec();
}
