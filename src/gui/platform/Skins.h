#pragma once

#include <QPalette>
#include <QString>

// The colour skins, in the order of the "Skins" menu: Purple, Black, Blue, White, Green, Red.
inline constexpr int kSkinCount = 6;

// A skin is a palette, which gives every control of every window legible colours in each of
// its states, and a style sheet for the bars' gradients. For any index but 0..kSkinCount-1:
// the platform's own palette and an empty sheet.
QPalette skinPalette(int index);
QString skinStyleSheet(int index);

// Applies skin `index` to the whole application; -1 goes back to the platform's own look.
void applySkin(int index);
