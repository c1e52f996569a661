#pragma once

// What a window looks like on screen, in device pixels, for the look tests.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

class QWidget;

// The window painted as on screen, one pixel per device pixel.
QImage Rendered(QWidget* window);

// A widget's rectangle in the rendered image of its window.
QRectF DeviceRect(const QWidget* widget);

// The sides of a frame that do not show: a side shows when, along most of
// its length, some line of pixels at the edge differs both from just
// inside and from just outside. Empty when all four show.
QString MissingFrameSides(const QImage& image, const QRectF& frame);

// The WCAG contrast ratio of the strongest ink in the rectangle against its
// most common colour, its background.
double InkContrast(const QImage& image, const QRect& rect);

// Saves the image under the test's artefacts folder, if it was given one.
void KeepArtefact(const QImage& image, const QString& name);
