#include "app/records/RecordPages.h"

#include "app/records/LocPage.h"
#include "store/LocObject.h"

#include <array>

namespace {

// A new page of the type over the record; none when the record is of another type.
template <class Page, class Record> CPropertyPage* NewPage(CDBaseObject& record)
{
    auto* pRecord = dynamic_cast<Record*>(&record);
    if (!pRecord)
        return nullptr;
    auto* pPage = new Page;
    pPage->m_pRecord = pRecord;
    return pPage;
}

// One entry an overview kind; each page fills its own.
constexpr std::array<RecordPageFactory, OVERVIEW_COUNT> kFactories = {
    nullptr, // OVERVIEW_TAV
    nullptr, // OVERVIEW_DID
    nullptr, // OVERVIEW_EXT_LENGTH
    nullptr, // OVERVIEW_INT_NR
    nullptr, // OVERVIEW_LOC_RES
    &NewPage<CLocPage, CLocObject>, // OVERVIEW_LOC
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
