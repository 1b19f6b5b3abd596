#pragma once

#include <Qt>

class QWidget;

// A dialog's frame: a title and a close button, no minimise or maximise button (window
// managers show those unless the frame is customised).
constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Centres a window on the screen it is on, as a window "centred on the desktop" first shows.
void centerOnScreen(QWidget* window);

// Centres the window when it is first shown; shown again later, it stays where the user left it.
void centerOnScreenAtFirstShow(QWidget* window);
