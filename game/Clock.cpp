// The game clock, the win report and the best-time record.
#include "game/rules/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "window/Form1.h"
#include <algorithm>

void TForm1::Timer1Timer(TObject *)
{
    ++Seconds;
    if (Seconds == 999) {
        Timer1->SetEnabled(false);
        ShowMessage(std::string("Time Out, You lost the game."));
        Finished();
    } else {
        Label1->SetCaption(FormatThreeDigits(Seconds));
    }
    ++LogoFrame;
    if (LogoFrame == 4)
        LogoFrame = 1;
    Image8->SetPicture(Logo->GetCell(LogoFrame - 1));
}

void TForm1::WinGame()
{
    Timer1->SetEnabled(false);
    // The clock has stopped: the record is decided now, and the messages cannot change it.
    m_recordWon = Seconds < BestTime;
    ShowMessage(std::string("Congraulation! You Win The Game In ") + std::to_string(Seconds) + std::string(" Sec"));
    if (Seconds < BestTime) {
        BestTime = Seconds;
        ShowMessage(std::string("Another Congraulation! You have broken the best time record\r\nNow the best is ") +
                    std::to_string(BestTime) + std::string(" Sec"));
        lblBestTime->SetCaption(FormatThreeDigits(BestTime));
    }
    m_recordWon = false;
}

void TForm1::GetIni()
{
    TIniFile ini(std::string("Zoravel.Ini"));
    BestTime = ini.ReadInteger(std::string("Time"), std::string("Best"), 999);
    lblBestTime->SetCaption(FormatThreeDigits(BestTime));
}

void TForm1::SaveIni()
{
    // Raises "Unable to write to Zoravel.Ini" when the file cannot be written. Another copy of
    // the game may have stored a better time since this one read the file: a close never makes
    // the stored record worse.
    TIniFile ini(std::string("Zoravel.Ini"));
    ini.UpdateInteger(std::string("Time"), std::string("Best"), 999,
                      [this](int32_t stored) { return std::min(stored, BestTime); });
}
