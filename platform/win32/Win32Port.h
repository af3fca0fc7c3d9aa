#pragma once
#include "platform/Port.h"
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The handles of <windows.h>, declared as it declares them, so that this header brings in none
// of its macros (CreateWindow, DrawText and MessageBox among them).
struct HWND__;
struct HICON__;
struct HDC__;
struct HFONT__;
struct HBITMAP__;
struct HRGN__;
struct tagRECT;
struct tagSIZE;
class TWin32Accessible;

// The whole ratio of device pixels a pixel at `dpi` (96 a pixel), rounded to the nearest whole
// number as on Linux (150 % is 2x); the pictures' density follows from it (PictureDensity).
int DensityOfDpi(unsigned dpi);

// UTF-8 and the UTF-16 of the W functions; an ill-formed sequence becomes U+FFFD.
std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view wide);

// An icon of the window system from a surface (premultiplied when it has alpha): its colours
// with straight alpha, as an icon's colour bitmap holds them. The caller destroys it.
HICON__ *IconOf(const core::TPixelSurface &image);

// The port on the plain Win32 API (the W functions): one popup or overlapped window per form,
// its client area showing the core's surface, input as the window messages bring it, timers of
// a message-only window, and text through GDI. Screen readers meet each window's client area
// through Active Accessibility (TWin32Accessible), made once a reader listens.
class TWin32Port : public core::TPort {
public:
    TWin32Port();
    ~TWin32Port() override;
    TWin32Port(const TWin32Port &) = delete;
    TWin32Port &operator=(const TWin32Port &) = delete;

    HWND__ *WindowHandle(core::TWindowId window) const;

    void SetClient(core::TPortClient *client) override { m_client = client; }
    void SetApplication(std::string_view title, std::string_view desktopId,
                        const std::vector<const core::TPixelSurface *> &icons) override;
    core::TWindowId CreateWindow(const core::TWindowStyle &style) override;
    void DestroyWindow(core::TWindowId window) override;
    void SetWindowTitle(core::TWindowId window, std::string_view title) override;
    void SetWindowSize(core::TWindowId window, int width, int height) override;
    void SetWindowModal(core::TWindowId window, bool modal) override;
    void ShowWindow(core::TWindowId window, bool shown) override;
    void SetWindowSurface(core::TWindowId window, const core::TPixelSurface *surface) override;
    void Invalidate(core::TWindowId window, const core::TRect &dirty) override;
    void PlaceWindow(core::TWindowId window, core::TWindowId relativeTo, int x, int y) override;
    void MoveByPointer(core::TWindowId window, int x, int y) override;
    uint32_t TickCount() override;
    core::TSystemTime SystemTime() override;
    core::TTimerId StartTimer(uint32_t intervalMs) override;
    void StopTimer(core::TTimerId timer) override;
    void ProcessPending() override;
    void WaitEvents(uint32_t maxMs) override;
    void RunLoop() override;
    void EndLoop() override;
    void WatchSessionEnd(core::TSessionEnd what) override;
    int MessageBox(core::TWindowId owner, std::string_view caption, std::string_view text,
                   core::TMessageKind kind) override;
    void CloseMessageBoxes() override;
    core::TMemoryStatus MemoryStatus() override;
    std::string SettingsDirectory() override;
    std::string NumberGroupSeparator() override;
    int Density() override;
    core::TColor SystemColor(int index) override;
    void SetAccessibleNodes(core::TWindowId window, std::vector<core::TAccessibleNode> nodes) override;
    void AccessibleChanged(core::TWindowId window, uint32_t node, uint8_t changes) override;
    void Announce(core::TWindowId window, std::string_view text) override;
    bool ScreenReaderActive() override;
    core::TTextMetrics MeasureText(const core::TTypeface &font, std::string_view utf8) override;
    void DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font, core::TColor color,
                  std::string_view utf8, const core::TRect &clip) override;

    // The window procedure's work, for the port's windows (window 0: the message-only one).
    intptr_t Message(core::TWindowId window, HWND__ *hwnd, unsigned message, uintptr_t wParam, intptr_t lParam);

private:
    struct Window {
        HWND__ *Handle = nullptr;
        core::TWindowStyle Style;
        int Width = 0, Height = 0;
        bool Shown = false, Modal = false, Placed = false;
        const core::TPixelSurface *Surface = nullptr;
        std::vector<core::TWindowId> Disabled; // the windows its modal showing disabled
        std::vector<core::TAccessibleNode> Nodes;
        std::vector<core::TRect> Invalid; // device pixels marked since the last message
        TWin32Accessible *Access = nullptr; // one reference, made once a reader listens
    };
    // A character's glyph as GDI draws it without smoothing: its ink, one byte a pixel, from
    // the pen's place plus (Left, Top) with Top from the line's top; the advance GDI measures,
    // and the one its pen moves by when it draws (under Wine the one-bit glyph's own).
    struct Glyph {
        int Left = 0, Top = 0, Width = 0, Height = 0, Advance = 0, DrawAdvance = 0;
        std::vector<uint8_t> Ink;
    };
    struct Font {
        HFONT__ *Handle = nullptr;
        int Ascent = 0, Height = 0, AverageCharWidth = 0;
        bool Underlined = false;
        // Its glyphs of ' ' to '~' kept in m_glyphs, by character, and their advances: a tick's
        // caption is measured and drawn without a search.
        mutable std::array<const Glyph *, 0x7F - 0x20> Ascii{};
        mutable const std::vector<int> *Advances = nullptr;
    };
    Window *window(core::TWindowId id);
    void updateModal(Window &w);
    void place(Window &w);
    void applyIcons(HWND__ *hwnd);
    tagSIZE frameSize(const Window &w, int ratio, unsigned dpi) const;
    void dpiChanged(HWND__ *hwnd, unsigned dpi, const tagRECT *suggested);
    const Font &font(const core::TTypeface &face, int ratio);
    void selectFont(const Font &f);
    int textWidth(const Font &f, std::string_view utf8);
    std::optional<Glyph> glyph(const Font &f, wchar_t c, int advance);
    const std::vector<const Glyph *> *glyphs(const Font &f, const std::wstring &text);
    void textBitmap(int width, int height);
    void paint(core::TWindowId id, Window &w);
    intptr_t handle(core::TWindowId id, HWND__ *hwnd, unsigned message, uintptr_t wParam, intptr_t lParam);
    void flushInvalid();
    void sessionEnds();
    intptr_t accessibleObject(core::TWindowId id, Window &w, uintptr_t wParam);
    void accessibleRequest(core::TWindowId id, Window &w, unsigned message, uint32_t node);
    void screenReaderFlagChanged();

    core::TPortClient *m_client = nullptr;
    std::map<core::TWindowId, Window> m_windows;
    core::TWindowId m_nextWindow = 1;
    HWND__ *m_messages = nullptr; // the message-only window: timers and wake-ups
    std::map<core::TTimerId, uint32_t> m_timers;
    core::TTimerId m_nextTimer = 1;
    bool m_loopEnds = false;
    bool m_invalid = false; // some window has parts marked and not yet told
    HRGN__ *m_invalidAll = nullptr, *m_invalidPart = nullptr; // kept for telling them
    bool m_watchSignals = false, m_sessionEnded = false;
    bool m_readerAsked = false, m_comReady = false;
    int m_readerFlag = -1; // SPI_GETSCREENREADER's, -1 until read
    int m_density = 0;
    unsigned m_dpi = 0; // the screen's, which m_density rounds
    HICON__ *m_bigIcon = nullptr, *m_smallIcon = nullptr;
    // Text: one memory DC with a DIB section that grows to the largest line drawn, and the fonts.
    // The last font used stays selected: under Wine each selection asks the X resources again.
    HDC__ *m_textDc = nullptr;
    HFONT__ *m_textFont = nullptr, *m_textFontBefore = nullptr;
    HBITMAP__ *m_textBitmap = nullptr;
    uint32_t *m_textBits = nullptr;
    int m_textWidth = 0, m_textHeight = 0;
    std::map<std::tuple<std::string, int, int>, Font> m_fonts;
    // The font last asked for, which a tick's clock asks for again and again.
    const Font *m_lastFont = nullptr;
    core::TTypeface m_lastFace;
    int m_lastRatio = 0;
    // The advance of each line measured, by font: a tick measures the clock's caption several times.
    std::map<std::pair<HFONT__ *, std::string>, int> m_widths;
    // Each printable ASCII character's glyph, by font, once drawn.
    std::map<std::pair<HFONT__ *, wchar_t>, Glyph> m_glyphs;
    std::map<HFONT__ *, std::vector<int>> m_advances; // of ' ' to '~', by font
    std::vector<const Glyph *> m_line;
    std::vector<uint8_t> m_glyphBits; // GetGlyphOutlineW's buffer
};
