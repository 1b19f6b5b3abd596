#pragma once

#include <QString>

// The colour skins, in the order of the "Skins" menu: Purple, Black, Blue, White, Green, Red.
inline constexpr int kSkinCount = 6;

// The style sheet of skin 0..kSkinCount-1; an empty sheet (the platform's own look) for any
// other index.
QString SkinStyleSheet(int index);
