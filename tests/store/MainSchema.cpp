/*
 * Runs the schema runner against the given connection, then issues one DELETE for each listed
 * table, quoting every name through the connection. The tables stay and only their rows go.
 */
#include "tests/store/MainSchema.h"

#include "store/SchemaRunner.h"

namespace storetest {

void CreateMainSchema(CDatabase& db)
{
    CSchemaRunner runner(db);
    runner.Run();
    static const char16_t* const kTables[] = { u"TAVs", u"DIDs", u"ExternalNumberLength", u"InternalNumbers",
        u"LocationRestrictions", u"ForbiddenDestinations", u"Locations", u"Mailboxes", u"ExternalDiallers", u"WebBoxes",
        u"WebBoxVarDIDs", u"GeneralSettings" };
    for (const char16_t* table : kTables)
        db.ExecuteSQL(u"DELETE FROM " + db.QuoteName(table));
}

} // namespace storetest
