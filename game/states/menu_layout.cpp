/*
 * Computes the start menu's rectangles from the screen size and button count alone. It uses u =
 * height / 14 as a margin and s = height / 7 as a button's height, and steps buttons down by s +
 * u.
 */
#include "game/states/menu_layout.h"

namespace korv {

MenuLayout menu_layout(int width, int height, int buttonCount) {
  // Every length is a whole number of pixels: products are formed before dividing.
  const int u = height / 14;
  const int s = height / 7;
  const int pitch = s + u;
  const int titleBottom = width / 8;
  const int sideTop = titleBottom + u;

  // The figures are twice as tall as they are wide.
  const int rightFigureLeft = u;
  // For a screen of 800x700, u = 50, so the right figure spans 50 to 140 across and 150 to 330
  // down.
  const int rightFigureRight = 3 * width / 10 - 2 * u;
  const int figureBottom = sideTop + 2 * (rightFigureRight - rightFigureLeft);

  MenuLayout layout;
  layout.pictures = {
      {"title.png", {width / 4, 0, 3 * width / 4, titleBottom}},
      {"menu-backdrop.png",
       {3 * width / 10 - u, sideTop, 7 * width / 10 + u, titleBottom + 2 * u + pitch * buttonCount}},
      {"menu-figureright.png", {rightFigureLeft, sideTop, rightFigureRight, figureBottom}},
      {"menu-figureleft.png", {7 * width / 10 + 2 * u, sideTop, width - u, figureBottom}},
      {"menu-crest.png", {width / 16, 0, 3 * width / 16, titleBottom}},
      {"menu-crest.png", {13 * width / 16, 0, 15 * width / 16, titleBottom}},
      {"fmod-copyright.png", {0, height - width / 16, width, height}},
  };
  for (int i = 0; i < buttonCount; ++i) {
    const int top = titleBottom + 2 * u + i * pitch;
    // For 800x700 with two buttons: pitch = 150 and titleBottom = 100. The buttons are {240, 200,
    // 560, 300} and {240, 350, 560, 450}. The backdrop spans 190 to 610 across and ends at 500,
    // one u below the last button.
    layout.buttons.push_back({3 * width / 10, top, 7 * width / 10, top + s});
  }
  return layout;
}

} // namespace korv
