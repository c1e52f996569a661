/*
 * Checks that keys pressed near a cut, where the notes box splits a long line into blocks, act as
 * if the line were whole. A plain QPlainTextEdit with the same note is the model: Press sends the
 * same keys to each box and gathers text, cursor and clipboard into an Outcome, and the two must
 * be equal. Positions are offsets in the note, which the notes box converts with SelectShown and
 * ShownOffset. A further test pastes a long text and expects a single undo to remove it along with
 * its cuts.
 */
#include "dialog_driver.h"
#include "note_shapes.h"
#include "plain_box.h"

#include "platform/qt/edit/note_text_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// Long enough for several pieces.
constexpr std::size_t kNoteBytes = 20'000;

// One key with its modifiers. The function Press further down hides this name, so code after it
// has to use Presses, auto or "struct Press".
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Presses = QList<Press>;

// What a box holds after the keys: the note as shown, its cursor, and
// what the clipboard was given.
struct Outcome {
    QString text;
    // Equal to position when nothing is selected; otherwise the end of the selection that stays
    // put. Comparing both also catches a selection made in the wrong direction.
    int anchor;
    int position;
    QString clipboard;

    bool operator==(const Outcome&) const = default;
};

// Printed by QCOMPARE when two outcomes differ. The excerpt begins 12 characters before the
// cursor, or at 0 when the cursor is nearer the start: position 100 shows characters 88 to 111,
// position 5 shows 0 to 23.
char* toString(const Outcome& outcome)
{
    // The text is long; the part around the cursor tells a difference.
    const QString near = outcome.text.mid(std::max(0, outcome.position - 12), 24);
    // The two texts go in with one call, so a percent sign in the excerpt isn't taken for the
    // clipboard's place marker.
    return QTest::toString(QStringLiteral("anchor %1, position %2, %3 characters, near the cursor \"%4\", clipboard \"%5\"")
                               .arg(outcome.anchor)
                               .arg(outcome.position)
                               .arg(outcome.text.size())
                               .arg(near, outcome.clipboard.left(40)));
}

const QString kUntouchedClipboard = QStringLiteral("(nothing copied)");

// Works for both kinds of box, so expected and actual outcomes come from the same steps.
Outcome Press(QPlainTextEdit* box, const Presses& presses)
{
    for (const auto& press : presses)
        QTest::keyClick(box, press.key, press.modifiers);
    // Lets work the keys have queued finish before the box is read.
    QCoreApplication::processEvents();
    const QTextCursor cursor = box->textCursor();
    // The notes box's document has extra block breaks at its cuts, so its raw text and positions
    // can't be compared; the box translates them to the note as shown.
    if (auto* notes = qobject_cast<NoteTextEdit*>(box))
        return {notes->ShownText(), notes->ShownOffset(cursor.anchor()), notes->ShownOffset(cursor.position()),
                QGuiApplication::clipboard()->text()};
    // The raw text has U+2029 between blocks, which is turned into a line feed to match the other
    // box. In a plain box, document positions already are note offsets.
    return {box->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), cursor.anchor(),
            cursor.position(), QGuiApplication::clipboard()->text()};
}

// For the plain box only, where offset and document position agree. textCursor returns a copy, so
// the moved cursor has to be set back.
void PlaceCursor(QPlainTextEdit* plain, int offset)
{
    QTextCursor cursor = plain->textCursor();
    cursor.setPosition(offset);
    plain->setTextCursor(cursor);
}

} // namespace

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(Presses)

class TestNoteKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysAcrossACut_data();
    void keysAcrossACut();
    void oneUndoTakesBackALongPaste_data();
    void oneUndoTakesBackALongPaste();
};

// Runs 28 key cases on each of four shapes, and Up and Down on three of them, 118 rows in all.
void TestNoteKeys::keysAcrossACut_data()
{
    QTest::addColumn<Shape>("shape");
    // Where the cursor starts, from the cut.
    QTest::addColumn<int>("from");
    QTest::addColumn<Presses>("presses");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // In a left-to-right line, "Left over the cut" starts one character behind it: the first press
    // reaches the cut, and the second must move on to the character before and not be spent on the
    // hidden break. "Copy across the cut" starts two before and selects three, so the selection
    // takes in two characters on one side and one on the other.
    const struct {
        const char* name;
        int from;
        Presses presses;
    } cases[] = {
        {"Home after the cut", 3, {{Qt::Key_Home}}},
        {"End before the cut", -3, {{Qt::Key_End}}},
        {"End after the cut", 3, {{Qt::Key_End}}},
        {"Shift+Home after the cut", 3, {{Qt::Key_Home, shift}}},
        {"Shift+End before the cut", -3, {{Qt::Key_End, shift}}},
        {"Ctrl+Home", 0, {{Qt::Key_Home, ctrl}}},
        {"Ctrl+End", 0, {{Qt::Key_End, ctrl}}},
        {"Shift+Ctrl+Home", 2, {{Qt::Key_Home, ctrlShift}}},
        {"Shift+Ctrl+End", -2, {{Qt::Key_End, ctrlShift}}},
        {"Ctrl+Right over the cut", -7, {{Qt::Key_Right, ctrl}, {Qt::Key_Right, ctrl}, {Qt::Key_Right, ctrl}}},
        {"Ctrl+Left over the cut", 7, {{Qt::Key_Left, ctrl}, {Qt::Key_Left, ctrl}, {Qt::Key_Left, ctrl}}},
        {"Shift+Ctrl+Right over the cut", -7,
         {{Qt::Key_Right, ctrlShift}, {Qt::Key_Right, ctrlShift}, {Qt::Key_Right, ctrlShift}}},
        {"Shift+Ctrl+Left over the cut", 7,
         {{Qt::Key_Left, ctrlShift}, {Qt::Key_Left, ctrlShift}, {Qt::Key_Left, ctrlShift}}},
        {"Left over the cut", 1, {{Qt::Key_Left}, {Qt::Key_Left}}},
        {"Right over the cut", -1, {{Qt::Key_Right}, {Qt::Key_Right}}},
        {"Shift+Left over the cut", 1, {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}}},
        {"Backspace at the cut", 0, {{Qt::Key_Backspace}, {Qt::Key_Backspace}}},
        {"Delete at the cut", 0, {{Qt::Key_Delete}, {Qt::Key_Delete}}},
        {"Ctrl+Backspace at the cut", 0, {{Qt::Key_Backspace, ctrl}}},
        {"Ctrl+Delete before the cut", -1, {{Qt::Key_Delete, ctrl}}},
        {"typing at the cut", 0, {{Qt::Key_A}, {Qt::Key_B}}},
        {"Enter at the cut", 0, {{Qt::Key_Return}}},
        {"copy across the cut", -2,
         {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_C, ctrl}}},
        {"cut across the cut", -2,
         {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_X, ctrl}}},
        {"paste at the cut", 0, {{Qt::Key_V, ctrl}}},
        {"select all and copy", 0, {{Qt::Key_A, ctrl}, {Qt::Key_C, ctrl}}},
        {"typing at the cut undone", 0, {{Qt::Key_A}, {Qt::Key_B}, {Qt::Key_Z, ctrl}}},
        {"Backspace at the cut undone", 0, {{Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Z, ctrl}}},
    };
    for (const Shape shape : {Shape::Words, Shape::NoBreak, Shape::MixedScripts, Shape::RightToLeft}) {
        const char* shapeName = NameOf(shape);
        for (const auto& keys : cases)
            QTest::addRow("%s: %s", shapeName, keys.name) << shape << keys.from << keys.presses;
        // Up and Down keep the cursor's place on screen; in a right-to-left
        // line a piece's last row shows a space's width off, as Qt counts
        // a space that ends a block as text.
        if (shape == Shape::RightToLeft)
            continue;
        // Starting two characters from the cut, the cursor has to change rows between two blocks
        // and still land where the plain box puts it.
        QTest::addRow("%s: Up from after the cut", shapeName) << shape << 2 << Presses{{Qt::Key_Up}};
        QTest::addRow("%s: Down to after the cut", shapeName) << shape << -2 << Presses{{Qt::Key_Down}};
    }
}

// The notes box and a plain box of the same size hold the same note; the
// same keys, pressed next to where the notes box cut the line, must leave
// the same text, cursor and clipboard.
void TestNoteKeys::keysAcrossACut()
{
    QFETCH(Shape, shape);
    QFETCH(int, from);
    QFETCH(Presses, presses);
    const QString note = QString::fromStdString(NoteOfShape(shape, kNoteBytes));
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    // Made like the notes box, because Home, End, Up and Down follow the wrapped rows and would
    // differ at another width.
    const std::unique_ptr<QPlainTextEdit> plain = PlainBoxLike(notes);
    notes->SetNoteText(note);
    plain->setPlainText(note);
    // Without cuts the two boxes would agree trivially and the comparison would prove nothing.
    QVERIFY2(notes->document()->blockCount() > 2, "the line was not cut");

    // Asked for only after the note is set. A negative "from" starts before the cut, a positive
    // one behind it.
    const int start = SettledCut(notes) + from;
    notes->SelectShown(start, start);
    PlaceCursor(plain.get(), start);
    // Both boxes share one clipboard, so it is filled again before the second run; otherwise a
    // copy or cut in the plain box would change what the notes box starts with. The text has a
    // line break, so the paste case splits the line too.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\nlines"));
    const Outcome expected = Press(plain.get(), presses);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\nlines"));
    notes->setFocus();
    QCOMPARE(Press(notes, presses), expected);
}

void TestNoteKeys::oneUndoTakesBackALongPaste_data()
{
    // Undo can be reached by key or by menu, and both ways have to treat the paste and its cuts as
    // one step.
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+Z") << false;
    QTest::newRow("the context menu's Undo") << true;
}

// Pasting 20 KB makes pieces; one undo takes all of it back.
void TestNoteKeys::oneUndoTakesBackALongPaste()
{
    QFETCH(bool, fromMenu);
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    notes->SetNoteText(QStringLiteral("before\r\nafter"));
    // Three characters into "before", so the paste lands inside a line and undo has to join its
    // halves again.
    notes->SelectShown(3, 3);
    QGuiApplication::clipboard()->setText(QString::fromStdString(NoteOfShape(Shape::Words, kNoteBytes)));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    // The note starts as two blocks and the pasted text is a single line, so more than three
    // blocks means it was cut.
    QVERIFY2(notes->document()->blockCount() > 3, "the paste was not cut into pieces");
    if (fromMenu) {
        bool undone = false;
        // Set up before the menu is requested: this has to run while sendEvent is still showing
        // the menu, because "undone" is tested straight after that call.
        QTimer::singleShot(0, [&undone] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open the flag stays false, and the check below reports it.
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                // Found by object name, since the visible label changes with the language. A
                // disabled Undo doesn't count as offered.
                if (action->objectName() == QLatin1String("edit-undo") && action->isEnabled()) {
                    action->trigger();
                    undone = true;
                }
            }
            // Triggering an action from code doesn't close its menu, so that is done here.
            menu->close();
        });
        // Sent to the viewport, the child widget through which a scroll area receives such events.
        // The position is given both in its own coordinates and on screen.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4), notes->viewport()->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(notes->viewport(), &request);
        QVERIFY2(undone, "the context menu offered no Undo");
    } else {
        QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(notes->NoteText(), QStringLiteral("before\r\nafter"));
    // The cursor must return to where the paste began.
    QCOMPARE(notes->ShownOffset(notes->textCursor().position()), 3);
    // The text alone would read the same with cuts left behind, so the block count shows that undo
    // removed those as well.
    QCOMPARE(notes->document()->blockCount(), 2);
}

QTEST_MAIN(TestNoteKeys)
#include "test_note_keys.moc"
