#pragma once
#include "platform/qt/layer_internals.h"

// The text inside a compiled help file.

#include <QByteArray>
#include <QString>

// UTF-8, or, where the bytes are not valid UTF-8, the Western Windows code
// page that help files of that era were written in.
QString DecodeHelpText(const QByteArray& bytes);

// A page that names its character set, or starts with a byte order mark, in
// that set when Qt knows it; otherwise as DecodeHelpText reads it.
QString DecodeHelpPage(const QByteArray& bytes);
