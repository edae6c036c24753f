// What a database error shows: the texts of the drivers as they come, without the details that
// quote the failing row, and with the secrets hidden only where the text quotes them as values.
#include "store/DBErrorText.h"

#include <gtest/gtest.h>

namespace {

TEST(DBErrorTextTest, RowValuesAreNeverShownAndSecretsOnlyWhereQuoted)
{
    struct Case {
        const char* name;
        const char16_t* error;
        const char16_t* secret;
        const char16_t* shown;
    };
    const Case cases[] = {
        { "PostgreSQL check constraint",
            u"ERROR: new row for relation \"mailboxes\" violates check constraint \"c\"\n"
            u"DETAIL: Failing row contains (1, Box, pw, -1).;\nError while executing the query",
            u"pw", u"ERROR: new row for relation \"mailboxes\" violates check constraint \"c\"" },
        // A value may hold a line end and quotes: nothing after the detail's start is kept.
        { "PostgreSQL unique key",
            u"ERROR: duplicate key value violates unique constraint \"k\"\n"
            u"DETAIL: Key (mailboxname)=(a\nb') c) already exists.;\nError while executing the query",
            nullptr, u"ERROR: duplicate key value violates unique constraint \"k\"" },
        { "SQL Server duplicate key",
            u"Violation of PRIMARY KEY constraint 'PK_X'. Cannot insert duplicate key in object 'dbo.X'. "
            u"The duplicate key value is (secret).\nThe statement has been terminated.",
            u"secret", u"Violation of PRIMARY KEY constraint 'PK_X'. Cannot insert duplicate key in object 'dbo.X'." },
        { "SQL Server truncation",
            u"String or binary data would be truncated in table 'db.dbo.Mailboxes', column 'MBPassword'. "
            u"Truncated value: 'secr'.",
            u"secret", u"String or binary data would be truncated in table 'db.dbo.Mailboxes', column 'MBPassword'." },
        { "quoted value", u"invalid input syntax for type integer: \"s3cret\"", u"s3cret",
            u"invalid input syntax for type integer: \"*****\"" },
        { "value in single quotes", u"Conversion failed when converting the nvarchar value 'x' to data type int.", u"x",
            u"Conversion failed when converting the nvarchar value '*****' to data type int." },
        { "connect string", u"cannot connect with Server=h;Pwd=hunter2;Uid=u and Pwd=hunter2", u"hunter2",
            u"cannot connect with Server=h;Pwd=*****;Uid=u and Pwd=*****" },
        // A password that ends a quoted connect string, whatever the driver puts after it.
        { "connect string ending in a full stop", u"refused: Uid=u;Pwd=hunter2. (19)", u"hunter2",
            u"refused: Uid=u;Pwd=*****. (19)" },
        { "connect string in quotes", u"refused 'Uid=u;Pwd=hunter2'", u"hunter2", u"refused 'Uid=u;Pwd=*****'" },
        { "connect string before the error number", u"refused Uid=u;Pwd=hunter2 (19)", u"hunter2",
            u"refused Uid=u;Pwd=***** (19)" },
        // A longer value that merely starts with the secret is another value.
        { "value longer than the secret", u"cannot connect with Pwd=hunter22", u"hunter2",
            u"cannot connect with Pwd=hunter22" },
        // The driver's own words stay, whatever they have in common with the secret.
        { "secret inside words", u"String data, right truncation: the column [MailboxName] takes at most 50 characters",
            u"e", u"String data, right truncation: the column [MailboxName] takes at most 50 characters" },
        { "secret as a word of the driver", u"value too long for type character varying(50)", u"50",
            u"value too long for type character varying(50)" },
        { "quoted name that is not the secret", u"relation \"mailboxes\" does not exist", u"mailbox",
            u"relation \"mailboxes\" does not exist" },
        { "mismatched quotes are no value", u"near 'pw\": syntax error", u"pw", u"near 'pw\": syntax error" },
        { "empty secret", u"column 'a' is wrong", u"", u"column 'a' is wrong" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString secret = c.secret ? CString(c.secret) : CString();
        EXPECT_EQ(CDBErrorText::Hide(c.error, { c.secret ? &secret : nullptr }), CString(c.shown));
    }
}

TEST(DBErrorTextTest, EverySecretIsHidden)
{
    const CString first = u"one", second = u"two";
    EXPECT_EQ(CDBErrorText::Hide(u"values 'one', 'two' and 'three'", { &first, nullptr, &second }),
        CString(u"values '*****', '*****' and 'three'"));
}

} // namespace
