#pragma once

// The single-note commands, each as every side drives it: the benchmark
// and the pair probe run the same list.

#include "bare_driver.h"
#include "plain_driver.h"
#include "program_driver.h"

struct SingleNoteCommand {
    const char* name;
    double (ProgramDriver::*program)(Trigger);
    double (BareDriver::*bare)();
    double (PlainDriver::*plain)(Trigger);
};

inline constexpr SingleNoteCommand kSingleNoteCommands[] = {
    {"login and list of 20", &ProgramDriver::LogIn, &BareDriver::LogIn, &PlainDriver::LogIn},
    {"open a note", &ProgramDriver::Open, &BareDriver::Open, &PlainDriver::Open},
    {"save a new note (check + insert)", &ProgramDriver::SaveNew, &BareDriver::SaveNew, &PlainDriver::SaveNew},
    {"save an opened note", &ProgramDriver::SaveOpened, &BareDriver::SaveOpened, &PlainDriver::SaveOpened},
    {"delete a note", &ProgramDriver::Delete, &BareDriver::Delete, &PlainDriver::Delete},
};
