#pragma once
#include "platform/Control.h"
#include "platform/Picture.h"
#include <utility>

// Shows its picture at the top-left corner at the picture's own size. Without a picture it
// draws nothing; its canvas makes it a bitmap of the control's size on first use.
class TImage : public TControl {
public:
    explicit TImage(TForm *owner);
    TPicture &Picture() { return m_picture; }
    const TPicture &Picture() const { return m_picture; }
    void SetPicture(const TPicture &picture) { m_picture.Assign(picture); }
    void SetPicture(TPicture &&picture) { m_picture.Assign(std::move(picture)); }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v);
    // Raises "Can only modify an image if it contains a bitmap" for an icon.
    TCanvas &Canvas();

    void PaintInto(core::TPixelCanvas &window, const TRect &dirty) override;

protected:
    void Paint(TCanvas &canvas) override;
    void EnabledChanged() override {} // a disabled image looks the same

private:
    void pictureChanged();
    TPicture m_picture;
    bool m_autoSize = false;
};
