#include "controls/SortKeyCompare.h"

#include "controls/NaturalCompare.h"

#include <cmath>

namespace {

template <class T> int ThreeWay(T a, T b)
{
    return (a > b) - (a < b);
}

// NaN sorts after every number and equals another NaN, so that a sort sees one consistent order.
int ThreeWayFloat(double a, double b)
{
    bool nanA = std::isnan(a), nanB = std::isnan(b);
    if (nanA || nanB)
        return static_cast<int>(nanA) - static_cast<int>(nanB);
    return ThreeWay(a, b);
}

int Sign(int n)
{
    return (n > 0) - (n < 0);
}

CString TextOf(BSTR text)
{
    return text ? CString(text) : CString();
}

} // namespace

int CompareSortKeys(const CString& text1, const VARIANT& key1, const CString& text2, const VARIANT& key2)
{
    if (key1.vt == VT_EMPTY || key1.vt == VT_NULL || key1.vt != key2.vt)
        return Sign(NaturalCompare(text1, text2, true));
    switch (key1.vt) {
    case VT_I2:
        return ThreeWay(key1.iVal, key2.iVal);
    case VT_BOOL:
        return ThreeWay(key1.boolVal, key2.boolVal);
    case VT_I4:
        return ThreeWay(key1.lVal, key2.lVal);
    case VT_INT:
        return ThreeWay(key1.intVal, key2.intVal);
    case VT_UI4:
        return ThreeWay(key1.ulVal, key2.ulVal);
    case VT_UINT:
        return ThreeWay(key1.uintVal, key2.uintVal);
    case VT_R4:
        return ThreeWayFloat(key1.fltVal, key2.fltVal);
    case VT_R8:
        return ThreeWayFloat(key1.dblVal, key2.dblVal);
    case VT_DATE:
        // Dates compare to the second: each by its whole seconds, so that two in the same second
        // are equal and the order stays transitive (a sort keeps the rows in order).
        return ThreeWayFloat(std::floor(key1.date * 86400.0), std::floor(key2.date * 86400.0));
    case VT_BSTR:
        return Sign(NaturalCompare(TextOf(key1.bstrVal), TextOf(key2.bstrVal), true));
    case VT_I1:
        return ThreeWay(key1.cVal, key2.cVal);
    case VT_UI1:
        return ThreeWay(key1.bVal, key2.bVal);
    case VT_UI2:
        return ThreeWay(key1.uiVal, key2.uiVal);
    case VT_I8:
        return ThreeWay(key1.llVal, key2.llVal);
    case VT_UI8:
        return ThreeWay(key1.ullVal, key2.ullVal);
    default:
        return 0;
    }
}
