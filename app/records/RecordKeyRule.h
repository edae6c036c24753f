// The key rule of each record page: which field is the key, whether case counts when two keys are
// compared, and the messages for an empty key and for a key another record already has.
#pragma once

#include "platform/base/CaseFold.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstddef>

class CTavObject;
class CDIDObject;
class CExtLengthObject;
class CIntNrObject;
class CMailboxObject;
class CExternalDiallerObject;
class CWebBoxObject;
class CWebBoxVarDidObject;

template <class T> struct CRecordKeyRule {
    CString T::*pKey;
    bool bIgnoreCase;
    UINT nEmptyID;
    UINT nDuplicateID;
};

// The rule of each paged record type.
template <class T> const CRecordKeyRule<T>& GetKeyRule();
template <> const CRecordKeyRule<CTavObject>& GetKeyRule<CTavObject>();
template <> const CRecordKeyRule<CDIDObject>& GetKeyRule<CDIDObject>();
template <> const CRecordKeyRule<CExtLengthObject>& GetKeyRule<CExtLengthObject>();
template <> const CRecordKeyRule<CIntNrObject>& GetKeyRule<CIntNrObject>();
template <> const CRecordKeyRule<CMailboxObject>& GetKeyRule<CMailboxObject>();
template <> const CRecordKeyRule<CExternalDiallerObject>& GetKeyRule<CExternalDiallerObject>();
template <> const CRecordKeyRule<CWebBoxObject>& GetKeyRule<CWebBoxObject>();
template <> const CRecordKeyRule<CWebBoxVarDidObject>& GetKeyRule<CWebBoxVarDidObject>();

// The hashes of the cache's key index: of the key as typed, and of the key with the case of its
// letters folded (texts equal for CompareCaseFolded hash alike).
size_t HashKeyAsTyped(const CString& key);
size_t HashKeyCaseFolded(const CString& key);

// Whether key may be the key of record nOwnID of type T (-1 for a record never stored): 0 when
// it may, else the id of the message that refuses it. The key is taken as typed (not trimmed);
// records flagged deleted never block it, nor does the record itself. Looks the key up in the
// cache's key index, each record found read under its read hold.
template <class T> UINT CheckRecordKey(const CString& key, LONG nOwnID)
{
    const CRecordKeyRule<T>& rule = GetKeyRule<T>();
    if (key.IsEmpty())
        return rule.nEmptyID;
    const bool bTaken = T::m_Map.AnyWithKey(
        rule.pKey, rule.bIgnoreCase ? &HashKeyCaseFolded : &HashKeyAsTyped, key, [&](const T& record) {
            const CString& other = record.*rule.pKey;
            const bool bSame = rule.bIgnoreCase ? CompareCaseFolded(other, key) == 0 : other == key;
            return bSame && !record.m_bDeleted && record.m_nID != nOwnID;
        });
    return bTaken ? rule.nDuplicateID : 0;
}
