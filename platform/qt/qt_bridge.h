/*
 * Converts between the layer's types and Qt's: text crosses as UTF-8 with its length, and window,
 * icon and device handles lead to Qt objects.
 */
#pragma once
#include "platform/qt/layer_internals.h"

// Conversions at the widget edge.

#include "platform/cstring.h"

#include <QIcon>
#include <QPainter>
#include <QString>
#include <QWidget>

inline QString ToQString(const CString& text)
{
    return QString::fromUtf8(text.str().data(), static_cast<qsizetype>(text.str().size()));
}

inline CString FromQString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The size goes along with the pointer, so a NUL inside the text does not cut it short.
    return CString(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// A window handle is the widget it stands for.
inline HWND ToHwnd(QWidget* widget)
{
    return reinterpret_cast<HWND>(widget);
}

struct IconHandle {
    QIcon icon;
};

struct DeviceContext {
    explicit DeviceContext(QPaintDevice* device) : painter(device) {}
    QPainter painter;
};
