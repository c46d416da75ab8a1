// The value panel (row 20 of the main screen: the seven views of the current
// code) and the fifteen command letters of the two menu bars.
#pragma once

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

// Rewrites row 20 with the seven views of the current code; hides the cursor.
void ShowValuePanel(Console& con, const State& st);
// Rewrites the fifteen command letters in the current colours.
void PaintCommandLetters(Console& con);

// Where each command letter stands on the menu bars.
struct CommandLetter {
  int row;
  int col;
  char letter;
};
inline constexpr CommandLetter kCommandLetters[] = {
    {1, 5, 'L'},   {1, 9, 'D'},   {1, 18, 'H'},  {1, 31, 'B'},  {1, 39, 'E'},
    {1, 47, 'C'},  {1, 58, 'M'},  {1, 72, 'T'},  {1, 75, 'Q'},  {25, 6, 'X'},
    {25, 16, 'I'}, {25, 29, 'N'}, {25, 35, 'P'}, {25, 56, 'F'}, {25, 66, 'R'},
};

}  // namespace codavert
