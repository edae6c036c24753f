// Brings the main database's schema up to the schema script. On SQL Server the script runs itself, as
// one batch. On SQLite and PostgreSQL the runner reads the script's declarations and takes the same
// steps with the same messages: it creates missing tables and columns, reports columns that differ,
// sets the primary keys, adds config data, default data into the tables it created, applies constant
// data and ends with the closing banner. It never drops a table or a column.
//
// CDBase::RunSQL hands it the script's text (LoadSchemaScript, without the BOM) on its own
// connection; a CDBException it raises becomes message 150 with the caller's context.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "store/SchemaDeclarations.h"

#include <memory>

class CDatabase;
class CSchemaDialect;
struct CSchemaCurrentColumn;

class CSchemaRunner {
public:
    // Works on the open connection db, which outlives the runner.
    explicit CSchemaRunner(CDatabase& db);
    ~CSchemaRunner();
    CSchemaRunner(const CSchemaRunner&) = delete;
    CSchemaRunner& operator=(const CSchemaRunner&) = delete;

    // Runs strScript (the schema script's text; a leading U+FEFF is dropped). Raises CDBException when
    // the server refuses a statement, when the declarations cannot be read or when the server's dialect
    // is unknown; what ran before stays done, except on a database that had none of the tables,
    // where the whole run is one transaction and a failure leaves nothing. The printed lines are appended to
    // GetMessages().
    void Run(const CString& strScript);
    // Runs the embedded schema script.
    void Run();

    // The lines the script printed, in their order.
    const CStringArray& GetMessages() const { return m_arrMessages; }

private:
    void Apply();
    void CheckTables();
    void CreateTable(const CString& strTable, const CArray<CSchemaColumn>& columns);
    void CheckColumn(const CString& strTable, const CSchemaColumn& column, const CSchemaCurrentColumn& current);
    void CheckKeys();
    void AddConfigData();
    void AddDefaultData();
    void SetConstantData();
    void CheckIndexes();

    bool WasCreated(const CString& strTable) const;
    // The quoted column list of a data row's fields.
    CString QuoteFields(const CString& strFields) const;
    void Execute(const CString& strSQL);
    void Print(const CString& strLine);

    CDatabase& m_db;
    std::unique_ptr<CSchemaDialect> m_pDialect;
    CSchemaDeclarations m_decl;
    CStringArray m_arrCreated;
    CStringArray m_arrMessages;
};
