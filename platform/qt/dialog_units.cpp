/*
 * Turns template measures into pixels by the average letter width and the height of a font, both
 * measured once in the constructor, so that font must be the one the dialog shows.
 */
#include "platform/qt/dialog_units.h"

#include "platform/resources.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cmath>

namespace {

int Scale(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

} // namespace

QFont DialogFont(const DialogTemplate& dialogTemplate)
{
    QFont font = QFontDatabase::hasFamily(QString::fromLatin1(dialogTemplate.fontName))
        ? QFont(QString::fromLatin1(dialogTemplate.fontName))
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(dialogTemplate.pointSize);
    return font;
}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width of 52 letters over 26 is twice the average, and adding 1 before halving rounds it:
    // 390 gives 15, then 8 for an average of 7.5.
    m_baseWidth = (alphabet / 26 + 1) / 2;
    m_baseHeight = metrics.height();
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    return QRect(Scale(x, m_baseWidth, 4), Scale(y, m_baseHeight, 8), Scale(cx, m_baseWidth, 4),
                 Scale(cy, m_baseHeight, 8));
}
