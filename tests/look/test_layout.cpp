// The windows' layout at the scale the environment sets (QT_SCALE_FACTOR,
// QT_FONT_DPI): every control inside its window, group boxes around their
// members, no text cut, every frame whole on the rendered image.
#include "rendered.h"

#include "dialog/about_dlg.h"
#include "dialog_driver.h"
#include "platform/message_box.h"
#include "platform/qt/show_message_box.h"
#include "while_modal.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Falls back to the object name when the widget has no text property or an empty one, since
// property() then yields an empty string. All three strings go into one arg() call, so a "%1"
// inside a widget's text is not taken for a placeholder.
QString Named(const QWidget* widget)
{
    const QString text = widget->property("text").toString();
    return QStringLiteral("%1 '%2' (%3)").arg(QString::fromLatin1(widget->metaObject()->className()),
                                              text.isEmpty() ? widget->objectName() : text,
                                              widget->accessibleName());
}

QString Shown(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Goes through descendants at every depth and compares each with its direct parent. A child's
// geometry is in its parent's coordinates and the parent's rect() starts at 0,0, so the two can be
// compared without mapping.
void VerifyInsideParents(QWidget* window)
{
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // A child that is a window of its own is placed on the screen, not in its parent, so its
        // geometry would mean nothing here.
        if (!child->isVisible() || child->isWindow())
            continue;
        const QRect parent = child->parentWidget()->rect();
        QVERIFY2(parent.contains(child->geometry()),
                 qPrintable(QStringLiteral("%1 at %2 leaves its parent %3")
                                .arg(Named(child), Shown(child->geometry()), Shown(parent))));
    }
}

// A member is a control whose centre lies in the group box; it must lie
// wholly inside, clear of the frame line.
void VerifyGroupsHoldMembers(QWidget* window)
{
    const auto siblings = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QGroupBox* group : window->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        // One pixel off each side keeps members off the frame line: a group at 10,10 100x50 gives
        // 11,11 98x48, so a member starting at x 10 fails.
        const QRect inner = group->geometry().adjusted(1, 1, -1, -1);
        for (const QWidget* member : siblings) {
            // A sibling that encloses the whole group is no member, though its centre may well lie
            // inside the group.
            if (member == group || member->geometry().contains(group->geometry())
                || !group->geometry().contains(member->geometry().center()))
                continue;
            QVERIFY2(inner.contains(member->geometry()),
                     qPrintable(QStringLiteral("%1 at %2 crosses the frame of the group at %3")
                                    .arg(Named(member), Shown(member->geometry()), Shown(group->geometry()))));
        }
    }
}

void VerifyTextsFit(QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        // Without the wrap flag a long text is measured at its natural width, so a label that does
        // not wrap fails on width, and one that wraps fails on height.
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        // The rectangle returned may be larger than the one passed in when the text does not fit;
        // that excess is what the check looks for.
        const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
        QVERIFY2(text.width() <= label->contentsRect().width() && text.height() <= label->contentsRect().height(),
                 qPrintable(QStringLiteral("%1 needs %2x%3 but has %4")
                                .arg(Named(label))
                                .arg(text.width())
                                .arg(text.height())
                                .arg(Shown(label->contentsRect()))));
    }
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        // The style works out the contents area from the option, so it needs the button's own
        // rectangle, state and font first.
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(needed <= contents.width(),
                 qPrintable(QStringLiteral("%1 needs %2 px but has %3").arg(Named(button)).arg(needed).arg(contents.width())));
    }
}

void VerifyFramesShow(QWidget* window, const QString& artefact)
{
    const QImage image = Rendered(window);
    // Kept before the checks, so that a run that fails on a frame still leaves its picture.
    KeepArtefact(image, artefact);
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* area = qobject_cast<QAbstractScrollArea*>(child);
        const auto* edit = qobject_cast<QLineEdit*>(child);
        // Group boxes count as framed in any case, scroll areas unless their frame shape is
        // NoFrame, and line edits while hasFrame() holds. Other children are skipped.
        const bool framed = qobject_cast<QGroupBox*>(child) || (area && area->frameShape() != QFrame::NoFrame)
                            || (edit && edit->hasFrame());
        if (!framed)
            continue;
        const QString missing = MissingFrameSides(image, DeviceRect(child));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the frame of %1 lacks its %2 side(s) on %3.png")
                                                   .arg(Named(child), missing, artefact)));
    }
}

// A failed check returns from its own helper and not from here, so the later helpers still run and
// one run can report several kinds of fault.
void VerifyLayout(QWidget* window, const QString& artefact)
{
    VerifyInsideParents(window);
    VerifyGroupsHoldMembers(window);
    VerifyTextsFit(window);
    VerifyFramesShow(window, artefact);
}

QString Scale()
{
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    const QString dpi = qEnvironmentVariable("QT_FONT_DPI");
    return QStringLiteral("scale-%1").arg(factor) + (dpi.isEmpty() ? QString() : QStringLiteral("-dpi-") + dpi);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notesDialog();
    void aboutBox();
    void messageBox();
};

void TestLayout::notesDialog()
{
    DialogDriver driver;
    QWidget* window = driver.Dialog().GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    VerifyLayout(window, QStringLiteral("notes-") + Scale());
}

void TestLayout::aboutBox()
{
    DialogDriver driver;
    CAboutDlg about;
    QVERIFY(about.Create());
    QWidget* window = about.GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    VerifyLayout(window, QStringLiteral("about-") + Scale());
}

void TestLayout::messageBox()
{
    DialogDriver driver;
    QWidget* owner = driver.Dialog().GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(owner));
    // The dialog driver records boxes; this one is to be shown for real.
    SetMessageBoxHook({});
    // The first function shows the box and the second checks it. A failed check inside the second
    // leaves just that function, so the test still goes on to look at the result.
    const bool seen = WhileModal(
        [&] {
            ShowMessageBox(owner, "Unable to connect to MySQL Server: Access denied for user 'kivrano'@'localhost'",
                           "Unable to connect to MySQL Server", MB_OK | MB_ICONEXCLAMATION);
        },
        [&](QWidget* box) {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            VerifyLayout(box, QStringLiteral("message-") + Scale());
        });
    QVERIFY(seen);
}

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
