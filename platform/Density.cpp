#include "platform/Density.h"
#include <QGuiApplication>
#include <QImage>
#include <cmath>

void ChooseDensityRounding()
{
    // A desktop at 150 % becomes 2x and one at 125 % 1x: a fractional ratio would spread some
    // picture pixels and frame rings over two device pixels and others over one, and smear
    // the art. Of the two whole ratios round 1.5, 2 is the nearer in proportion.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

int PictureDensity()
{
    static int density = 0;
    if (density)
        return density;
    if (!QGuiApplication::instance())
        return 1; // nothing to measure yet, and nothing fixed
    // The highest ratio of the screens, as Qt's own @Nx icons take it: the check board is one
    // bitmap, so every picture copied onto it must be of one density. The art of the largest
    // density that divides the ratio is drawn by whole device pixels: at 4x the 2x art doubled.
    const int ratio = std::max(1, int(std::lround(qGuiApp->devicePixelRatio())));
    density = ratio % 3 == 0 ? 3 : ratio % 2 == 0 ? 2 : 1;
    return density;
}

QString DensityFileName(const QString &path, int density)
{
    if (density <= 1)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        dot = path.size();
    return path.left(dot) + QStringLiteral("@%1x").arg(density) + path.mid(dot);
}

int WholeRatio(const QImage &image)
{
    return std::max(1, int(std::lround(image.devicePixelRatio())));
}
