// Stores a new record of an overview's type through its apply function, as a user would have made
// it: its key text (a location's name) and, when the type has one, its Tav (a location's
// statistics Tav). Shared by the overview tests with and without windows.
#pragma once

#include "app/MerivaneApp.h"
#include "app/records/OverviewKind.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <gtest/gtest.h>

#include <iterator>

namespace testsupport {

namespace storedetail {

    using App = CMerivaneApp;

    template <class T, bool (App::*Apply)(T&), CString T::*Key, LONG T::*Tav = nullptr>
    LONG StoreKeyed(App& app, const CString& key, LONG nTavID)
    {
        T record;
        record.*Key = key;
        if constexpr (Tav != nullptr)
            record.*Tav = nTavID;
        EXPECT_TRUE((app.*Apply)(record)) << key.ToUtf8();
        return record.m_nID;
    }

    using StoreFunction = LONG (*)(App&, const CString&, LONG);

    // In the order of OverviewKind.
    inline const StoreFunction kStore[] = {
        &StoreKeyed<CTavObject, &App::ApplyTavObject, &CTavObject::m_strName>,
        &StoreKeyed<CDIDObject, &App::ApplyDIDObject, &CDIDObject::m_strDID, &CDIDObject::m_nTavID>,
        &StoreKeyed<CExtLengthObject, &App::ApplyExtLengthObject, &CExtLengthObject::m_strPrefix>,
        &StoreKeyed<CIntNrObject, &App::ApplyIntNrObject, &CIntNrObject::m_strNumber, &CIntNrObject::m_nTavID>,
        &StoreKeyed<CLocResObject, &App::ApplyLocResObject, &CLocResObject::m_strName>,
        &StoreKeyed<CLocObject, &App::ApplyLocObject, &CLocObject::m_strName, &CLocObject::m_nTavIDToStoreStats>,
        &StoreKeyed<CMailboxObject, &App::ApplyMailboxObject, &CMailboxObject::m_strName, &CMailboxObject::m_nTavID>,
        &StoreKeyed<CExternalDiallerObject, &App::ApplyExternalDiallerObject, &CExternalDiallerObject::m_strName>,
        &StoreKeyed<CWebBoxObject, &App::ApplyWebBoxObject, &CWebBoxObject::m_strSubject, &CWebBoxObject::m_nTavID>,
        &StoreKeyed<CWebBoxVarDidObject, &App::ApplyWebBoxVarDidObject, &CWebBoxVarDidObject::m_strExternalDID>,
    };
    static_assert(std::size(kStore) == OVERVIEW_COUNT);

} // namespace storedetail

// The new record's id.
inline LONG StoreOverviewRecord(CMerivaneApp& app, OverviewKind nKind, const CString& key, LONG nTavID = -1)
{
    return storedetail::kStore[nKind](app, key, nTavID);
}

} // namespace testsupport
