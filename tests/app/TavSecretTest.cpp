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
    CTavObject tav;
    tav.m_strName = u"North";
    tav.m_strDSN = u"DRIVER=PostgreSQL;SERVER=db;UID=tav;PWD=Tz8qLm2";
    {
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        if (Engine() == testsupport::TestEngine::SQLite) {
            // Its trigger's message is a literal: the one that quotes the row's connect string.
            db.ExecuteSQL(u"CREATE TRIGGER refuse_tav BEFORE INSERT ON [TAVs] BEGIN SELECT RAISE(ABORT, 'refused "
                + tav.m_strDSN + u"'); END");
        } else {
            db.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_tav() RETURNS trigger LANGUAGE plpgsql AS "
                          u"$$ BEGIN RAISE EXCEPTION 'refused %', NEW.dsn; END $$");
            db.ExecuteSQL(
                u"CREATE TRIGGER refuse_tav BEFORE INSERT ON tavs FOR EACH ROW EXECUTE FUNCTION refuse_tav()");
        }
    }
    EXPECT_FALSE(m_app.ApplyTavObject(tav));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const CString& text = m_messages.Messages()[0].text;
    EXPECT_NE(text.Find(u"refused"), -1) << text;
    EXPECT_NE(text.Find(u"CDBase::SaveTavObject"), -1) << text;
    EXPECT_EQ(text.Find(u"Tz8qLm2"), -1) << text;
}

INSTANTIATE_DATABASE_TEST(TavSecretTest);

} // namespace
} // namespace apptest
