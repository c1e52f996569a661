// Open and Save of a megabyte note on the real dialog against a bare
// QPlainTextEdit of the notes box's size, font and wrapping that shows the
// same text, with the same database work done straight on MySQL++. Medians
// of interleaved runs. Run by bench/run.sh, which gives it a throwaway
// server; a missed target is printed, not an error.

#include "bare_client.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "dialog_driver.h"
#include "interleave.h"

#include <QApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 15;
constexpr double kTarget = 2.0;
constexpr std::size_t kMegabyte = 1 << 20;
constexpr int kManyLines = 20'000;

// A pasted key or hex dump: one line with no break opportunity.
std::string OneLineNoBreak()
{
    std::string text;
    while (text.size() < kMegabyte)
        text += "0123456789abcdef";
    text.resize(kMegabyte);
    return text;
}

// A pasted log: the megabyte in kManyLines lines of 52 or 53 bytes, with an
// apostrophe in each so storing and showing do their replacing.
std::string ManyLines()
{
    std::string text;
    text.reserve(kMegabyte);
    for (int line = 0; line < kManyLines; ++line) {
        const std::size_t end = kMegabyte * static_cast<std::size_t>(line + 1) / kManyLines;
        std::string entry = "2026-12-22 10:00:00 worker's job " + std::to_string(line) + " done; ok";
        entry.resize(end - text.size() - (line + 1 < kManyLines), '.');
        text += entry;
        if (line + 1 < kManyLines)
            text += '\n';
    }
    return text;
}

struct Shape {
    std::string name;
    BareNote note;
    // How the bare widget breaks its rows.
    QTextOption::WrapMode wrap;
};

// Types a character at the end of the text, as a user's edit before Save.
void TypeAtEnd(QPlainTextEdit* edit)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, "!");
    Drain();
}

// The real dialog, logged in. A step is timed from the click to the window
// repainted with nothing left queued: a box lays out its text when it paints.
class Program {
public:
    Program()
    {
        m_driver.SetObserveConnections(false);
        m_driver.LogIn();
        Require(m_driver.TakeBoxes().empty(), "the login showed a message box");
    }

    QWidget* NotesBox() const { return m_driver.Control(IDC_NOTES); }

    double Open(const BareNote& note)
    {
        m_driver.Click(IDC_CLEAR);
        m_driver.Click(IDC_RELOAD);
        Require(m_driver.Select(note.subject.str()), "the large note is not listed");
        auto* view = qobject_cast<QListView*>(m_driver.Control(IDC_SUBJECTLIST));
        const QPoint where = view->visualRect(view->currentIndex()).center();
        Settle();
        const Clock::time_point start = Clock::now();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        Settle();
        const double ms = MillisecondsSince(start);
        Require(m_driver.TakeBoxes().empty(), "the open showed a message box");
        Require(m_driver.Text(IDC_NOTES) == note.notes.str(), "the open showed another text");
        return ms;
    }

    double Save(const BareNote& note)
    {
        Open(note);
        TypeAtEnd(qobject_cast<QPlainTextEdit*>(NotesBox()));
        Settle();
        const Clock::time_point start = Clock::now();
        m_driver.Click(IDC_SAVE);
        Settle();
        const double ms = MillisecondsSince(start);
        const Boxes boxes = m_driver.TakeBoxes();
        Require(boxes.size() == 1 && boxes[0].text == "Record Updated!", "the save did not update the note");
        AdminRestore(note);
        return ms;
    }

private:
    void Settle()
    {
        Drain();
        m_driver.Dialog().GetWidget()->repaint();
        Drain();
    }

    DialogDriver m_driver;
};

// A plain Qt window of nothing but a QPlainTextEdit set up like the notes
// box, with the commands' database work on the bare client.
class Bare {
public:
    Bare(const QWidget* notesBox, QTextOption::WrapMode wrap)
    {
        const auto* box = qobject_cast<const QPlainTextEdit*>(notesBox);
        m_edit.setFont(box->font());
        m_edit.setFrameShape(box->frameShape());
        m_edit.setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
        m_edit.setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
        m_edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_edit.setWordWrapMode(wrap);
        m_edit.resize(box->size());
        m_edit.show();
        Drain();
    }

    double Open(const BareNote& note)
    {
        m_edit.clear();
        Settle();
        const Clock::time_point start = Clock::now();
        BareNote read;
        Require(BareOpen(kLogin, note.subject, read), "the bare open found no note");
        m_edit.setPlainText(QString::fromUtf8(read.notes.str()));
        Settle();
        const double ms = MillisecondsSince(start);
        Require(read.notes == note.notes, "the bare open read another text");
        return ms;
    }

    double Save(const BareNote& note)
    {
        Open(note);
        TypeAtEnd(&m_edit);
        Settle();
        const Clock::time_point start = Clock::now();
        const BareNote typed{note.date, note.subject, note.keywords, m_edit.toPlainText().toStdString(),
                             note.remarks};
        std::vector<CString> relisted;
        const unsigned long long matched = BareSaveOpened(kLogin, typed, relisted);
        Settle();
        const double ms = MillisecondsSince(start);
        Require(matched == 1 && relisted.size() == 20, "the bare save did not update the note");
        AdminRestore(note);
        return ms;
    }

private:
    void Settle()
    {
        Drain();
        m_edit.repaint();
        Drain();
    }

    QPlainTextEdit m_edit;
};

void Compare(RatioTable& table, const std::string& name, const std::function<double()>& program,
             const std::function<double()>& bare)
{
    const std::vector<Samples> samples = Interleave(name, kRuns, {{"program", program}, {"bare", bare}});
    table.Judged(name, samples[0], samples[1], kTarget);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    RequireServerSocket();

    // For a line with no break opportunity, breaking anywhere gives the
    // rows the box's word-or-anywhere wrapping gives; a bare widget told to
    // try words first takes minutes to find there are none.
    const Shape shapes[] = {
        {"1 MB on one line, no break opportunity",
         {"2026-12-22", "pasted key", "key", OneLineNoBreak(), "r"}, QTextOption::WrapAnywhere},
        {"1 MB in 20,000 lines", {"2026-12-22", "pasted log", "log", ManyLines(), "r"},
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    std::vector<NoteRow> rows;
    for (const Shape& shape : shapes)
        rows.push_back(Stored(shape.note));
    FillSmallTable(rows);

    Program program;
    RatioTable table("program", "bare QPlainTextEdit");
    for (const Shape& shape : shapes) {
        std::fprintf(stderr, "large_note_bench: %s\n", shape.name.c_str());
        Bare bare(program.NotesBox(), shape.wrap);
        Compare(table, "open a note of " + shape.name, [&] { return program.Open(shape.note); },
                [&] { return bare.Open(shape.note); });
        Compare(table, "save an edited note of " + shape.name, [&] { return program.Save(shape.note); },
                [&] { return bare.Save(shape.note); });
    }

    std::printf("\nLarge notes: medians of %d runs, program and bare runs interleaved; each timed to the window\n"
                "repainted, against a bare QPlainTextEdit of the notes box's size, font and wrapping.\n\n",
                kRuns);
    table.Print();
    return 0;
}
