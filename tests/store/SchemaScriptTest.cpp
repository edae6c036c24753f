// The schema script resource as a file: its encoding, line ends and the fixed texts it prints.
#include "res/SchemaScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the raw resource as 16-bit units, low byte first, so the BOM bytes 0xFF 0xFE come out as
// unit 0xFEFF at the front; the i + 1 bound drops an odd trailing byte instead of reading past the
// end.
std::u16string Units()
{
    const unsigned char* bytes = GetSchemaScriptBytes();
    std::u16string text;
    for (std::size_t i = 0; i + 1 < GetSchemaScriptSize(); i += 2)
        text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

// Splits the loaded text, which no longer has its BOM, at each CRLF; a lone CR stays inside its
// line. Because pos jumps past the final CRLF, a text ending in CRLF adds no empty last line:
// "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::u16string> Lines()
{
    std::u16string text = LoadSchemaScript().Str();
    std::vector<std::u16string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(u"\r\n", pos);
        if (end == std::u16string::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

} // namespace

TEST(SchemaScriptTest, IsUtf16LittleEndianWithBomAndNoTrailingNull)
{
    const unsigned char* bytes = GetSchemaScriptBytes();
    // The size is checked before bytes[0] and bytes[1] are read; an even size means Units() loses
    // no half unit.
    ASSERT_GE(GetSchemaScriptSize(), 4u);
    EXPECT_EQ(GetSchemaScriptSize() % 2, 0u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    std::u16string units = Units();
    // At least four bytes give at least two units, so back() has a unit to read.
    EXPECT_NE(units.back(), u'\0');
    // Well-formed UTF-16: every surrogate is paired.
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t ch = units[i];
        // A high surrogate must be followed by a low one, which ++i then steps over. Any low
        // surrogate reached on its own is therefore unpaired.
        if (ch >= 0xD800 && ch <= 0xDBFF) {
            ASSERT_LT(i + 1, units.size());
            ASSERT_TRUE(units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) << "unit " << i;
            ++i;
        } else {
            ASSERT_FALSE(ch >= 0xDC00 && ch <= 0xDFFF) << "unit " << i;
        }
    }
}

TEST(SchemaScriptTest, EveryLineEndsWithCrLf)
{
    std::u16string units = Units();
    ASSERT_GE(units.size(), 2u);
    // The file must end with CRLF, so the last line is terminated like every other.
    EXPECT_EQ(units.substr(units.size() - 2), u"\r\n");
    // Both directions are checked, each LF after a CR and each CR before an LF, so the first unit
    // of any other line end fails with its position.
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\n') {
            ASSERT_TRUE(i > 0 && units[i - 1] == u'\r') << "lone LF at unit " << i;
        }
        if (units[i] == u'\r') {
            ASSERT_TRUE(i + 1 < units.size() && units[i + 1] == u'\n') << "lone CR at unit " << i;
        }
    }
}

TEST(SchemaScriptTest, TextDropsOnlyTheBom)
{
    CString text = LoadSchemaScript();
    // The text is one character shorter than the unit count: 1000 bytes make 500 units, and
    // dropping the BOM leaves 499.
    EXPECT_EQ(static_cast<size_t>(text.GetLength()), GetSchemaScriptSize() / 2 - 1);
    EXPECT_NE(text[0], u'\xFEFF');
    EXPECT_EQ(text.Find(u'\xFEFF'), -1);
    // Right after the BOM the script opens with a SQL comment.
    EXPECT_EQ(text.Left(2), u"--");
}

TEST(SchemaScriptTest, RunsAsOneBatchThroughSpExecuteSql)
{
    bool bNoCount = false;
    int nExec = 0;
    for (const std::u16string& line : Lines()) {
        CString trimmed(line);
        trimmed.Trim();
        // GO separates batches in client tools only; the server would refuse it.
        EXPECT_NE(trimmed.CompareNoCase(u"GO"), 0);
        // Unlike the GO check, this match is exact and case-sensitive.
        if (trimmed == u"SET NOCOUNT ON")
            bNoCount = true;
        // Every line opening with EXEC, in any case, must be one of the two forms that run the
        // built string @SQL.
        if (trimmed.Left(5).CompareNoCase(u"EXEC ") == 0) {
            ++nExec;
            EXPECT_TRUE(trimmed == u"EXEC sp_executesql @SQL" || trimmed == u"EXEC @Result = sp_executesql @SQL")
                << trimmed;
        }
    }
    EXPECT_TRUE(bNoCount);
    // More than ten such calls are required.
    EXPECT_GT(nExec, 10);
}

TEST(SchemaScriptTest, CarriesTheFixedMessagesAndTheSwitchOff)
{
    CString text = LoadSchemaScript();
    const char16_t* const fixed[] = {
        u"SET @ChangeColumn = 0\r\n",
        u"'ADDED: Table ' + @TableName + ' created.'",
        u"'ADDED: Column ' + @ColumnName + ' created in table ' + @TableName + '.'",
        u"'TO CHECK: Column ' + @ColumnName + ' from table ' + @TableName\r\n",
        u"'  Problems: '",
        u"'Column type:    ' + @CurType + '     (Should be: ' + @ColumnType + ' )'",
        u"'Column length:  '",
        u"'Nulls allowed:  '",
        u"'Default value:  ''' + ISNULL(@CurDefault, '') + '''     (Should be: ''' + @ColumnDefault + ''' )'",
        u"'Identity needed'",
        u"'Identity not needed'",
        u"'Primary key:    '",
        u"'Removing Identity from table ' + @TableName + ' Column ' + @ColumnName + ' by renaming table to '",
        u"'CHANGED: Column ' + @ColumnName + ' changed in table ' + @TableName + '.'",
        u"' (copied from ' + @TableNameOld + ').'",
        u"'Copy data from ' + @TableNameOld + ' to ' + @TableName",
        u"'ADDED: primary key constraint created for table ' + @TableName + ': ' + @Cols + '.'",
        u"'TO CHECK: Check primary key for table ' + @TableName + '.'",
        u"'  Expected values are: '",
        u"'Constraint primary key on ' + @Cols + '.'",
        u"'ADDED DATA: Config data with ID '",
        u"'ADDED DATA: Default data with ID '",
        u"'REPLACED INDEX: '",
        u"'CREATED INDEX: '",
        u"PRINT '*******************************************'\r\n"
        u"PRINT '*          Merivane tables checked          *'\r\n"
        u"PRINT '*******************************************'\r\n",
        u"REPLICATE('-', 70)",
    };
    // Each fixed text may appear anywhere, and a missing one is printed.
    for (const char16_t* piece : fixed)
        EXPECT_NE(text.Find(piece), -1) << CString(piece);
    // The closing banner line with its CRLF must be the very end of the script, with nothing after
    // it.
    EXPECT_EQ(text.Right(53), u"PRINT '*******************************************'\r\n");
}
