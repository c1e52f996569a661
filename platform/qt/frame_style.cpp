/*
 * Draws box and group frames as four filled bands in the palette's Mid colour and leaves other
 * primitives to the base style. CrispFrameStyle builds the style on first use and then hands out
 * the same one.
 */
#include "platform/qt/frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

void FillFrame(QPainter* painter, const QRect& rect, const QColor& colour)
{
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    painter->fillRect(QRect(x, y, w, 1), colour);
    painter->fillRect(QRect(x, y + h - 1, w, 1), colour);
    // The side bands leave out the corner rows that the top and bottom bands fill, so a
    // translucent colour is not laid on twice: a height of 10 gives sides of 8.
    painter->fillRect(QRect(x, y + 1, 1, h - 2), colour);
    painter->fillRect(QRect(x + w - 1, y + 1, 1, h - 2), colour);
}

class FrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        switch (element) {
        case PE_Frame:
        case PE_FrameGroupBox:
            FillFrame(painter, option->rect, option->palette.color(QPalette::Mid));
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }
};

} // namespace

QStyle* CrispFrameStyle()
{
    // One per application, over a fresh copy of its style: a proxy owns its
    // base, and the application's own style is not ours to own.
    static QPointer<QStyle> style;
    // The application is the style's parent and deletes it; the QPointer then reads null, so a
    // later call builds anew.
    if (!style) {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        style = new FrameStyle(base);
        style->setParent(qApp);
    }
    return style;
}
