/*
 * Holds the parts of CSchemaDialect that are the same for every database: choosing the concrete
 * dialect for a connection, quoting through the connection, the ALTER TABLE form of an added
 * column and the test for sized text types.
 */
#include "store/SchemaDialect.h"

#include "platform/db/Database.h"
#include "store/PostgresSchemaDialect.h"
#include "store/SqliteSchemaDialect.h"

std::unique_ptr<CSchemaDialect> CSchemaDialect::Create(CDatabase& db)
{
    // Only SQLite and PostgreSQL have a dialect; any other server, SQL Server among them, yields
    // nullptr.
    switch (db.GetDialect()) {
    case DBDialect::SQLite:
        return std::make_unique<CSqliteSchemaDialect>(db);
    case DBDialect::PostgreSQL:
        return std::make_unique<CPostgresSchemaDialect>(db);
    default:
        return nullptr;
    }
}

CString CSchemaDialect::QuoteName(const CString& strName) const
{
    return m_db.QuoteName(strName);
}

CString CSchemaDialect::GetAddColumn(const CString& strTable, const CSchemaColumn& column) const
{
    // The column clause comes from the dialect's GetColumnDefinition, so an added column reads
    // exactly as it would in CREATE TABLE.
    return u"ALTER TABLE " + QuoteName(strTable) + u" ADD COLUMN " + GetColumnDefinition(column);
}

bool CSchemaDialect::IsSizedTextType(const CString& strType)
{
    return strType.CompareNoCase(u"char") == 0 || strType.CompareNoCase(u"varchar") == 0
        || strType.CompareNoCase(u"nchar") == 0 || strType.CompareNoCase(u"nvarchar") == 0;
}
