// Dialog units: positions and sizes in dialog templates are measured in quarters of the dialog
// font's average character width and eighths of its height.
#pragma once

#include "platform/ui/WinDef.h"

// a * b / c rounded to the nearest integer (halves away from zero); -1 when c is 0.
LONG MulDiv(LONG a, LONG b, LONG c);

// The rectangle in pixels for a font whose average character is baseX wide and baseY high.
RECT DialogUnitsToPixels(const RECT& rc, int baseX, int baseY);

// The average character width of a font from the width of the 52 letters A-Z a-z together,
// as the dialog manager of the original platform computes it.
int AverageCharWidth(int widthOf52Letters);
