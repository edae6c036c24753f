/*
 * Builds the two main-schema templates lazily. Each function's static DatabaseTemplate is made on
 * the first call and returned by reference from then on, so every test shares one key and one
 * prepare. Both prepares open the connect string they are given and run the schema runner on it.
 * The emptied one then deletes all rows from a fixed list of tables and keeps their structure.
 */
#include "tests/support/db/MainSchemaTemplate.h"

#include "res/SchemaScript.h"
#include "store/SchemaRunner.h"

namespace testsupport {

namespace {

    // The key holds the script itself: a changed script makes a template of its own.
    std::string ScriptKey(const char* name)
    {
        // The leading name keeps the two templates apart, although both hold the same script text.
        return std::string(name) + "\n" + LoadSchemaScript().ToUtf8();
    }

    void RunScript(CDatabase& db)
    {
        CSchemaRunner runner(db);
        runner.Run();
    }

} // namespace

const DatabaseTemplate& MainSchemaTemplate()
{
    static const DatabaseTemplate tmpl { ScriptKey("main"), [](const CString& connect) {
                                            CDatabase db;
                                            db.OpenEx(connect, CDatabase::noOdbcDialog);
                                            RunScript(db);
                                        } };
    return tmpl;
}

const DatabaseTemplate& EmptyMainSchemaTemplate()
{
    static const DatabaseTemplate tmpl { ScriptKey("main, emptied"),
        [](const CString& connect) {
            CDatabase db;
            db.OpenEx(connect, CDatabase::noOdbcDialog);
            RunScript(db);
            // DELETE leaves each table and its columns in place; only the rows the script inserted
            // go.
            static const char16_t* const kTables[] = { u"TAVs", u"DIDs", u"ExternalNumberLength", u"InternalNumbers",
                u"LocationRestrictions", u"ForbiddenDestinations", u"Locations", u"Mailboxes", u"ExternalDiallers",
                u"WebBoxes", u"WebBoxVarDIDs", u"GeneralSettings" };
            for (const char16_t* table : kTables)
                db.ExecuteSQL(u"DELETE FROM " + db.QuoteName(table));
        } };
    return tmpl;
}

} // namespace testsupport
