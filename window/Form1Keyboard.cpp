// Play without a mouse: the keys seen by the window before its focused control.
#include "window/Form1.h"

void TForm1::KeyboardPlay(Word Key, TShiftState Shift)
{
    const TShiftState held = Shift & (ssShift | ssAlt | ssCtrl);
    // 1 to 6 on the main row or the keypad: the animal's double-click, with its refusals.
    if (Key >= '1' && Key <= '6' && !(held & (ssCtrl | ssAlt))) {
        TImage *image = AnimalImage(Key - '0');
        if (image->Enabled())
            Image1DblClick(image);
        return;
    }
    // Ctrl+Q: the exit image, with its question while a game runs.
    if (Key == 'Q' && held == ssCtrl)
        Image10Click(Image10);
}
