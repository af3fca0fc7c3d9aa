#pragma once

class QWidget;

// Centres a top-level window on the primary screen, the window as the player sees it: with the
// frame a window manager puts around it, where it has one (a frameless window is its client
// area). Call before the window first shows. The frame's size is known only once the window
// manager has framed the window: it is placed by the frame last seen and, where that was
// wrong (the first framed window of a run), moved once the window shows.
void CentreOnScreen(QWidget *window);
