/*
 * Converts dialog-template units to pixels with a rounded 64-bit multiply-divide, and derives a
 * font's average character width from the total width of its 52 letters.
 */
#include "platform/ui/DialogUnits.h"

LONG MulDiv(LONG a, LONG b, LONG c)
{
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
    bool negative = (p < 0) != (c < 0);
    // Rounds the magnitude, then puts the sign back: MulDiv(-7, 1, 2) takes 7 + 1 = 8, 8 / 2 = 4,
    // and returns -4.
    long long q = ((p < 0 ? -p : p) + half) / (c < 0 ? -static_cast<long long>(c) : c);
    return static_cast<LONG>(negative ? -q : q);
}

RECT DialogUnitsToPixels(const RECT& rc, int baseX, int baseY)
{
    return RECT { MulDiv(rc.left, baseX, 4), MulDiv(rc.top, baseY, 8), MulDiv(rc.right, baseX, 4),
        MulDiv(rc.bottom, baseY, 8) };
}

int AverageCharWidth(int widthOf52Letters)
{
    // Rounds the width divided by 52: a width of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7.
    return (widthOf52Letters / 26 + 1) / 2;
}
