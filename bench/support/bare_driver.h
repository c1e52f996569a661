#pragma once

// The bare client's side of each step the program is timed on: the same
// database work with no window, its set-up untimed, checked for the result
// the program must show.

#include "bench_data.h"

class BareDriver {
public:
    double LogIn();
    double Open();
    double SaveNew();
    double SaveOpened();
    double Delete();
    double Search(const SearchSet& set);
};
