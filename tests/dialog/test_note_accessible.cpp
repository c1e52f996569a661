/*
 * Checks that an assistive tool reading the notes box through Qt's accessibility text interface
 * sees the note as one unbroken text, although the box keeps a long line as several document
 * blocks. One test uses a plain QPlainTextEdit holding the same note as the model and compares
 * text units around a cut between two blocks. The other moves the cursor, selects and inserts
 * through the interface and checks the results in offsets of the note. Both set the note first and
 * then ask SettledCut for the cut, since its place depends on the text.
 */
#include "dialog_driver.h"
#include "note_shapes.h"
#include "plain_box.h"

#include "platform/qt/edit/note_text_edit.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>

namespace {

// Long enough for several pieces.
constexpr std::size_t kNoteBytes = 20'000;

// A stretch of text as an assistive tool asks for it.
struct Unit {
    QString text;
    // Offsets as the interface reports them: start is included, end is not.
    int start;
    int end;

    // Lets QCOMPARE check text and both offsets together, so the right word at the wrong place
    // still fails.
    bool operator==(const Unit&) const = default;
};

// QCOMPARE finds this through the type's namespace and uses it to print both values on failure; it
// also frees the returned string. The text is filled in last, so a percent sign in it can't be
// taken for a place marker.
char* toString(const Unit& unit)
{
    return QTest::toString(QStringLiteral("[%1, %2) \"%3\"").arg(unit.start).arg(unit.end).arg(unit.text));
}

enum class Around { At, Before, After };

// Puts Qt's three separate calls behind one parameter, so that a data row can choose between them.
Unit UnitOf(QAccessibleTextInterface* text, Around around, int offset, QAccessible::TextBoundaryType type)
{
    Unit unit;
    switch (around) {
    case Around::At:
        unit.text = text->textAtOffset(offset, type, &unit.start, &unit.end);
        break;
    case Around::Before:
        unit.text = text->textBeforeOffset(offset, type, &unit.start, &unit.end);
        break;
    case Around::After:
        unit.text = text->textAfterOffset(offset, type, &unit.start, &unit.end);
        break;
    }
    return unit;
}

// Gives null when the widget has no accessible interface or that one has no text interface, so
// callers check before use. Qt keeps ownership of the result.
QAccessibleTextInterface* TextOf(QWidget* box)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    return accessible ? accessible->textInterface() : nullptr;
}

} // namespace

// Test data columns hold their values in QVariant, which needs these types registered. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)
Q_DECLARE_METATYPE(Around)

class TestNoteAccessible : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsAPlainBox_data();
    void readsAsAPlainBox();
    void cursorAndEditsInNoteOffsets();
};

// Crosses five shapes, five boundary types and three directions into 75 rows, each named after its
// combination.
void TestNoteAccessible::readsAsAPlainBox_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Around>("around");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    const std::pair<const char*, QAccessible::TextBoundaryType> types[] = {
        {"character", QAccessible::CharBoundary}, {"word", QAccessible::WordBoundary},
        {"sentence", QAccessible::SentenceBoundary}, {"line", QAccessible::LineBoundary},
        {"paragraph", QAccessible::ParagraphBoundary}};
    const std::pair<const char*, Around> arounds[] = {
        {"at", Around::At}, {"before", Around::Before}, {"after", Around::After}};
    for (const Shape shape :
         {Shape::Words, Shape::NoBreak, Shape::MixedScripts, Shape::RightToLeft, Shape::ShortLines}) {
        for (const auto& [typeName, type] : types) {
            for (const auto& [aroundName, around] : arounds)
                QTest::addRow("%s, %s %s", NameOf(shape), typeName, aroundName) << shape << around << type;
        }
    }
}

// Around the box's first cut, a tool reads the same text, count and units
// from the notes box as from a plain box holding the note.
void TestNoteAccessible::readsAsAPlainBox()
{
    QFETCH(Shape, shape);
    QFETCH(Around, around);
    QFETCH(QAccessible::TextBoundaryType, type);
    const QString note = QString::fromStdString(NoteOfShape(shape, kNoteBytes));
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    // Line units depend on where rows wrap, so the model has to be laid out like the notes box.
    const std::unique_ptr<QPlainTextEdit> plain = PlainBoxLike(notes);
    notes->SetNoteText(note);
    plain->setPlainText(note);
    // Short lines have no cut: the first line's end stands in for one.
    const int cut = shape == Shape::ShortLines ? static_cast<int>(note.indexOf(u'\n')) : SettledCut(notes);
    QAccessibleTextInterface* ours = TextOf(notes);
    QAccessibleTextInterface* theirs = TextOf(plain.get());
    QVERIFY(ours);
    QVERIFY(theirs);
    // A cut counted as a character would already show here, as a higher count or an extra break in
    // the text.
    QCOMPARE(ours->characterCount(), theirs->characterCount());
    QCOMPARE(ours->text(0, ours->characterCount()), theirs->text(0, theirs->characterCount()));
    // Nine offsets, from four before the cut to four after it, so units that end at, start at and
    // span the cut are asked for.
    for (int offset = cut - 4; offset <= cut + 4; ++offset) {
        Unit expected = UnitOf(theirs, around, offset, type);
        // Qt's box gives the first unit again as the one before it; there is none.
        if (around == Around::Before && UnitOf(theirs, Around::At, offset, type).start == 0)
            expected = {};
        // Where nothing comes before the first unit, the expected value is an empty text with both
        // offsets 0.
        QCOMPARE(UnitOf(ours, around, offset, type), expected);
    }
}

// A tool moves the cursor, selects and edits in the note's offsets.
void TestNoteAccessible::cursorAndEditsInNoteOffsets()
{
    const QString note = QString::fromStdString(NoteOfShape(Shape::NoBreak, kNoteBytes));
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    notes->SetNoteText(note);
    const int cut = SettledCut(notes);
    QAccessibleTextInterface* text = TextOf(notes);
    QVERIFY(text);

    text->setCursorPosition(cut + 1);
    QCOMPARE(text->cursorPosition(), cut + 1);
    // A block break takes up one position in a QTextDocument, so behind the first cut the
    // document's position is one more than the note's offset. ShownOffset takes that difference
    // out again.
    QCOMPARE(notes->ShownOffset(notes->textCursor().position()), cut + 1);
    text->setSelection(0, cut - 2, cut + 3);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(cut - 2, cut + 3));
    notes->copy();
    // Two characters before the cut and three after it: the five must reach the clipboard without
    // a line break between them.
    QCOMPARE(QGuiApplication::clipboard()->text(), note.mid(cut - 2, 5));

    // Inserting exactly at the cut is the edge case: the letter must land between the two
    // neighbours and bring no break into the note.
    QAccessible::queryAccessibleInterface(notes)->editableTextInterface()->insertText(cut, QStringLiteral("Z"));
    QCOMPARE(notes->NoteText(), note.left(cut) + "Z" + note.mid(cut));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    // The one added is the inserted Z. Counting the cuts as well would give a larger number.
    QCOMPARE(text->cursorPosition(), note.size() + 1);
}

QTEST_MAIN(TestNoteAccessible)
#include "test_note_accessible.moc"
