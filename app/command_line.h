#pragma once

#include <optional>

// Answers the command line before any window exists: --help and --version
// print to standard output, anything else the program does not take is
// refused with its usage on standard error. Gives the exit status when the
// program should end there, or nothing when it should open its window.
std::optional<int> AnswerCommandLine(int argc, char** argv);
