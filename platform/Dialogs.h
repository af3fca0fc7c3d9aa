#pragma once
#include <QString>
#include <functional>

class TForm;

// Results and flags of the message boxes, as the game's handlers see them.
enum TMsgResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
enum TMsgFlags : unsigned {
    MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_DEFBUTTON1 = 0x0
};

struct DialogRequest {
    enum Kind { Plain, Question, Error } kind = Plain;
    QString caption;
    QString text;
    unsigned flags = 0;
    TForm *owner = nullptr;
};

// Plain message dialog: caption = application title, no icon, OK, centred, modal.
void ShowMessage(const QString &text);
// A system message box; returns IDOK, IDYES or IDNO.
int MessageBox(TForm *owner, const QString &text, const QString &caption, unsigned flags);
// The error box: caption = application title, stop icon, OK.
void ShowErrorBox(const QString &text);
