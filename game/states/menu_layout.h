// Where the start menu's pictures and buttons go on a screen of a given size.
#pragma once

#include "game/gui/extents.h"

#include <string>
#include <vector>

namespace korv {

// One picture of the menu: its image file (in the images directory) and its rectangle.
struct MenuPicture {
  std::string image;
  Extents extents;
};

// The menu's pictures in drawing order (later ones over earlier ones), then one rectangle per
// button, top to bottom; all relative to the menu's container.
struct MenuLayout {
  std::vector<MenuPicture> pictures;
  std::vector<Extents> buttons;
};

// The layout for a screen of width x height pixels with that many buttons: a title between two
// crests, a backdrop behind the buttons with a figure on either side, a credits strip at the bottom.
MenuLayout menu_layout(int width, int height, int buttonCount);

} // namespace korv
