/*
 * Either ends with the command line's exit status or runs the application.
 */
#include "app/command_line.h"
#include "platform/win_app.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    return AfxWinMain(argc, argv);
}
