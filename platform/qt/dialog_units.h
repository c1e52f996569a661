#pragma once
#include "platform/qt/layer_internals.h"

// Dialog units to pixels.

#include <QFont>
#include <QRect>

struct DialogTemplate;

// The template's font, or the desktop's sans-serif at the same size when
// that font is not installed.
QFont DialogFont(const DialogTemplate& dialogTemplate);

// x·cx/4 and y·cy/8, where cx and cy are the font's average character width
// and its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    QRect ToPixels(int x, int y, int cx, int cy) const;

private:
    int m_baseWidth;
    int m_baseHeight;
};
