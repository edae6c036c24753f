// A connect string shown without its passwords: in the overviews as a whole, and in messages by
// the values a driver's text may quote.
#include "store/ConnectString.h"
#include "store/DBErrorText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ConnectStringTest, PasswordsAreHiddenWhole)
{
    const struct {
        const char16_t* connect;
        const char16_t* shown;
        std::vector<CString> passwords;
    } cases[] = {
        { u"DSN=Sales;UID=sa;PWD=secret", u"DSN=Sales;UID=sa;PWD=*****", { u"secret" } },
        { u"Pwd=Tz8;Driver=PostgreSQL", u"Pwd=*****;Driver=PostgreSQL", { u"Tz8" } },
        { u"DRIVER=x;pwd=a;Password=b;", u"DRIVER=x;pwd=*****;Password=*****;", { u"a", u"b" } },
        { u"UID=sa; PWD = s3;DSN=x", u"UID=sa; PWD =*****;DSN=x", { u" s3" } },
        { u"DSN=x;password=p w", u"DSN=x;password=*****", { u"p w" } },
        // A value in braces may hold ";" and "}}" (a brace of its own).
        { u"PWD={a;b};DSN=x", u"PWD=*****;DSN=x", { u"{a;b}", u"a;b" } },
        { u"PWD={a;b}}c};DSN=x", u"PWD=*****;DSN=x", { u"{a;b}}c}", u"a;b}c" } },
        { u"Server=h;Password={}};x}", u"Server=h;Password=*****", { u"{}};x}", u"};x" } },
        // Braces that are never closed take the rest.
        { u"PWD={a;DSN=x", u"PWD=*****", { u"{a;DSN=x", u"a;DSN=x" } },
        // Braces around another field's value do not end a password.
        { u"Driver={PostgreSQL;x};PWD=p", u"Driver={PostgreSQL;x};PWD=*****", { u"p" } },
        { u"PWD=", u"PWD=*****", {} },
        { u"ODBC;DSN=Sales;PWDX=1;UIDPWD=2", u"ODBC;DSN=Sales;PWDX=1;UIDPWD=2", {} },
        { u"DSN=Halvorn_Merivane", u"DSN=Halvorn_Merivane", {} },
        { u"Sales", u"Sales", {} },
        { u"", u"", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.connect).ToUtf8());
        EXPECT_EQ(CConnectString::HidePasswords(c.connect), CString(c.shown));
        EXPECT_EQ(CConnectString::Passwords(c.connect), c.passwords);
    }
}

// A driver's text that quotes a connect string with a password in braces: none of it shows.
TEST(ConnectStringTest, AMessageHidesABracedPasswordWhole)
{
    const struct {
        const char16_t* connect;
        const char16_t* error;
        const char16_t* shown;
    } cases[] = {
        { u"Server=h;PWD={a;b}", u"refused Server=h;PWD={a;b}", u"refused Server=h;PWD=*****" },
        { u"PWD={a;b}};c};Uid=u", u"refused 'PWD={a;b}};c};Uid=u'.", u"refused 'PWD=*****;Uid=u'." },
        // The password as the driver read it, quoted on its own.
        { u"PWD={x;y}", u"password \"x;y\" is wrong", u"password \"*****\" is wrong" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.error).ToUtf8());
        EXPECT_EQ(CDBErrorText::Hide(c.error, CConnectString::Passwords(c.connect)), CString(c.shown));
    }
}

} // namespace
