/*
 * Measures what a window shows from its pixels alone: whether each side of a frame stands out, and
 * how strongly ink contrasts with its background. Rendered gives the image and DeviceRect places a
 * widget in it; both measures expect their rectangle in those same device pixels.
 */
#include "rendered.h"

#include <QDir>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The largest step in one channel, so a change in blue alone counts as much as one in grey.
int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A colour step a person sees as an edge.
constexpr int kVisible = 20;

double Luminance(QRgb colour)
{
    // The weights below apply to linear light, so each sRGB channel is made linear first.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Runs from 1 for equal colours to 21 for white on black, (1 + 0.05) / (0 + 0.05), in either
    // order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QImage Rendered(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRectF DeviceRect(const QWidget* widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QRect rect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    // Kept in fractions: at a ratio of 1.5 a widget at x = 11 starts at 16.5.
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

QString MissingFrameSides(const QImage& image, const QRectF& frame)
{
    // The frame lies within the first few device pixels of each edge,
    // wherever rounding put it; the corners may be rounded off.
    const int band = static_cast<int>(std::ceil(image.devicePixelRatio() * 2)) + 1;
    const int left = static_cast<int>(std::floor(frame.left()));
    const int top = static_cast<int>(std::floor(frame.top()));
    // The far edges are exclusive: one at 50.5 gives 51 - 1 = 50, the last pixel it touches.
    const int right = static_cast<int>(std::ceil(frame.right())) - 1;
    const int bottom = static_cast<int>(std::ceil(frame.bottom())) - 1;
    struct Side {
        const char* name;
        QPoint edge;   // the outermost pixel at the side's start
        QPoint along;  // step along the side
        QPoint inward; // step into the frame
        int length;
    };
    const Side sides[] = {
        {"left", {left, top}, {0, 1}, {1, 0}, bottom - top + 1},
        {"right", {right, top}, {0, 1}, {-1, 0}, bottom - top + 1},
        {"top", {left, top}, {1, 0}, {0, 1}, right - left + 1},
        {"bottom", {left, bottom}, {1, 0}, {0, -1}, right - left + 1},
    };
    QStringList missing;
    const QRect inImage = image.rect();
    for (const Side& side : sides) {
        // Leaves out a sixth at each end for the corners: of 60 pixels, 40 are sampled.
        const int skip = side.length / 6;
        bool shows = false;
        for (int depth = 0; depth < band && !shows; ++depth) {
            int samples = 0, distinct = 0;
            for (int step = skip; step < side.length - skip; ++step) {
                const QPoint at = side.edge + side.along * step + side.inward * depth;
                const QPoint inside = at + side.inward * band;
                const QPoint outside = side.edge + side.along * step - side.inward * 2;
                // A side fewer than 2 pixels from the image's border has no outside to compare
                // with, gets no samples and counts as missing.
                if (!inImage.contains(at) || !inImage.contains(inside) || !inImage.contains(outside))
                    continue;
                ++samples;
                const QRgb pixel = image.pixel(at);
                if (Distance(pixel, image.pixel(inside)) >= kVisible && Distance(pixel, image.pixel(outside)) >= kVisible)
                    ++distinct;
            }
            // One depth must reach 80 percent by itself, 32 of 40 samples; hits at different
            // depths do not add up.
            shows = samples > 0 && distinct * 10 >= samples * 8;
        }
        if (!shows)
            missing << side.name;
    }
    return missing.join(QLatin1Char(' '));
}

double InkContrast(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect area = rect & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    // Stays 1 for a single colour or an empty area. The softer pixels at a letter's edges do not
    // lower the result, since the strongest colour decides.
    double strongest = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        strongest = std::max(strongest, Contrast(it.key(), background));
    return strongest;
}

void KeepArtefact(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KIVRANO_ARTEFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
