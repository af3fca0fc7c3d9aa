#pragma once
// Shared helpers for widget tests of the game window.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/QtAccess.h"
#include "platform/Seams.h"
#include "window/Form1.h"
#include <QMouseEvent>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

// Records every dialog and answers it (OK, or `answer` for questions), without a person.
struct DialogRecorder {
    std::vector<DialogRequest> shown;
    int answer = IDYES;
    std::function<void(const DialogRequest &)> onShow; // runs while the dialog is "open"
    DialogRecorder()
    {
        Seams().Dialog = [this](const DialogRequest &r) {
            shown.push_back(r);
            if (onShow)
                onShow(r);
            return r.kind == DialogRequest::Question ? answer : int(IDOK);
        };
    }
    ~DialogRecorder() { Seams().Dialog = nullptr; }
    QStringList texts() const
    {
        QStringList t;
        for (const auto &r : shown)
            t << QString::fromStdString(r.text);
        return t;
    }
};

// A game window without its splash, shown offscreen so that input reaches it.
struct GameWindow {
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TForm1> form;
    explicit GameWindow(bool show = true)
    {
        if (!Application)
            app = std::make_unique<TApplication>();
        Application->SetTitle("Zoravel");
        form = std::make_unique<TForm1>();
        if (show) {
            form->Show();
            QVERIFY(QTest::qWaitForWindowExposed(AsWidget(form.get())));
        }
    }
    TForm1 *operator->() const { return form.get(); }
};

// A real X double click arrives as press, release, double-click, release.
inline void realDoubleClick(QWidget *w, QPoint pos = QPoint(5, 5))
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
}

// Fixes the hidden answer (positions 1..4) of the game in progress.
inline void setAnswer(TForm1 *f, const std::array<int, 4> &a)
{
    for (int i = 0; i < 4; ++i)
        f->Answer[i] = a[i];
}

// Enters a row of animals by real double clicks.
inline void enterRow(TForm1 *f, const std::array<int, 4> &row)
{
    for (int a : row)
        realDoubleClick(AsWidget(f->AnimalImage(a)));
}

// The game's four states as the settings of its four controls.
enum class GameState { Idle, Running, Paused, Over, Inconsistent };

inline bool animalsEnabled(const TForm1 *f, bool enabled)
{
    for (int n = 1; n <= 6; ++n)
        if (f->AnimalImage(n)->Enabled() != enabled)
            return false;
    return true;
}

inline GameState gameState(const TForm1 *f, bool started)
{
    const bool timer = f->Timer1->Enabled();
    const bool board = f->Paintbox1->Visible();
    const bool pause = f->BtnPause->Enabled();
    const TButtonBevel bevel = f->BtnPause->BevelStyle();
    if (timer && animalsEnabled(f, true) && board && pause && bevel == bbRaised)
        return GameState::Running;
    if (!timer && animalsEnabled(f, false) && !board && pause && bevel == bbLowered)
        return GameState::Paused;
    if (!timer && animalsEnabled(f, false) && board && !pause && bevel == bbRaised)
        return started ? GameState::Over : GameState::Idle;
    return GameState::Inconsistent;
}

inline const char *stateName(GameState s)
{
    switch (s) {
    case GameState::Idle: return "idle";
    case GameState::Running: return "running";
    case GameState::Paused: return "paused";
    case GameState::Over: return "over";
    default: return "inconsistent";
    }
}
