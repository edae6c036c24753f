#include "app/records/RecordPages.h"

#include "app/LocResPage.h"

#include <array>

namespace {

// One entry an overview kind; each page fills its own.
constexpr std::array<RecordPageFactory, OVERVIEW_COUNT> kFactories = {
    nullptr, // OVERVIEW_TAV
    nullptr, // OVERVIEW_DID
    nullptr, // OVERVIEW_EXT_LENGTH
    nullptr, // OVERVIEW_INT_NR
    &NewLocResPage, // OVERVIEW_LOC_RES
    nullptr, // OVERVIEW_LOC
    nullptr, // OVERVIEW_MAILBOX
    nullptr, // OVERVIEW_EXTERNAL_DIALLER
    nullptr, // OVERVIEW_WEB_BOX
    nullptr, // OVERVIEW_WEB_BOX_VAR_DID
};

} // namespace

RecordPageFactory GetRecordPageFactory(OverviewKind kind)
{
    return kind >= 0 && kind < OVERVIEW_COUNT ? kFactories[kind] : nullptr;
}
