// Writes the program's own XPM icon as the PNGs a desktop menu wants, so the
// menu and the window show the same pixels and the art lives in one place.
//
//   kivrano_icon_png OUTPUT-FOLDER
//
// leaves OUTPUT-FOLDER/NxN/apps/kivrano.png for 16, 32 and 48.
#include "dialog/app_icon.h"

#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

bool Write(const QImage& image, const QString& folder)
{
    const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    const QString dir = QDir(folder).filePath(size + QStringLiteral("/apps"));
    const QString path = QDir(dir).filePath(QStringLiteral("kivrano.png"));
    if (!QDir().mkpath(dir) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "kivrano_icon_png: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivrano_icon_png OUTPUT-FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage icon32(kAppIcon32);
    const QImage icon16(kAppIcon16);
    if (icon32.size() != QSize(32, 32) || icon16.size() != QSize(16, 16)) {
        std::fprintf(stderr, "kivrano_icon_png: the XPM icons did not read as 32x32 and 16x16\n");
        return 1;
    }
    // No 48x48 art exists; plain pixel repetition keeps its hard edges and
    // its palette, where smoothing would blur the pixel art.
    const QImage icon48 = icon32.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return Write(icon16, folder) && Write(icon32, folder) && Write(icon48, folder) ? 0 : 1;
}
