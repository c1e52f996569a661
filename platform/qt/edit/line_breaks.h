#pragma once

#include "platform/qt/layer_internals.h"

// The line breaks of a note.

#include <QString>

#include <vector>

// How a line of a note ends. Notes typed on a Windows desk end their lines
// in CR LF, others in LF or a lone CR; Qt's text takes U+2029 as a break too.
enum class LineBreak : quint8 { Lf, CrLf, Cr, ParagraphSeparator };

// What the first line break of a note gets: the Windows desks sharing the
// table write CR LF, and show a note with bare LF as one long line.
inline constexpr LineBreak kNewNoteLineBreak = LineBreak::CrLf;

// A note as the box shows it: each line break one '\n', and beside the text
// the kind of each break, in order.
struct ShownLines {
    QString text;
    std::vector<LineBreak> breaks;
};

ShownLines SplitLineBreaks(QStringView note);
// The note again, each '\n' of shown replaced by its break.
QString JoinLineBreaks(QStringView shown, const std::vector<LineBreak>& breaks);
