// The record pages that are the record page over their type's table and add nothing of their own
// (the DID and Tav pages add theirs in DIDPage and TavPage).
#pragma once

#include "app/records/RecordPage.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/MailboxObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

// The prefix (the key) and the minimum and maximum length of the numbers that start with it.
class CExtLengthPage : public CRecordPage<CExtLengthObject> { };
// The internal number (the key) and its Tav.
class CIntNrPage : public CRecordPage<CIntNrObject> { };
// The mailbox name (the key), its password in a field that hides it, and its Tav.
class CMailboxPage : public CRecordPage<CMailboxObject> { };
// The dialler's name (the key), server, port, tenant, user and password.
class CExternalDiallerPage : public CRecordPage<CExternalDiallerObject> { };
// The web contact's subject (the key, whatever the case of its letters) and its Tav.
class CWebBoxPage : public CRecordPage<CWebBoxObject> { };
// The external DID (the key, whatever the case of its letters) and the internal DID.
class CWebBoxVarDidPage : public CRecordPage<CWebBoxVarDidObject> { };
