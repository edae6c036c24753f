// The process-wide objects of the record store, built in this order before the program starts
// and destroyed in the reverse order: the dummy lock of null pointers, the eleven caches, and
// the null settings pointer.
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

CReadWriteLock g_NullObjectLock;

template <> CObjectMap<CTavObject, CTavObject> CObjectMapClass<CTavObject, CTavObject>::m_Map {};
template <> CObjectMap<CDIDObject, CDIDObject> CObjectMapClass<CDIDObject, CDIDObject>::m_Map {};
template <>
CObjectMap<CExtLengthObject, CExtLengthObject> CObjectMapClass<CExtLengthObject, CExtLengthObject>::m_Map {};
template <> CObjectMap<CIntNrObject, CIntNrObject> CObjectMapClass<CIntNrObject, CIntNrObject>::m_Map {};
template <> CObjectMap<CLocResObject, CLocResObject> CObjectMapClass<CLocResObject, CLocResObject>::m_Map {};
template <> CObjectMap<CLocObject, CLocObject> CObjectMapClass<CLocObject, CLocObject>::m_Map {};
template <> CObjectMap<CMailboxObject, CMailboxObject> CObjectMapClass<CMailboxObject, CMailboxObject>::m_Map {};
template <> CObjectMap<CGeneralSetting, CGeneralSetting> CObjectMapClass<CGeneralSetting, CGeneralSetting>::m_Map {};
template <>
CObjectMap<CExternalDiallerObject, CExternalDiallerObject>
    CObjectMapClass<CExternalDiallerObject, CExternalDiallerObject>::m_Map {};
template <> CObjectMap<CWebBoxObject, CWebBoxObject> CObjectMapClass<CWebBoxObject, CWebBoxObject>::m_Map {};
template <>
CObjectMap<CWebBoxVarDidObject, CWebBoxVarDidObject>
    CObjectMapClass<CWebBoxVarDidObject, CWebBoxVarDidObject>::m_Map {};

CLockPtrObject<CGeneralSetting>::Ptr g_NullPtr(true);
