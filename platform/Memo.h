#pragma once
#include "platform/CustomControl.h"
#include <string>
#include <vector>

// A multi-line text control, drawn by the core: its lines in its font, long ones wrapped at
// word boundaries; read-only here (its text is set, not typed); Tab moves on to the next
// control, Enter stays with it.
class TMemo : public TCustomControl {
public:
    explicit TMemo(TForm *owner);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string> &lines);
    const std::string &Text() const { return m_text; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool v) { m_readOnly = v; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v) { m_wordWrap = v; Invalidate(); }
    bool Border() const { return m_border; }
    void SetBorder(bool v) { m_border = v; Invalidate(); }

protected:
    void Paint(TCanvas &canvas) override;
    bool HandleKeyDown(Word key, TShiftState shift, bool repeat) override;

private:
    std::string m_text;
    bool m_readOnly = false;
    bool m_wordWrap = true;
    bool m_border = true;
};
