// The property page of each record type: what a New command and an overview's Properties hand to
// the one-page sheet. A type whose page is not built yet has no factory and opens nothing.
#pragma once

#include "app/records/OverviewKind.h"

class CDBaseObject;
class CPropertyPage;

using RecordPageFactory = CPropertyPage* (*)(CDBaseObject& record);

// The factory of the type's page, or nullptr.
RecordPageFactory GetRecordPageFactory(OverviewKind kind);
