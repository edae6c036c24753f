// The peers of the load benchmark: every row and column of some queries read straight through
// the ODBC driver into a row of values (a text in a string of its own, as any reader that keeps
// the rows has it), once the way the layer used to (one SQLGetData per column per row) and once
// with bound column arrays fetched a block of rows at a time. No ODBC type leaks out of here.
#pragma once

#include <string>
#include <vector>

namespace bareodbc {

// Runs each query (UTF-8) on a connection of its own made with connect and reads every value
// with SQLGetData: integers as 64-bit, date-times as timestamps, the rest as UTF-16 text read in
// pieces. Returns the number of values read; throws std::runtime_error on a failure.
long PerColumnFetch(const std::string& connect, const std::vector<std::string>& queries);

// The same values, bound to column arrays of nBlock rows (texts as wide as the column is
// declared, at most 1024 characters) and fetched nBlock rows a call. A text longer than its
// buffer counts as read.
long BoundBlockFetch(const std::string& connect, const std::vector<std::string>& queries, int nBlock = 256);

} // namespace bareodbc
