// The cell-text rules of the overview columns, each written once over the record field it shows.
// A rule reads the row's record under its read lock; a reference column reads the id first and
// looks up the other record after that lock is released (a cache's lock is never taken while a
// record's lock is held). A record that is not cached leaves the text as it is. Internal to the
// overview tables.
#pragma once

#include "app/records/DataSourceName.h"
#include "app/records/OverviewRecordOps.h"
#include "platform/base/String.h"
#include "store/ConnectString.h"
#include "store/LockScope.h"
#include "store/StaticTools.h"

#include <optional>
#include <utility>

// The value of the field of cached record nID, read under the record's lock; none when nID is not
// cached.
template <auto Field> auto ReadField(LONG nID) -> std::optional<typename MemberPointer<decltype(Field)>::Field>
{
    using T = typename MemberPointer<decltype(Field)>::Class;
    T* pRecord = T::m_Map.GetAt(nID);
    if (!pRecord)
        return std::nullopt;
    CLockScope hold(*pRecord->GetLock(), false);
    return pRecord->*Field;
}

// The name of record nRefID of R's cache as a reference column shows it: empty for -1 and for an
// id that has no record; a record flagged deleted but still cached shows its name.
template <class R> CString NameOf(LONG nRefID)
{
    if (nRefID == -1)
        return CString();
    auto record = R::m_Map.GetOrDeleted(nRefID);
    CLockScope hold(*record->GetLock(), false);
    return record->m_strName;
}

// As NameOf, but only for a record that is cached and not deleted.
template <class R> CString ActiveNameOf(LONG nRefID)
{
    return R::m_Map.IsActive(nRefID) ? NameOf<R>(nRefID) : CString();
}

// A text field as stored.
template <auto Field> void FieldText(LONG nID, CString& text)
{
    if (auto value = ReadField<Field>(nID))
        text = std::move(*value);
}

// A number field, "%ld".
template <auto Field> void NumberText(LONG nID, CString& text)
{
    if (auto value = ReadField<Field>(nID))
        text.Format(u"%ld", *value);
}

// The record id, "%ld".
template <class T> void IDText(LONG nID, CString& text)
{
    if (T::m_Map.Exists(nID))
        text.Format(u"%ld", nID);
}

// A flag as "Yes" or "No".
template <auto Flag> void YesNoText(LONG nID, CString& text)
{
    if (auto value = ReadField<Flag>(nID))
        text = *value ? u"Yes" : u"No";
}

// A flag as "Active", or empty.
template <auto Flag> void ActiveText(LONG nID, CString& text)
{
    if (auto value = ReadField<Flag>(nID))
        text = *value ? u"Active" : u"";
}

// The name of the record the field refers to, by the rule Name (NameOf or ActiveNameOf).
template <auto Field, CString (*Name)(LONG)> void ReferenceText(LONG nID, CString& text)
{
    if (auto nRefID = ReadField<Field>(nID))
        text = Name(*nRefID);
}

// The names of the records a comma-separated id list refers to, by the rule Name, joined by ", ".
// An id whose name is empty adds nothing, so no separator is left standing alone.
template <auto Field, CString (*Name)(LONG)> void ReferenceListText(LONG nID, CString& text)
{
    auto ids = ReadField<Field>(nID);
    if (!ids)
        return;
    CDWordArray refs;
    CStaticTools::LireChaineSeparateurLong(*ids, u',', refs);
    text.Empty();
    for (DWORD nRefID : refs) {
        CString name = Name(static_cast<LONG>(nRefID));
        if (name.IsEmpty())
            continue;
        if (!text.IsEmpty())
            text += u", ";
        text += name;
    }
}

// The data source name of a connect text field, never showing its password.
template <auto Field> void DataSourceText(LONG nID, CString& text)
{
    if (auto value = ReadField<Field>(nID))
        text = DataSourceNameOf(CConnectString::HidePasswords(*value));
}
