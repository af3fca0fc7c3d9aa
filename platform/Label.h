#pragma once
#include "platform/Control.h"

enum TTextAlignment { taLeftJustify, taRightJustify, taCenter };

// Text wrapped at word boundaries within the width and cut at the box; transparent labels draw
// only the text, opaque ones fill the box with Color first.
class TLabel : public TControl {
public:
    explicit TLabel(TForm *owner);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool v);
    TTextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TTextAlignment a) { m_alignment = a; Invalidate(); }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v) { m_wordWrap = v; Invalidate(); }
    // Auto-size fits the box to the text; a right-aligned label keeps its right edge.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v);

protected:
    void Paint(TCanvas &canvas) override;
    bool FillsItsBox() const override { return !m_transparent; }
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void adjustSize();
    bool m_transparent = false;
    bool m_wordWrap = true;
    bool m_autoSize = false;
    TTextAlignment m_alignment = taLeftJustify;
};
