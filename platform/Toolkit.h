#pragma once
#include <memory>

// The window toolkit, started once before any window exists and ended after the last one.
class TToolkit {
public:
    // The toolkit sees the program's name alone, so that none of its own command-line options
    // (-platform, -display, -reverse, -qwindowtitle...) changes the program.
    explicit TToolkit(const char *programName);
    ~TToolkit();
    TToolkit(const TToolkit &) = delete;
    TToolkit &operator=(const TToolkit &) = delete;

    // False when there is no display to open windows on (and no platform asked for by name).
    static bool DisplayFound();

private:
    // The arguments a toolkit is started with; the ports without one leave them unread.
    [[maybe_unused]] char m_name[256];
    [[maybe_unused]] int m_argc = 1;
    [[maybe_unused]] char *m_argv[2];
    struct State; // the toolkit's own
    std::unique_ptr<State> m_state;
};
