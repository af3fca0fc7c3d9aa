#include "platform/Density.h"
#include "platform/PortClient.h"

int PictureDensity()
{
    static int density = 0;
    if (density)
        return density;
    // A port that cannot measure yet (no display opened) answers 0: nothing is fixed then.
    const int ratio = PlatformPort().Density();
    if (ratio <= 0)
        return 1;
    // The art of the largest density that divides the ratio is drawn by whole device pixels:
    // at 4x the 2x art doubled.
    density = ratio % 3 == 0 ? 3 : ratio % 2 == 0 ? 2 : 1;
    return density;
}

std::string DensityFileName(const std::string &path, int density)
{
    if (density <= 1)
        return path;
    const size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "@" + std::to_string(density) + "x" + path.substr(dot);
}
