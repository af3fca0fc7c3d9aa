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
        ShowMessage(QStringLiteral("Time Out, You lost the game."));
        Finished();
    } else {
        Label1->SetCaption(QString::fromStdString(FormatThreeDigits(Seconds)));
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
    ShowMessage(QStringLiteral("Congraulation! You Win The Game In ") + QString::number(Seconds) + QStringLiteral(" Sec"));
    if (Seconds < BestTime) {
        BestTime = Seconds;
        ShowMessage(QStringLiteral("Another Congraulation! You have broken the best time record\r\nNow the best is ") +
                    QString::number(BestTime) + QStringLiteral(" Sec"));
        lblBestTime->SetCaption(QString::fromStdString(FormatThreeDigits(BestTime)));
    }
    m_recordWon = false;
}

void TForm1::GetIni()
{
    TIniFile ini(QStringLiteral("Zoravel.Ini"));
    BestTime = ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999);
    lblBestTime->SetCaption(QString::fromStdString(FormatThreeDigits(BestTime)));
}

void TForm1::SaveIni()
{
    // Raises "Unable to write to Zoravel.Ini" when the file cannot be written. Another copy of
    // the game may have stored a better time since this one read the file: a close never makes
    // the stored record worse.
    TIniFile ini(QStringLiteral("Zoravel.Ini"));
    ini.UpdateInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999,
                      [this](int32_t stored) { return std::min(stored, BestTime); });
}
