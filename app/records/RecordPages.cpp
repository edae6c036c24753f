#include "app/records/RecordPages.h"

#include "app/DIDPage.h"
#include "app/LocResPage.h"
#include "app/TavPage.h"
#include "app/records/LocPage.h"
#include "app/records/SimpleRecordPages.h"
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
    &NewPage<CTavPage, CTavObject>, // OVERVIEW_TAV
    &NewPage<CDIDPage, CDIDObject>, // OVERVIEW_DID
    &NewPage<CExtLengthPage, CExtLengthObject>, // OVERVIEW_EXT_LENGTH
    &NewPage<CIntNrPage, CIntNrObject>, // OVERVIEW_INT_NR
    &NewLocResPage, // OVERVIEW_LOC_RES
    &NewPage<CLocPage, CLocObject>, // OVERVIEW_LOC
    &NewPage<CMailboxPage, CMailboxObject>, // OVERVIEW_MAILBOX
    &NewPage<CExternalDiallerPage, CExternalDiallerObject>, // OVERVIEW_EXTERNAL_DIALLER
    &NewPage<CWebBoxPage, CWebBoxObject>, // OVERVIEW_WEB_BOX
    &NewPage<CWebBoxVarDidPage, CWebBoxVarDidObject>, // OVERVIEW_WEB_BOX_VAR_DID
};

} // namespace

RecordPageFactory GetRecordPageFactory(OverviewKind kind)
{
    return kind >= 0 && kind < OVERVIEW_COUNT ? kFactories[kind] : nullptr;
}
