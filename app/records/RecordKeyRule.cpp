/*
 * Defines the key rule of each of the eight paged record types and the two hashes that
 * CheckRecordKey chooses between by the rule's bIgnoreCase. Each GetKeyRule specialization builds
 * its rule once, as a function-local static, on its first call. It returns a reference that stays
 * valid for the rest of the program.
 */
#include "app/records/RecordKeyRule.h"

#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <functional>
#include <string_view>

// Hashes the exact UTF-16 code units, so keys that differ only in case usually hash differently;
// used for rules whose bIgnoreCase is false.
size_t HashKeyAsTyped(const CString& key)
{
    return std::hash<std::u16string_view>()(key);
}

size_t HashKeyCaseFolded(const CString& key)
{
    return HashCaseFolded(key);
}

template <> const CRecordKeyRule<CTavObject>& GetKeyRule<CTavObject>()
{
    // Members in order: the key member, bIgnoreCase, the empty-key message and the duplicate
    // message. The Tav, mailbox and external dialler rules share 105 as their empty-key message.
    static const CRecordKeyRule<CTavObject> rule { &CTavObject::m_strName, false, 105, 106 };
    return rule;
}

template <> const CRecordKeyRule<CDIDObject>& GetKeyRule<CDIDObject>()
{
    static const CRecordKeyRule<CDIDObject> rule { &CDIDObject::m_strDID, false, 165, 166 };
    return rule;
}

template <> const CRecordKeyRule<CExtLengthObject>& GetKeyRule<CExtLengthObject>()
{
    static const CRecordKeyRule<CExtLengthObject> rule { &CExtLengthObject::m_strPrefix, false, 190, 169 };
    return rule;
}

template <> const CRecordKeyRule<CIntNrObject>& GetKeyRule<CIntNrObject>()
{
    static const CRecordKeyRule<CIntNrObject> rule { &CIntNrObject::m_strNumber, false, 201, 191 };
    return rule;
}

template <> const CRecordKeyRule<CMailboxObject>& GetKeyRule<CMailboxObject>()
{
    static const CRecordKeyRule<CMailboxObject> rule { &CMailboxObject::m_strName, false, 105, 223 };
    return rule;
}

template <> const CRecordKeyRule<CExternalDiallerObject>& GetKeyRule<CExternalDiallerObject>()
{
    static const CRecordKeyRule<CExternalDiallerObject> rule { &CExternalDiallerObject::m_strName, false, 105,
        62443 };
    return rule;
}

// Web contacts match their subjects and external DIDs whatever the case of the letters.
template <> const CRecordKeyRule<CWebBoxObject>& GetKeyRule<CWebBoxObject>()
{
    static const CRecordKeyRule<CWebBoxObject> rule { &CWebBoxObject::m_strSubject, true, 62570, 62571 };
    return rule;
}

template <> const CRecordKeyRule<CWebBoxVarDidObject>& GetKeyRule<CWebBoxVarDidObject>()
{
    static const CRecordKeyRule<CWebBoxVarDidObject> rule { &CWebBoxVarDidObject::m_strExternalDID, true, 62578,
        62579 };
    return rule;
}
