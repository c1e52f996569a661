/*
 * Splitting puts a '\n' for each break and notes its kind; joining walks the kinds in the same
 * order and puts the breaks back. The two undo each other as long as the list keeps one entry for
 * each '\n' of the text.
 */
#include "platform/qt/edit/line_breaks.h"

#include <algorithm>

namespace {

QStringView BreakText(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::CrLf:
        return u"\r\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::ParagraphSeparator:
        return u"\u2029";
    }
    return u"\n";
}

} // namespace

ShownLines SplitLineBreaks(QStringView note)
{
    ShownLines shown;
    shown.text.reserve(note.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < note.size(); ++i) {
        const QChar c = note[i];
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator)
            continue;
        shown.text += note.sliced(start, i - start);
        shown.text += u'\n';
        // A CR LF pair is one break: for "a\r\nb" the extra step over the LF puts start at 3, on
        // the b, and the text becomes "a\nb".
        if (c == u'\r' && i + 1 < note.size() && note[i + 1] == u'\n') {
            shown.breaks.push_back(LineBreak::CrLf);
            ++i;
        } else {
            shown.breaks.push_back(c == u'\n' ? LineBreak::Lf : c == u'\r' ? LineBreak::Cr : LineBreak::ParagraphSeparator);
        }
        start = i + 1;
    }
    shown.text += note.sliced(start);
    return shown;
}

QString JoinLineBreaks(QStringView shown, const std::vector<LineBreak>& breaks)
{
    // Also true of an empty list, as for a note of one line.
    if (std::all_of(breaks.begin(), breaks.end(), [](LineBreak b) { return b == LineBreak::Lf; }))
        return shown.toString();
    QString note;
    note.reserve(shown.size() + breaks.size());
    qsizetype start = 0;
    for (const LineBreak lineBreak : breaks) {
        // Relies on a '\n' being left for every entry; with none, indexOf gives -1 and the slice
        // has no valid length.
        const qsizetype end = shown.indexOf(u'\n', start);
        note += shown.sliced(start, end - start);
        note += BreakText(lineBreak);
        start = end + 1;
    }
    note += shown.sliced(start);
    return note;
}
