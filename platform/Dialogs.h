#pragma once
#include <string>

class TForm;

// Results and flags of the message boxes, as the game's handlers see them.
enum TMsgResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
enum TMsgFlags : unsigned {
    MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_DEFBUTTON1 = 0x0
};

// A message box as it is asked for; the port shows it (Port().MessageBox). Texts are UTF-8.
struct DialogRequest {
    enum Kind { Plain, Question, Error } kind = Plain;
    std::string caption;
    std::string text;
    unsigned flags = 0;
    TForm *owner = nullptr;
};

// Plain message dialog: caption = application title, no icon, OK, centred, modal.
void ShowMessage(const std::string &text);
// A system message box; returns IDOK, IDYES or IDNO. Yes and No with MB_YESNO (and the
// question icon), else OK; the stop icon with MB_ICONSTOP.
int MessageBox(TForm *owner, const std::string &text, const std::string &caption, unsigned flags);
// The error box: caption = application title, stop icon, OK.
void ShowErrorBox(const std::string &text);
