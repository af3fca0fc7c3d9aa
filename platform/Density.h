#pragma once
#include <string>

// Screens of two or three device pixels a pixel get pictures drawn for them: every picture
// resource "name.ext" may have "name@2x.ext" and "name@3x.ext" beside it. Coordinates and sizes
// stay in 1x pixels everywhere; pictures and bitmaps carry their density themselves.

// The density (1, 2 or 3) at which pictures are loaded and bitmaps are made: the port's
// (Port().Density()), fixed for the run at the first call that the port can answer.
int PictureDensity();

// The file of the given density beside `path`: "assets/tick.bmp" at 2 is "assets/tick@2x.bmp".
std::string DensityFileName(const std::string &path, int density);
