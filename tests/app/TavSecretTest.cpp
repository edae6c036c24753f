// A Tav's data source field may hold a whole connect string: when its save fails, the message
// never shows that string's password, even where the server's text quotes the row.
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

namespace apptest {
namespace {

class TavSecretTest : public AppTest {};

TEST_P(TavSecretTest, TheConnectPasswordOfAFailedSaveIsHidden)
{
    // Each password holds "Tz8" and "qLm2"; a value in braces may hold ";" and "}}".
    const char16_t* const kSources[] = {
        u"DRIVER=PostgreSQL;SERVER=db;UID=tav;PWD=Tz8qLm2",
        u"DRIVER=PostgreSQL;SERVER=db;PWD={Tz8;qLm2};UID=tav",
        u"DRIVER=PostgreSQL;Password={Tz8}};qLm2}",
    };
    if (Engine() == testsupport::TestEngine::PostgreSQL) {
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        db.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_tav() RETURNS trigger LANGUAGE plpgsql AS "
                      u"$$ BEGIN RAISE EXCEPTION 'refused %', NEW.dsn; END $$");
        db.ExecuteSQL(u"CREATE TRIGGER refuse_tav BEFORE INSERT ON tavs FOR EACH ROW EXECUTE FUNCTION refuse_tav()");
    }
    for (const char16_t* source : kSources) {
        SCOPED_TRACE(CString(source).ToUtf8());
        if (Engine() == testsupport::TestEngine::SQLite) {
            // Its trigger's message is a literal: the one that quotes the row's connect string.
            CDatabase db;
            db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
            db.ExecuteSQL(u"DROP TRIGGER IF EXISTS refuse_tav");
            db.ExecuteSQL(u"CREATE TRIGGER refuse_tav BEFORE INSERT ON [TAVs] BEGIN SELECT RAISE(ABORT, 'refused "
                + CString(source) + u"'); END");
        }
        m_messages.Clear();
        CTavObject tav;
        tav.m_strName = u"North";
        tav.m_strDSN = source;
        EXPECT_FALSE(m_app.ApplyTavObject(tav));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const CString& text = m_messages.Messages()[0].text;
        EXPECT_NE(text.Find(u"refused DRIVER=PostgreSQL"), -1) << text;
        EXPECT_NE(text.Find(u"CDBase::SaveTavObject"), -1) << text;
        EXPECT_EQ(text.Find(u"Tz8"), -1) << text;
        EXPECT_EQ(text.Find(u"qLm2"), -1) << text;
    }
}

INSTANTIATE_DATABASE_TEST(TavSecretTest);

} // namespace
} // namespace apptest
