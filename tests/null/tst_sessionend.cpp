// The end of a session as the port tells it: a signal closes the form the player sees, as a
// window manager's close would, through modal windows and message boxes too; a lost display
// runs the save once, an ordinary end does not.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/SessionEnd.h"
#include "platform/Timer.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <csignal>

namespace {

// Runs the application's loop, ended by a watchdog on the port's clock if nothing else ends
// it (with the loops of the modal windows open); true when something else did.
bool runUntilEnded(NullPortScope &s)
{
    bool timedOut = false;
    TTimer watchdog;
    watchdog.SetInterval(5000);
    watchdog.OnTimer = [&](TObject *) {
        timedOut = true;
        for (TForm *f : ShownForms())
            if (f->ModalShowing())
                f->SetModalResult(mrCancel);
        s.port.EndLoop();
    };
    Application->Run();
    return !timedOut;
}

void signalAt(NullPortScope &s, int sig)
{
    s.port.PostSessionEnding(core::TSessionNotice{core::TSessionEnd::Signal, sig});
}

void theEndsAreAskedOf()
{
    NullPortScope s;
    expectTrue(!s.port.WatchesSignals && !s.port.WatchesDisplay, "nothing watched at first");
    CloseOnSignals();
    expectTrue(s.port.WatchesSignals, "signals watched");
    SaveOnLostDisplay([] {});
    expectTrue(s.port.WatchesDisplay, "the display watched");
    SaveOnLostDisplay(nullptr);
}

void aSignalClosesTheMainForm()
{
    for (int sig : {SIGTERM, SIGINT}) {
        checkContext = std::string("aSignalClosesTheMainForm, ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT");
        NullPortScope s;
        CloseOnSignals();
        TForm main;
        Application->MainForm = &main;
        int closes = 0;
        main.OnClose = [&](TObject *, TCloseAction &) { ++closes; };
        main.Show();
        signalAt(s, sig);
        expectTrue(runUntilEnded(s), "the loop ended");
        expectEqual(closes, 1, "closed once");
        expectTrue(Application->Terminated(), "terminated");
        expectTrue(!main.Visible(), "hidden");
        Application->MainForm = nullptr;
    }
}

void whileTheMainFormIsHiddenTheShowingFormCloses()
{
    NullPortScope s;
    CloseOnSignals();
    TForm main, splash;
    Application->MainForm = &main;
    int mainCloses = 0, splashCloses = 0;
    main.OnClose = [&](TObject *, TCloseAction &) { ++mainCloses; };
    splash.OnClose = [&](TObject *, TCloseAction &) {
        ++splashCloses;
        Application->Terminate(); // from inside its own close, while it still shows
    };
    splash.Show();
    signalAt(s, SIGTERM);
    expectTrue(runUntilEnded(s), "the loop ended");
    expectEqual(splashCloses, 1, "the splash closed");
    expectEqual(mainCloses, 0, "the main form left alone");
    Application->MainForm = nullptr;
}

void aModalWindowDoesNotStopTheClose()
{
    NullPortScope s;
    CloseOnSignals();
    TForm main, modal;
    Application->MainForm = &main;
    int closes = 0;
    main.OnClose = [&](TObject *, TCloseAction &) { ++closes; };
    main.Show();
    bool modalReturned = false;
    PostCall([&] {
        signalAt(s, SIGTERM); // comes while the modal window's loop runs
        modal.ShowModal();
        modalReturned = true;
    });
    expectTrue(runUntilEnded(s), "the loop ended");
    expectEqual(closes, 1, "the main form closed");
    expectTrue(modalReturned, "the modal window's loop returned");
    Application->MainForm = nullptr;
}

// The close waits for the handler beneath the message: what it does after the message (a
// record taken) comes before the close, and the boxes it would open after it do not open.
void aCloseUnderAMessageWaitsForItsHandler()
{
    NullPortScope s;
    CloseOnSignals();
    TForm main, modal;
    Application->MainForm = &main;
    int won = 0, wonAtClose = -1, closes = 0, answer = 0;
    main.OnClose = [&](TObject *, TCloseAction &) {
        ++closes;
        wonAtClose = won;
    };
    // The signal comes while the first box is open, and its loop handles it.
    s.port.OnBox = [&](const core::TNullPort::Box &) {
        if (s.port.Boxes.size() == 1) {
            signalAt(s, SIGTERM);
            s.port.WaitEvents(20);
        }
    };
    main.Show();
    PostCall([&] {
        ShowMessage("win"); // a box of the port's: the signal closes it
        won = 1;
        ShowMessage("record");
        answer = MessageBox(&main, std::string("leave?"), std::string("Exit"), MB_YESNO | MB_ICONQUESTION);
        modal.ShowModal();
        won = 2;
    });
    expectTrue(runUntilEnded(s), "the loop ended");
    expectEqual(closes, 1, "closed once");
    expectEqual(wonAtClose, 2, "closed after the handler had finished");
    expectEqual(s.port.Boxes.size(), size_t(1), "the first box only");
    expectEqual(s.port.Boxes.empty() ? std::string() : s.port.Boxes[0].Text, std::string("win"), "the box shown");
    expectTrue(modal.WindowId() == 0, "the modal window never opened");
    expectEqual(answer, int(IDNO), "the question answers No");
    expectTrue(Application->Terminated(), "terminated");
    s.port.OnBox = nullptr;
    Application->MainForm = nullptr;
}

// A question open when the signal comes is closed as by its close box: No.
void aQuestionOpenAtTheSignalAnswersNo()
{
    NullPortScope s;
    CloseOnSignals();
    TForm main;
    Application->MainForm = &main;
    int closes = 0, answer = 0, answerAtClose = -1;
    main.OnClose = [&](TObject *, TCloseAction &) {
        ++closes;
        answerAtClose = answer;
    };
    s.port.OnBox = [&](const core::TNullPort::Box &) {
        signalAt(s, SIGTERM);
        s.port.WaitEvents(20);
    };
    main.Show();
    PostCall([&] { answer = MessageBox(&main, std::string("leave?"), std::string("Exit"), MB_YESNO | MB_ICONQUESTION); });
    expectTrue(runUntilEnded(s), "the loop ended");
    expectEqual(answer, int(IDNO), "No");
    expectEqual(closes, 1, "closed once");
    expectEqual(answerAtClose, int(IDNO), "closed after the question's handler");
    s.port.OnBox = nullptr;
    Application->MainForm = nullptr;
}

void aFailedCloseKeepsTheFormAndTheNextSignalClosesAgain()
{
    NullPortScope s;
    CloseOnSignals();
    DialogRecorder dialogs;
    TForm main;
    Application->MainForm = &main;
    int attempts = 0;
    main.OnClose = [&](TObject *, TCloseAction &) {
        if (++attempts == 1)
            throw Exception(std::string("Unable to write to Zoravel.Ini"));
    };
    const auto errorBoxes = [&] {
        int n = 0;
        for (const DialogRequest &r : dialogs.shown)
            n += r.kind == DialogRequest::Error;
        return n;
    };
    main.Show();
    signalAt(s, SIGTERM);
    for (int i = 0; i < 30 && errorBoxes() == 0; ++i)
        s.run(100);
    expectEqual(errorBoxes(), 1, "the error box");
    expectTrue(main.Visible(), "the form stays");
    expectTrue(!Application->Terminated(), "the application goes on");
    signalAt(s, SIGTERM);
    expectTrue(runUntilEnded(s), "the second signal ended the loop");
    expectEqual(attempts, 2, "two closes");
    Application->MainForm = nullptr;
}

// The save of a lost display: once, whatever it throws dropped without a box, and never at an
// ordinary end.
void theSaveRunsWhenTheDisplayIsLostOnly()
{
    {
        checkContext = "theSaveRunsWhenTheDisplayIsLostOnly, lost";
        NullPortScope s;
        int saves = 0;
        SaveOnLostDisplay([&] { ++saves; });
        s.port.PostSessionEnding(core::TSessionNotice{core::TSessionEnd::DisplayLost, 0});
        s.settle();
        expectEqual(saves, 1, "saved");
        s.port.PostSessionEnding(core::TSessionNotice{core::TSessionEnd::DisplayLost, 0});
        s.settle();
        expectEqual(saves, 1, "saved once");
    }
    {
        checkContext = "theSaveRunsWhenTheDisplayIsLostOnly, a save that throws is dropped";
        NullPortScope s;
        DialogRecorder dialogs;
        bool ran = false;
        SaveOnLostDisplay([&] {
            ran = true;
            throw Exception(std::string("Unable to write to Zoravel.Ini"));
        });
        s.port.PostSessionEnding(core::TSessionNotice{core::TSessionEnd::DisplayLost, 0});
        s.settle();
        expectTrue(ran, "the save ran");
        expectTrue(dialogs.shown.empty() && s.port.Boxes.empty(), "no box: there is no display");
    }
    {
        checkContext = "theSaveRunsWhenTheDisplayIsLostOnly, the loop ends and the application goes";
        NullPortScope s;
        int saves = 0;
        SaveOnLostDisplay([&] { ++saves; });
        PostCall([] { Application->Terminate(); });
        expectTrue(runUntilEnded(s), "the loop ended");
        s.app.reset();
        s.settle();
        expectEqual(saves, 0, "nothing saved");
        SaveOnLostDisplay(nullptr);
    }
}

} // namespace

int main()
{
    runTest("theEndsAreAskedOf", theEndsAreAskedOf);
    runTest("aSignalClosesTheMainForm", aSignalClosesTheMainForm);
    runTest("whileTheMainFormIsHiddenTheShowingFormCloses", whileTheMainFormIsHiddenTheShowingFormCloses);
    runTest("aModalWindowDoesNotStopTheClose", aModalWindowDoesNotStopTheClose);
    runTest("aCloseUnderAMessageWaitsForItsHandler", aCloseUnderAMessageWaitsForItsHandler);
    runTest("aQuestionOpenAtTheSignalAnswersNo", aQuestionOpenAtTheSignalAnswersNo);
    runTest("aFailedCloseKeepsTheFormAndTheNextSignalClosesAgain", aFailedCloseKeepsTheFormAndTheNextSignalClosesAgain);
    runTest("theSaveRunsWhenTheDisplayIsLostOnly", theSaveRunsWhenTheDisplayIsLostOnly);
    return checksResult();
}
