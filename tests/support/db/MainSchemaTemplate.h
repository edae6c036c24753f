// The main database as the schema runner makes it from the embedded script, as a template that
// database tests start from: made once on each engine, copied for each test.
#pragma once

#include "tests/support/db/TestDatabase.h"

namespace testsupport {

// With the script's default rows (what the program finds after its first start).
const DatabaseTemplate& MainSchemaTemplate();
// Every table the database layer reads and writes emptied of the default rows.
const DatabaseTemplate& EmptyMainSchemaTemplate();

} // namespace testsupport
