#pragma once

#include "fault_history.h"
#include "test_server.h"

#include <string>
#include <vector>

// What the checker made of a fault run: the history of every desk's
// commands held against what every node holds once the cluster has healed.
struct Verdict {
    long long commands = 0;
    // Saves and deletes the desk was told were done, opens and searches
    // that showed what they found.
    long long acknowledged = 0;
    long long refusedOrFailed = 0;
    // Of those, saves and deletes that failed in a way that may have
    // written them, and the saves among them whose text was seen after all.
    long long indeterminate = 0;
    long long indeterminateSeen = 0;

    // One line for each fault found.
    // An acknowledged save or delete that the tables no longer show, though
    // nothing acknowledged after it superseded it.
    std::vector<std::string> lost;
    // A subject held twice on a node (or listed twice), or one save's text in two rows.
    std::vector<std::string> doubled;
    // A row, or an opened note, whose fields no one save wrote together.
    std::vector<std::string> torn;
    // An open that showed a note which an acknowledged command had
    // superseded before the open began.
    std::vector<std::string> stale;
    // A save the desk was told surely failed ("Subject already exists!", a
    // duplicate key, no connection) whose text is there all the same.
    std::vector<std::string> writtenThoughRefused;
    // A command whose messages are not the ones the program gives for it.
    std::vector<std::string> unmapped;
    // Empty when every node holds the same rows.
    std::vector<std::string> nodesDiffer;

    bool Clean() const;
};

// nodes: each node's rows as stored (one for a single server).
//
// The model. One desk's commands run one after the other; different
// desks' commands overlap. A command that was acknowledged took effect at
// one moment between its start and its end; one that failed with a lost
// connection or a cluster error may have taken effect at any moment after
// its start (a node may commit what it replicated after the desk saw the
// error), or never; one surely refused never did. A value seen at some
// time (by an open, or in the tables at the end) must come from a save
// that may have taken effect by then and that no acknowledged command
// superseded: one that started after the save ended and ended before the
// value was seen. Commands that overlap may land in either order, so
// either outcome passes.
Verdict CheckHistory(const std::vector<Command>& history, const std::vector<std::vector<NoteRow>>& nodes);
