#pragma once
#include "platform/Image.h"

// An invisible image whose picture is cut into Rows x Cols equal cells; GetCell hands out
// one cell in a picture that belongs to the strip and is reused by the next lookup.
class TPicClip : public TImage {
public:
    explicit TPicClip(TForm *owner);
    int32_t Rows = 0;
    int32_t Cols = 0;
    // Outside Rows >= 1, Cols >= 1, 0 <= Index < Rows * Cols it returns an empty picture.
    TPicture &GetCell(int32_t Index);

private:
    TPicture m_result;
};
