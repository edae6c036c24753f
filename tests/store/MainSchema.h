// The store tests' main database: the program's own schema, made by the schema runner from the
// embedded script as the program makes it, with every table the database layer reads and writes
// emptied of the script's default rows, so that each test starts from empty tables.
#pragma once

#include "platform/db/Database.h"

namespace storetest {

void CreateMainSchema(CDatabase& db);

} // namespace storetest
