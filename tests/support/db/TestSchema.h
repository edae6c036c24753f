// The main database's tables in plain DDL for the tests, in each engine's types: an integer key
// the database numbers, texts with their widths, flags as small integers, [Deleted] defaulting
// to 0. Only for tests, until the program creates its schema itself.
#pragma once

#include "platform/db/Database.h"

namespace testsupport {

// Creates the twelve tables that the database layer reads and writes on db.
void CreateMainTables(CDatabase& db);
// Drops one table (to make a load fail).
void DropTable(CDatabase& db, const CString& table);

} // namespace testsupport
