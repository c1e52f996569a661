#include "same_window.h"

#include <QLabel>
#include <QWidget>

#include <cstdlib>

namespace {

// A label may sit a few pixels off: the program fits each one into the
// room around it, the plain window only widens one that would be cut.
constexpr int kLabelSlack = 4;

// Whether two rectangles differ by no more than slack pixels on any edge.
bool Near(const QRect& a, const QRect& b, int slack)
{
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack
        && std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

// How the plain window's control differs from the program's, told of the
// plain one; the program's may be a subclass of the plain one's kind.
std::string ControlDifference(const QWidget* ours, const QWidget* plain)
{
    if (!ours->inherits(plain->metaObject()->className()))
        return std::string("is a ") + plain->metaObject()->className() + ", the program's a "
            + ours->metaObject()->className();
    if (const auto* label = qobject_cast<const QLabel*>(ours)) {
        if (label->text() != static_cast<const QLabel*>(plain)->text())
            return "has another text";
        if (!Near(ours->geometry(), plain->geometry(), kLabelSlack))
            return "is placed elsewhere";
    } else if (ours->geometry() != plain->geometry()) {
        return "is placed or sized otherwise";
    }
    if (ours->isEnabled() != plain->isEnabled())
        return plain->isEnabled() ? "is enabled" : "is disabled";
    if (ours->focusPolicy() != plain->focusPolicy())
        return "takes focus otherwise";
    if (ours->style() != plain->style())
        return "is drawn in another style";
    return {};
}

} // namespace

std::string WindowDifference(const QWidget* program, const QWidget* plain)
{
    if (program->size() != plain->size())
        return "the plain window's size differs from the program's";
    if (program->font() != plain->font())
        return "the plain window's font differs from the program's";
    if (program->windowFlags() != plain->windowFlags())
        return "the plain window's flags differ from the program's";
    if (program->windowTitle() != plain->windowTitle())
        return "the plain window's title differs from the program's";
    const QList<QWidget*> ours = program->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QList<QWidget*> theirs = plain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (ours.size() != theirs.size())
        return "the plain window has " + std::to_string(theirs.size()) + " controls, the program's "
            + std::to_string(ours.size());
    for (qsizetype index = 0; index < ours.size(); ++index) {
        const std::string difference = ControlDifference(ours[index], theirs[index]);
        if (!difference.empty())
            return "control " + std::to_string(index) + " of the plain window " + difference;
    }
    return {};
}
