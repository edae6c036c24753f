#include "controls/NaturalCompare.h"

namespace {

// A text read by position; a position past the end reads as 0.
struct CText {
    explicit CText(const CString& s)
        : m_p(s.GetString())
        , m_n(s.GetLength())
    {
    }
    char16_t operator[](int i) const { return i < m_n ? m_p[i] : u'\0'; }
    const char16_t* m_p;
    int m_n;
};

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// The white space of the original run-time library, fixed so that the process locale plays no part.
bool IsNaturalSpace(char16_t c)
{
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Compares the digit runs that start at a[i] and b[j]: the longer run is larger, equal lengths
// decide by the first differing digit; 0 when the runs are equal.
int CompareDigitRuns(const CText& a, int i, const CText& b, int j)
{
    int bias = 0;
    for (int k = 0;; ++k) {
        char16_t da = a[i + k];
        char16_t db = b[j + k];
        bool digitA = IsDigit(da);
        bool digitB = IsDigit(db);
        if (!digitA && !digitB)
            return bias;
        if (!digitA)
            return -1;
        if (!digitB)
            return +1;
        if (da != db && bias == 0)
            bias = static_cast<int>(da) - static_cast<int>(db);
    }
}

} // namespace

int NaturalCompare(const CString& textA, const CString& textB, bool ignoreCase)
{
    CText a(textA);
    CText b(textB);
    int i = 0;
    int j = 0;
    for (;;) {
        char16_t ca = a[i];
        char16_t cb = b[j];
        int za = 0;
        int zb = 0;

        while (IsNaturalSpace(ca) || ca == u'0') {
            za = ca == u'0' ? za + 1 : 0;
            ca = a[++i];
        }
        while (IsNaturalSpace(cb) || cb == u'0') {
            zb = cb == u'0' ? zb + 1 : 0;
            cb = b[++j];
        }

        if (IsDigit(ca) && IsDigit(cb)) {
            int result = CompareDigitRuns(a, i, b, j);
            if (result != 0)
                return result;
        }

        if (ca == 0 && cb == 0)
            return za - zb;

        if (ignoreCase) {
            ca = ToUpperChar(ca);
            cb = ToUpperChar(cb);
        }
        if (ca != cb)
            return static_cast<int>(ca) - static_cast<int>(cb);

        ++i;
        ++j;
    }
}
