/*
 * Creates the test schema from a table list kept in one static vector. Each column pairs a name
 * with a short type word, and TypeOf turns that word into the SQL type for the connection's
 * engine. CreateMainTables walks the list in order and runs one CREATE TABLE per table, quoting
 * every table and column name through the connection. DropTable drops one table by name.
 */
#include "tests/support/db/TestSchema.h"

namespace testsupport {

namespace {

    // One table: name, then columns as "name type" where type is one of
    // id (a numbered key), int, intkey (a key the program writes), text(n), ntext, bit, bitdef (bit,
    // default 0), intdef (int not null default 0), textnn(n) (not null), date.
    struct TableDef {
        // Written into the DDL through QuoteName, with its letter case as given here.
        const char16_t* name;
        // Each column in table order, as (column name, type word).
        std::vector<std::pair<const char16_t*, const char16_t*>> columns;
    };

    const std::vector<TableDef>& Tables()
    {
        // Built on the first call and kept for the life of the process; the tables are created in
        // this order.
        static const std::vector<TableDef> tables = {
            { u"TAVs",
                { { u"TAVID", u"id" }, { u"TAVName", u"text(50)" }, { u"Description", u"text(50)" },
                    { u"DSN", u"text(255)" }, { u"IPAddress", u"text(50)" }, { u"MaxLoggedIn", u"int" },
                    { u"ApplicationID", u"int" }, { u"LCRTable", u"int" }, { u"Deleted", u"bitdef" } } },
            { u"DIDs",
                { { u"ID", u"id" }, { u"DID", u"text(50)" }, { u"TAVID", u"int" }, { u"IsMaxDID", u"bitdef" },
                    { u"MaxDID", u"int" } } },
            { u"ExternalNumberLength",
                { { u"ExtNrLengthID", u"id" }, { u"FirstDigits", u"text(50)" }, { u"ExtensionMinLength", u"int" },
                    { u"ExtensionMaxLength", u"int" } } },
            { u"InternalNumbers",
                { { u"InternalNumberID", u"id" }, { u"InternalNumber", u"text(50)" }, { u"TAVID", u"int" } } },
            { u"LocationRestrictions",
                { { u"RestrictionID", u"id" }, { u"RestrictionName", u"text(50)" }, { u"InternalCalls", u"bitdef" },
                    { u"ExternalCalls", u"bitdef" }, { u"InternationalCalls", u"bitdef" },
                    { u"Deleted", u"bitdef" } } },
            // Spelt as the schema spells it; the program asks for ForbiddenDestinations.
            { u"ForBiddenDestinations",
                { { u"ID", u"id" }, { u"RestrictionID", u"int" }, { u"Destination", u"text(50)" },
                    { u"Description", u"text(50)" }, { u"Deleted", u"bitdef" } } },
            { u"Locations",
                { { u"LocationID", u"id" }, { u"LocationName", u"text(50)" }, { u"ComputerName", u"text(50)" },
                    { u"Description", u"text(50)" }, { u"LocationType", u"int" }, { u"Number", u"text(50)" },
                    { u"RestrictionsID", u"int" }, { u"TAVs", u"text(50)" }, { u"NumberOfRings", u"int" },
                    { u"CLI", u"text(20)" }, { u"TAVIDToStoreStats", u"int" }, { u"Record", u"bitdef" },
                    { u"Deleted", u"bitdef" }, { u"CatiSoftPhone", u"bitdef" }, { u"SupervisorSoftPhone", u"bitdef" },
                    { u"BusyOnCalls", u"int" }, { u"CatiUse", u"bitdef" }, { u"SupervisorUse", u"bitdef" },
                    { u"TAVIDs", u"text(50)" }, { u"CatiDialsQuorvex", u"bitdef" },
                    { u"SupervisorDialsQuorvex", u"bitdef" }, { u"ExternalDiallerID", u"int" } } },
            { u"Mailboxes",
                { { u"MailboxID", u"id" }, { u"MailboxName", u"text(50)" }, { u"MBPassword", u"text(50)" },
                    { u"TAVID", u"int" } } },
            { u"ExternalDiallers",
                { { u"ID", u"id" }, { u"Name", u"text(50)" }, { u"Server", u"text(50)" }, { u"Port", u"int" },
                    { u"Tenant", u"text(50)" }, { u"User", u"text(50)" }, { u"Password", u"text(50)" },
                    { u"Deleted", u"bitdef" } } },
            { u"WebBoxes",
                { { u"WebBoxID", u"id" }, { u"Subject", u"textnn(50)" }, { u"TAVID", u"int" },
                    { u"Deleted", u"bitdef" } } },
            { u"WebBoxVarDIDs",
                { { u"ID", u"id" }, { u"ExternalDID", u"text(50)" }, { u"InternalDID", u"text(50)" },
                    { u"Deleted", u"bitdef" } } },
            { u"GeneralSettings",
                { { u"Description", u"text(50)" }, { u"ID", u"intkey" }, { u"Value", u"intdef" },
                    { u"StringValue", u"ntext" }, { u"DateTimeValue", u"date" } } },
        };
        return tables;
    }

    CString TypeOf(const CDatabase& db, const CString& type)
    {
        // Only id and date differ between the engines; every other type word maps to the same SQL
        // type on both.
        const bool lite = db.GetDialect() == DBDialect::SQLite;
        if (type == u"id")
            return lite ? u"INTEGER PRIMARY KEY AUTOINCREMENT" : u"SERIAL PRIMARY KEY";
        if (type == u"int")
            return u"integer";
        if (type == u"intkey")
            return u"integer NOT NULL PRIMARY KEY";
        if (type == u"intdef")
            return u"integer NOT NULL DEFAULT 0";
        if (type == u"bitdef")
            return u"smallint DEFAULT 0";
        if (type == u"ntext")
            return u"text";
        if (type == u"date")
            return lite ? u"datetime" : u"timestamp";
        // Mid keeps the width in its parentheses: "textnn(50)" gives "varchar(50) NOT NULL".
        if (type.Left(7) == u"textnn(")
            return u"varchar" + type.Mid(6) + u" NOT NULL";
        // "textnn(" never matches here, because its fifth character is 'n'; "text(50)" gives
        // "varchar(50)".
        if (type.Left(5) == u"text(")
            return u"varchar" + type.Mid(4);
        // Any other word, such as a plain SQL type name, goes into the DDL unchanged.
        return type;
    }

} // namespace

void CreateMainTables(CDatabase& db)
{
    for (const TableDef& t : Tables()) {
        // Each table's statement is built whole and run on its own.
        CString sql = u"CREATE TABLE " + db.QuoteName(t.name) + u" (";
        bool first = true;
        for (const auto& [name, type] : t.columns) {
            if (!first)
                sql += u", ";
            first = false;
            // For example, TAVs on SQLite begins with its quoted name and then its quoted TAVID
            // followed by INTEGER PRIMARY KEY AUTOINCREMENT, then the other columns, separated by
            // commas.
            sql += db.QuoteName(name) + u" " + TypeOf(db, type);
        }
        sql += u")";
        // One statement per table, run in list order.
        db.ExecuteSQL(sql);
    }
}

void DropTable(CDatabase& db, const CString& table)
{
    // The name is quoted the same way as in CreateMainTables, so the spelling given here should
    // match the one in the table list.
    db.ExecuteSQL(u"DROP TABLE " + db.QuoteName(table));
}

} // namespace testsupport
