#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn rather than shipped, so that they scale cleanly.

// The result list's state images, 16 x 16: 0 empty box, 1 ticked box, 2 recycle bin,
// 3 page with pencil, 4 open folder with arrow, 5 closed folder, 6 red cross.
QPixmap StateImage(int index);
inline constexpr int kStateImageCount = 7;

enum class ToolbarPicture { FindDuplicates, Settings, Charts, Log, Exit };
QIcon ToolbarIcon(ToolbarPicture picture);

// The program's own picture: two documents under a magnifying glass.
QPixmap ProgramPicture(int width, int height);
QIcon ProgramIcon();

// The progress window's Stop glyph and the frames of its searching animation.
QIcon StopGlyph();
QPixmap SearchAnimationFrame(int frame);
inline constexpr int kSearchAnimationFrames = 8;
