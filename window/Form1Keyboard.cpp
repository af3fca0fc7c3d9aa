// Play without a mouse: the keys seen by the window before its focused control.
#include "window/Form1.h"

void TForm1::KeyboardPlay(Word Key, TShiftState Shift)
{
    // A double-click never repeats: a held key counts once.
    if (KeyAutoRepeat())
        return;
    const TShiftState held = Shift & (ssShift | ssAlt | ssCtrl);
    // 1 to 6 on the main row or the keypad: the animal's double-click, with its refusals.
    const int digit = Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9 ? Key - VK_NUMPAD0 : Key - '0';
    if (digit >= 1 && digit <= 6 && !(held & (ssCtrl | ssAlt))) {
        TImage *image = AnimalImage(digit);
        if (image->Enabled())
            Image1DblClick(image);
        return;
    }
    // Ctrl+Q: the exit image, with its question while a game runs.
    if (Key == 'Q' && held == ssCtrl)
        Image10Click(Image10);
}
