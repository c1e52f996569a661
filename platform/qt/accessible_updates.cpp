/*
 * Puts one update handler in front of Qt's, offers each update to the rewrites in the order they
 * were added until one takes it, and passes an untaken one on.
 */
#include "platform/qt/accessible_updates.h"

#include <QAccessible>

#include <algorithm>
#include <vector>

namespace {

std::vector<AccessibleUpdateRewrite> g_rewrites;
QAccessible::UpdateHandler g_before = nullptr;

void Rewritten(QAccessibleEvent* event)
{
    for (AccessibleUpdateRewrite rewrite : g_rewrites)
        if (rewrite(event))
            return;
    PassToBridge(event);
}

} // namespace

void AddAccessibleUpdateRewrite(AccessibleUpdateRewrite rewrite)
{
    if (std::find(g_rewrites.begin(), g_rewrites.end(), rewrite) != g_rewrites.end())
        return;
    // Installed once: a second install would return Rewritten itself as g_before, and PassToBridge
    // would then call itself without end.
    if (g_rewrites.empty())
        g_before = QAccessible::installUpdateHandler(&Rewritten);
    g_rewrites.push_back(rewrite);
}

void PassToBridge(QAccessibleEvent* event)
{
    if (g_rewrites.empty()) {
        QAccessible::updateAccessibility(event);
        return;
    }
    if (g_before) {
        g_before(event);
        return;
    }
    // With no handler, Qt hands the update to its own bridge.
    QAccessible::installUpdateHandler(nullptr);
    // Rewritten is out of the way here, or this call would lead straight back into PassToBridge.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Rewritten);
}
