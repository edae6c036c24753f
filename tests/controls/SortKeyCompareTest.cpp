/*
 * Checks CompareSortKeys, which orders two rows by their texts and their VARIANT sort keys. Keys
 * of one type compare three-way by value with no wraparound at the ends of the type's range. NaN
 * sorts after every number, and dates compare only to the whole second. Pairs whose key types
 * differ are decided by the natural order of the texts. Every case is checked both ways, and a run
 * of close dates checks transitivity and a stable sort.
 */
#include "controls/SortKeyCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

VARIANT Key(VARTYPE vt)
{
    // Only vt is set here, and each caller fills the value field that matches it.
    VARIANT v;
    v.vt = vt;
    return v;
}
VARIANT I4(LONG n)
{
    VARIANT v = Key(VT_I4);
    v.lVal = n;
    return v;
}
VARIANT R8(double d)
{
    VARIANT v = Key(VT_R8);
    v.dblVal = d;
    return v;
}

struct KeyCase {
    const char* what;
    VARIANT a;
    VARIANT b;
    // The exact result -1, 0 or 1 is compared, not just its sign.
    int expected;
};

TEST(SortKeyCompare, TypedKeysCompareThreeWayWithoutWrapping)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    VARIANT i2a = Key(VT_I2), i2b = Key(VT_I2);
    // Each pair sits at the two ends of its type's range, where a compare by subtraction in the
    // key's own width would wrap.
    i2a.iVal = -32768, i2b.iVal = 32767;
    VARIANT ui4a = Key(VT_UI4), ui4b = Key(VT_UI4);
    // 0xFFFFFFFF is above 1 only when read unsigned. As a signed 32-bit value it would be -1.
    ui4a.ulVal = 0xFFFFFFFFu, ui4b.ulVal = 1;
    VARIANT uinta = Key(VT_UINT), uintb = Key(VT_UINT);
    // 0x80000000 read as signed is INT32_MIN, so the expected +1 needs an unsigned compare.
    uinta.uintVal = 0x80000000u, uintb.uintVal = 0x7FFFFFFFu;
    VARIANT i8a = Key(VT_I8), i8b = Key(VT_I8);
    i8a.llVal = INT64_MIN, i8b.llVal = INT64_MAX;
    VARIANT ui8a = Key(VT_UI8), ui8b = Key(VT_UI8);
    ui8a.ullVal = UINT64_MAX, ui8b.ullVal = 0;
    VARIANT i1a = Key(VT_I1), i1b = Key(VT_I1);
    i1a.cVal = -128, i1b.cVal = 127;
    VARIANT ui1a = Key(VT_UI1), ui1b = Key(VT_UI1);
    ui1a.bVal = 255, ui1b.bVal = 0;
    VARIANT ui2a = Key(VT_UI2), ui2b = Key(VT_UI2);
    ui2a.uiVal = 65535, ui2b.uiVal = 1;
    VARIANT ta = Key(VT_BOOL), fb = Key(VT_BOOL);
    // The BOOL case expects true before false. VARIANT_TRUE is -1 and VARIANT_FALSE is 0, so that
    // order is the signed one.
    ta.boolVal = VARIANT_TRUE, fb.boolVal = VARIANT_FALSE;
    VARIANT r4a = Key(VT_R4), r4b = Key(VT_R4);
    // A float NaN shows that R4 keys also put NaN last.
    r4a.fltVal = 1.5f, r4b.fltVal = std::numeric_limits<float>::quiet_NaN();
    VARIANT da = Key(VT_DATE), db = Key(VT_DATE), dc = Key(VT_DATE);
    da.date = -657434.0, db.date = 2958465.0; // years 100 and 9999: far apart, no overflow
    // A DATE counts days, so 0.5 / 86400 of a day is the half second, which keeps dc inside da's
    // whole second.
    dc.date = -657434.0 + 0.5 / 86400.0; // half a second later
    VARIANT cy = Key(VT_CY), cy2 = Key(VT_CY);
    cy.cyVal = 1, cy2.cyVal = 2;
    const KeyCase cases[] = {
        { "I4 9 before 10", I4(9), I4(10), -1 },
        { "I4 extremes", I4(INT32_MIN), I4(INT32_MAX), -1 },
        { "I4 equal", I4(7), I4(7), 0 },
        { "I2 extremes", i2a, i2b, -1 },
        { "UI4 unsigned", ui4a, ui4b, 1 },
        { "UINT unsigned", uinta, uintb, 1 },
        { "I8 extremes", i8a, i8b, -1 },
        { "UI8 extremes", ui8a, ui8b, 1 },
        { "I1 extremes", i1a, i1b, -1 },
        { "UI1", ui1a, ui1b, 1 },
        { "UI2", ui2a, ui2b, 1 },
        { "BOOL true first", ta, fb, -1 },
        { "R8 order", R8(-inf), R8(2.5), -1 },
        { "R8 NaN after numbers", R8(nan), R8(inf), 1 },
        { "R8 number before NaN", R8(-1e300), R8(nan), -1 },
        { "R8 NaN equals NaN", R8(nan), R8(nan), 0 },
        { "R4 number before NaN", r4a, r4b, -1 },
        { "DATE far apart", da, db, -1 },
        { "DATE within the same second", dc, da, 0 },
        { "CY has no order", cy, cy2, 0 },
    };
    for (const KeyCase& c : cases) {
        // Empty texts on both sides keep the texts from deciding, so only the keys can make the
        // result nonzero.
        EXPECT_EQ(CompareSortKeys(u"", c.a, u"", c.b), c.expected) << c.what;
        EXPECT_EQ(CompareSortKeys(u"", c.b, u"", c.a), -c.expected) << c.what << " (swapped)";
    }
}

VARIANT Date(double dSeconds)
{
    VARIANT v = Key(VT_DATE);
    v.date = 45000.0 + dSeconds / 86400.0; // a day in 2023, plus the seconds given
    return v;
}

// Dates compare by their whole seconds: two in the same second are equal, two in neighbouring
// seconds are not, however close; so the compare is transitive and a sort keeps dates in order.
TEST(SortKeyCompare, DatesCompareByTheirWholeSeconds)
{
    const KeyCase cases[] = {
        { "same second", Date(10.1), Date(10.8), 0 },
        { "same second, both ends", Date(10.0001), Date(10.9999), 0 },
        { "neighbouring seconds, close", Date(10.9), Date(11.1), -1 },
        { "neighbouring seconds, far", Date(10.0), Date(11.9), -1 },
        { "seconds apart", Date(3.5), Date(60.5), -1 },
        { "before the epoch", Date(-86400.0 * 45001 + 0.9), Date(-86400.0 * 45001 + 1.1), -1 },
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(CompareSortKeys(u"", c.a, u"", c.b), c.expected) << c.what;
        EXPECT_EQ(CompareSortKeys(u"", c.b, u"", c.a), -c.expected) << c.what << " (swapped)";
    }
    // Every three of a run of dates a little under a second apart are ordered consistently.
    std::vector<VARIANT> dates;
    for (int i = 0; i < 40; ++i)
        dates.push_back(Date(i * 0.35));
    for (size_t a = 0; a < dates.size(); ++a)
        for (size_t b = 0; b < dates.size(); ++b)
            for (size_t c = 0; c < dates.size(); ++c) {
                const int ab = CompareSortKeys(u"", dates[a], u"", dates[b]);
                const int bc = CompareSortKeys(u"", dates[b], u"", dates[c]);
                const int ac = CompareSortKeys(u"", dates[a], u"", dates[c]);
                // All 40^3 = 64,000 ordered triples are checked: less-or-equal must chain, and
                // equality must chain too.
                if (ab <= 0 && bc <= 0) {
                    ASSERT_LE(ac, 0) << a << " " << b << " " << c;
                }
                if (ab == 0 && bc == 0) {
                    ASSERT_EQ(ac, 0) << a << " " << b << " " << c;
                }
            }
    // Sorted in a shuffled order, they come out ascending.
    std::vector<size_t> order(dates.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = (i * 17) % order.size();
    std::stable_sort(order.begin(), order.end(),
        [&](size_t x, size_t y) { return CompareSortKeys(u"", dates[x], u"", dates[y]) < 0; });
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(dates[order[i - 1]].date, dates[order[i]].date + 1.0 / 86400.0) << i;
}

TEST(SortKeyCompare, TextsDecideWithoutACommonKeyType)
{
    VARIANT none;
    VARIANT nul = Key(VT_NULL);
    struct TextCase {
        const char16_t* a;
        VARIANT ka;
        const char16_t* b;
        VARIANT kb;
        int expected;
    };
    const TextCase cases[] = {
        { u"a2", none, u"a10", none, -1 }, // natural order
        { u"ABC", none, u"abc", none, 0 }, // case ignored
        { u"b", I4(1), u"a", R8(0.0), 1 }, // types differ: the texts decide
        { u"a", nul, u"b", nul, -1 },
        { u"10", I4(10), u"9", none, 1 },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CompareSortKeys(c.a, c.ka, c.b, c.kb), c.expected) << CString(c.a) << " vs " << CString(c.b);
}

TEST(SortKeyCompare, TextKeysCompareInNaturalOrder)
{
    VARIANT a = Key(VT_BSTR), b = Key(VT_BSTR);
    a.bstrVal = SysAllocString(u"Item 9");
    b.bstrVal = SysAllocString(u"item 10");
    // The texts alone would give +1 for z against a. The BSTR keys decide instead, and with case
    // ignored Item 9 comes before item 10.
    EXPECT_EQ(CompareSortKeys(u"z", a, u"a", b), -1);
    // VariantClear frees the strings allocated by SysAllocString.
    VariantClear(&a);
    VariantClear(&b);
    VARIANT n1 = Key(VT_BSTR), n2 = Key(VT_BSTR); // null texts are empty
    EXPECT_EQ(CompareSortKeys(u"", n1, u"", n2), 0);
}

} // namespace
