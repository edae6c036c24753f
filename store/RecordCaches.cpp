/*
 * Clears the static m_Map of eleven record classes, one RemoveAll call after another in a fixed
 * sequence, so that the next lookup through any of these classes starts from an empty map.
 */
#include "store/RecordCaches.h"

#include "store/DIDObject.h"
#include "store/ExtLengthObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

void RemoveAllCachedRecords()
{
    CTavObject::m_Map.RemoveAll();
    CDIDObject::m_Map.RemoveAll();
    CExtLengthObject::m_Map.RemoveAll();
    CIntNrObject::m_Map.RemoveAll();
    CLocResObject::m_Map.RemoveAll();
    CLocObject::m_Map.RemoveAll();
    CMailboxObject::m_Map.RemoveAll();
    CExternalDiallerObject::m_Map.RemoveAll();
    CGeneralSetting::m_Map.RemoveAll();
    CWebBoxObject::m_Map.RemoveAll();
    CWebBoxVarDidObject::m_Map.RemoveAll();
}
