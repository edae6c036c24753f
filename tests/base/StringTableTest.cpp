/*
 * An unused id reports no resource string and loads empty.
 */
#include "res/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTableTest, UnknownIdIsEmpty)
{
    EXPECT_FALSE(HasResString(999999));
    EXPECT_TRUE(LoadResString(999999).IsEmpty());
}
