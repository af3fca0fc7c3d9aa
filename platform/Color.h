#pragma once
#include "platform/core/Color.h"

using core::GetBValue;
using core::GetGValue;
using core::GetRValue;
using core::RGBColor;
using core::TColor;

using core::clBlack;
using core::clBtnFace;
using core::clBtnHighlight;
using core::clBtnShadow;
using core::clBtnText;
using core::clGray;
using core::clLime;
using core::clRed;
using core::clSystemColor;
using core::clWhite;
using core::clWindow;
using core::clWindowText;

// Resolves a system colour from the port's palette (TPort::SystemColor); a plain colour is
// returned unchanged. The core's own (core::ColorToRGB) answers the same once the port is set.
TColor ColorToRGB(TColor color);
