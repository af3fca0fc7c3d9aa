// Mouse buttons as the game window receives them: only the left one keeps the mouse on the
// control it went down on; a right or middle release goes where the pointer is. (Buttons other
// than these three never reach the game: the port leaves them out.)
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"

namespace {

// A press, a move and a release at (x, y) of the game window.
void pressAt(NullGame &w, TMouseButton b, core::TPoint p)
{
    w.port.PostMouseDown(w->WindowId(), b, p.X, p.Y);
    w.settle();
}
void moveWith(NullGame &w, TMouseButton held, core::TPoint p)
{
    w.moveTo(w.get(), p.X, p.Y, held == mbLeft ? ssLeft : held == mbRight ? ssRight : ssMiddle);
}
void releaseAt(NullGame &w, TMouseButton b, core::TPoint p)
{
    w.port.PostMouseUp(w->WindowId(), b, p.X, p.Y);
    w.settle();
}

void otherThanLeftReleasesGoWhereThePointerIs()
{
    for (TMouseButton mb : {mbRight, mbMiddle}) {
        checkContext = std::string("otherThanLeftReleasesGoWhereThePointerIs, ") + (mb == mbRight ? "right" : "middle");
        DialogRecorder dialogs;
        NullGame w;
        TForm1 *f = w.get();
        const core::TPoint on = NullPortScope::at(f->btnStart);
        const core::TPoint off{300, 150}; // on the check board

        // Released elsewhere, the release does not reach the button: it stays drawn pressed.
        pressAt(w, mb, on);
        expectTrue(f->btnStart->PressState() == prDown, "pressed");
        moveWith(w, mb, off);
        releaseAt(w, mb, off);
        expectTrue(f->btnStart->PressState() == prDown, "still pressed after a release elsewhere");

        // A release over it reaches it, though the press went down elsewhere.
        pressAt(w, mb, off);
        expectTrue(f->btnStart->PressState() == prDown, "still pressed after a press elsewhere");
        moveWith(w, mb, on);
        releaseAt(w, mb, on);
        expectTrue(f->btnStart->PressState() == prUp, "raised by a release over it");
        expectEqual(stateName(gameState(f, false)), std::string("idle"), "and never clicks");

        // The left button keeps the mouse: its release outside reaches the button.
        pressAt(w, mbLeft, on);
        expectTrue(f->btnStart->PressState() == prDown, "pressed by the left button");
        moveWith(w, mbLeft, off);
        releaseAt(w, mbLeft, off);
        expectTrue(f->btnStart->PressState() == prUp, "raised by the left release outside");
        expectEqual(stateName(gameState(f, false)), std::string("idle"), "no click outside");
    }
}

void aReleaseReachesAControlOnce()
{
    NullGame w;
    TForm1 *f = w.get();
    // A legend text, with a mouse handler of the test's.
    int releases = 0;
    f->Label4->OnMouseUp = [&](TObject *, TMouseButton, TShiftState, int, int) { ++releases; };
    const core::TPoint on = NullPortScope::at(f->Label4);
    pressAt(w, mbRight, on);
    releaseAt(w, mbRight, on);
    expectEqual(releases, 1, "the release reached it once");
}

} // namespace

int main()
{
    runTest("otherThanLeftReleasesGoWhereThePointerIs", otherThanLeftReleasesGoWhereThePointerIs);
    runTest("aReleaseReachesAControlOnce", aReleaseReachesAControlOnce);
    return checksResult();
}
