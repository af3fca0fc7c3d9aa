#pragma once
#include "platform/Control.h"

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine };
enum TBevelStyle { bsLowered, bsRaised };

// An etched line or box in the button shadow and highlight colours.
class TBevel : public TControl {
public:
    explicit TBevel(TForm *owner) : TControl(owner) {}
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;

protected:
    void Paint(TCanvas &canvas) override;
};
