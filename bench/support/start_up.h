#pragma once

// Start-up of one program, unchanged, with the first-window probe
// preloaded.

#include <string>

// Milliseconds from spawning the program to its application object, its
// first window shown and its first frame painted.
struct StartTimes {
    double application;
    double shown;
    double painted;
};

StartTimes StartOnce(const std::string& program, const std::string& probe);
