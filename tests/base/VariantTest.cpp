/*
 * A new VARIANT starts empty, and VariantCopy gives the target its own BSTR, which outlives
 * clearing the source. A null source string yields a null BSTR of length zero. BSTR lengths count
 * embedded NULs.
 */
#include "platform/base/Variant.h"

#include <gtest/gtest.h>

TEST(VariantTest, TextsAreCountedOwnedAndCopied)
{
    VARIANT a;
    EXPECT_EQ(a.vt, VT_EMPTY);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(u"key 10");
    EXPECT_EQ(SysStringLen(a.bstrVal), 6u);

    VARIANT b;
    b.vt = VT_I4;
    b.lVal = 7;
    VariantCopy(&b, &a);
    ASSERT_EQ(b.vt, VT_BSTR);
    EXPECT_NE(b.bstrVal, a.bstrVal);
    EXPECT_EQ(CString(b.bstrVal), CString(u"key 10"));

    VariantClear(&a);
    EXPECT_EQ(a.vt, VT_EMPTY);
    EXPECT_EQ(CString(b.bstrVal), CString(u"key 10"));
    VariantClear(&b);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    BSTR embedded = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(embedded), 3u);
    SysFreeString(embedded);
}
