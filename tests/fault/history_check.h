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
    // Of those, saves and deletes whose answer was lost, so that they may
    // have been written; those no fault was on for, so that nothing bounds
    // when they may land; and the saves among them whose text was seen.
    long long indeterminate = 0;
    long long indeterminateUnbounded = 0;
    long long indeterminateSeen = 0;
    // Commands a desk began and never finished: it was killed.
    long long unfinished = 0;

    // One line for each fault found.
    // An acknowledged save or delete that the tables no longer show, though
    // nothing acknowledged after it superseded it.
    std::vector<std::string> lost;
    // A subject held twice on a node (or listed twice), or one save's text in two rows.
    std::vector<std::string> doubled;
    // A row, or an opened note, whose fields no one save wrote together.
    std::vector<std::string> torn;
    // A read that showed the table other than it surely was: an open that
    // showed a note an acknowledged command had superseded before the open
    // began, a search that listed a subject surely absent or left out one
    // surely present all the while it ran.
    std::vector<std::string> stale;
    // A save the desk was told surely failed (refused by the table or the
    // cluster, or never sent) whose text is there all the same.
    std::vector<std::string> writtenThoughRefused;
    // A command whose messages are not the ones the program gives for it.
    std::vector<std::string> unmapped;
    // Empty when every node holds the same rows.
    std::vector<std::string> nodesDiffer;

    bool Clean() const;
};

// The headroom past a fault's end by which a write whose answer was lost
// has surely landed, if it ever does.
inline constexpr long long kSettleMicroseconds = 1'000'000;

// nodes: each node's rows as stored (one for a single server).
//
// The model. One desk's commands run one after the other; different
// desks' commands overlap. A command that was acknowledged took effect at
// one moment between its start and its end. One surely not written never
// did: refused by the table, the node (not in the primary component) or
// the cluster (a deadlock or a failed certification, a lock or causal wait
// that timed out: each rolled back before it committed anywhere), or never
// sent. One whose answer was lost (the connection lost mid-statement, the
// node lost the cluster while it replicated the write) took effect at one
// moment between its start and the end of the fault that was on, plus
// kSettleMicroseconds, or never: a fault ends when every node is synced
// again in one cluster (a killed server restarted), and by then every node
// has applied or dropped whatever the fault left in flight. One that no
// fault was on for, or that the desk never finished, may land until the
// end. A value seen at some time (by an open, or in the tables at the end)
// must come from a save that may have taken effect by then and that no
// acknowledged command superseded: one that started after the save had
// surely landed and ended before the value was seen. A search must list
// every matching subject that was surely in the table all the while it
// ran, and none that was surely absent. Commands that overlap may land in
// either order, so either outcome passes.
Verdict CheckHistory(const std::vector<Command>& history, const std::vector<Fault>& faults,
                     const std::vector<std::vector<NoteRow>>& nodes);
