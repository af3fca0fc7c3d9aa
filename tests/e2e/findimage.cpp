// Finds where a picture lies, pixel for pixel, in a screenshot: prints "X Y" of each place
// (at most a few), exits 1 when there is none. For the end-to-end tests under a compositor that
// places windows itself.
#include <cstring>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCREENSHOT PICTURE\n", argv[0]);
        return 2;
    }
    const QImage screen = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage part = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull() || part.isNull()) {
        std::fprintf(stderr, "cannot read the pictures\n");
        return 2;
    }
    const int w = part.width(), h = part.height();
    const size_t rowBytes = size_t(w) * sizeof(QRgb);
    int found = 0;
    for (int y = 0; y + h <= screen.height() && found < 4; ++y) {
        const QRgb *first = reinterpret_cast<const QRgb *>(part.constScanLine(0));
        for (int x = 0; x + w <= screen.width() && found < 4; ++x) {
            const QRgb *row = reinterpret_cast<const QRgb *>(screen.constScanLine(y)) + x;
            if (row[0] != first[0] || memcmp(row, first, rowBytes) != 0)
                continue;
            bool all = true;
            for (int j = 1; j < h && all; ++j)
                all = memcmp(reinterpret_cast<const QRgb *>(screen.constScanLine(y + j)) + x, part.constScanLine(j), rowBytes) == 0;
            if (all) {
                std::printf("%d %d\n", x, y);
                ++found;
            }
        }
    }
    return found ? 0 : 1;
}
