#pragma once
#include <QString>

class QImage;

// Screens of two or three device pixels a pixel get pictures drawn for them: every picture
// resource "name.ext" may have "name@2x.ext" and "name@3x.ext" beside it. Coordinates and sizes
// stay in 1x pixels everywhere; pictures and bitmaps carry their density themselves.

// Before the application object exists: desktop scale factors between whole numbers are
// rounded to the nearest one, so that every picture pixel and frame ring covers whole
// device pixels.
void ChooseDensityRounding();

// The density (1, 2 or 3) at which pictures are loaded and bitmaps are made, fixed for the
// run at the first call once the application object exists.
int PictureDensity();

// The file of the given density beside `path`: ":/assets/tick.bmp" at 2 is ":/assets/tick@2x.bmp".
QString DensityFileName(const QString &path, int density);

// The whole number of device pixels a pixel of `image` has (1 for an image without a ratio).
int WholeRatio(const QImage &image);
