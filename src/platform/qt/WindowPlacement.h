#pragma once

class QWidget;

// Centres a window on the screen it is on, as a window "centred on the desktop" first shows.
void CenterOnScreen(QWidget* window);
