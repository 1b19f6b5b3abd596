#pragma once

#include "core/results/RowState.h"

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn rather than shipped, so that they scale cleanly.

// The result list's state images, 16 x 16: 0 empty box, 1 ticked box, 2 recycle bin,
// 3 page with pencil, 4 open folder with arrow, 5 closed folder, 6 red cross.
QPixmap stateImage(int index);
inline constexpr int kStateImageCount = 7;

// The image a row in that state shows.
constexpr int stateImageIndex(RowState state) {
    return static_cast<int>(state);
}

// The folder pictures on menus and buttons: the open folder, a moved row's image, opens a
// folder; the closed folder, which no row state shows, stands for choosing one.
inline constexpr int kOpenFolderImage = stateImageIndex(RowState::MovedToFolder);
inline constexpr int kClosedFolderImage = 5;

enum class ToolbarPicture { FindDuplicates, Settings, Charts, Log, Exit };
QIcon toolbarIcon(ToolbarPicture picture);

// The program's own picture: two documents under a magnifying glass.
QPixmap programPicture(int width, int height);
QIcon programIcon();

// The progress window's Stop glyph and the frames of its searching animation.
QIcon stopGlyph();
QPixmap searchAnimationFrame(int frame);
inline constexpr int kSearchAnimationFrames = 8;
