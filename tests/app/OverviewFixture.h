// The fixture of the overview-table tests: the application fixture with records stored through the
// apply functions, as a user would have made them, and a way to restart from the database.
#pragma once

#include "app/records/OverviewType.h"
#include "tests/app/AppFixture.h"

#include <string>
#include <vector>

namespace apptest {

class OverviewTest : public AppTest {
protected:
    // Starts from a database without records (the schema's default rows removed) and empty caches.
    void SetUp() override;
    // Stores a new record of the overview's type whose key text (for a location: its name) is key
    // through the type's apply function; returns its id. nTavID goes into the record's Tav (a
    // location's statistics Tav) when the type has one.
    LONG StoreRecord(OverviewKind nKind, const CString& key, LONG nTavID = -1);
    // Stores the deletion of record nID of the overview's type, as its Delete does once asked.
    void StoreDeletion(OverviewKind nKind, LONG nID);
    // Empties every cache and loads them from the database, as the program does at start.
    void ReloadCaches();

public:
    // The text of a cell as the list would get it (unchanged from "?" when the table leaves it).
    static std::string Cell(OverviewKind nKind, LONG nID, int nColumnID);
    // The first column's text of each row of the first fill, in order.
    static std::vector<std::string> FirstFillKeys(OverviewKind nKind);
};

} // namespace apptest
