// Play without a mouse: the keys seen by the window before its focused control.
#include "game/rules/Animals.h"
#include "platform/Accessibility.h"
#include "window/Form1.h"
#include <algorithm>

void TForm1::EnterAnimal(int n)
{
    TImage *image = AnimalImage(n);
    if (!image || !image->Enabled())
        return;
    const bool repeat = EntryNo >= 1 && EntryNo <= 4 && std::count(RowEntries, RowEntries + EntryNo - 1, n);
    Image1DblClick(image);
    // A refused repeat changes nothing a screen reader reads: it is news only as asked for.
    if (repeat) {
        ++AskedToHear.Refusals;
        AskedToHear.RefusedAnimal = n;
        AccessibleNewsDue(this);
    }
}

void TForm1::KeyboardPlay(Word Key, TShiftState Shift)
{
    // A double-click never repeats: a held key counts once.
    if (KeyAutoRepeat())
        return;
    const TShiftState held = Shift & (ssShift | ssAlt | ssCtrl);
    // An animal's digit on the main row or the keypad: its double-click, with its refusals.
    const Word digit = Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9 ? Word('0' + (Key - VK_NUMPAD0)) : Key;
    const TAnimal *animal = digit < 0x80 ? AnimalForKey(char(digit)) : nullptr;
    if (animal && !(held & (ssCtrl | ssAlt))) {
        EnterAnimal(animal->Number);
        return;
    }
    if (!(held & (ssCtrl | ssAlt))) {
        // A: the About window, as the maker banner opens it.
        if (Key == 'A') {
            QuennickClick(Quennick);
            return;
        }
        // T: the clock and the best time, told to a screen reader.
        if (Key == 'T') {
            ++AskedToHear.TimeRequests;
            AccessibleNewsDue(this);
            return;
        }
    }
    // Ctrl+Q: the exit image, with its question while a game runs.
    if (Key == 'Q' && held == ssCtrl)
        Image10Click(Image10);
}
