// The tables of the record pages, one a paged record type, as CRecordPage<T> finds them (by their
// type in kRecordPageTypes). Read by RecordPage.cpp alone.
#pragma once

#include "app/records/RecordPage.h"

#include "app/PageResource.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <tuple>

namespace {

using App = CMerivaneApp;

// The Tav page adds its address control and its data-source chooser (TavPage).
constexpr CRecordPageField<CTavObject> kTavFields[] = {
    { IDC_TAV_APPLICATION_ID, nullptr, &CTavObject::m_nApplicationID },
    { IDC_TAV_NAME, &CTavObject::m_strName },
    { IDC_TAV_DESCRIPTION, &CTavObject::m_strDescription },
    { IDC_TAV_DSN, &CTavObject::m_strDSN },
    { IDC_TAV_LCR_TABLE, nullptr, &CTavObject::m_nLCRTable },
    { IDC_TAV_MAX_LOGGED_IN, nullptr, &CTavObject::m_nMaxLoggedIn },
};

// The DID page adds the limit of incoming calls (DIDPage).
constexpr CRecordPageField<CDIDObject> kDIDFields[] = {
    { IDC_DID_NUMBER, &CDIDObject::m_strDID },
};

// A text field is written { id, &text } and leaves pNumber null, while a number field is written {
// id, nullptr, &number }. The array order is the data-exchange order. OnApply finds the key by
// matching pText against the key rule's pKey, so the key must appear here as a text entry (the
// prefix, in this table).
constexpr CRecordPageField<CExtLengthObject> kExtLengthFields[] = {
    { IDC_EXT_LENGTH_PREFIX, &CExtLengthObject::m_strPrefix },
    { IDC_EXT_LENGTH_MIN, nullptr, &CExtLengthObject::m_nMinLength },
    { IDC_EXT_LENGTH_MAX, nullptr, &CExtLengthObject::m_nMaxLength },
};

// The number is the only field; the Tav is edited through kIntNrPage's pTavID, not through a
// field.
constexpr CRecordPageField<CIntNrObject> kIntNrFields[] = {
    { IDC_INT_NR_NUMBER, &CIntNrObject::m_strNumber },
};

// The password field hides what is typed (its template style).
constexpr CRecordPageField<CMailboxObject> kMailboxFields[] = {
    { IDC_RECORD_NAME, &CMailboxObject::m_strName },
    { IDC_RECORD_PASSWORD, &CMailboxObject::m_strPassword },
};

// The port is this table's only number field; the name and password controls use the same ids as
// in the mailbox table.
constexpr CRecordPageField<CExternalDiallerObject> kExternalDiallerFields[] = {
    { IDC_RECORD_NAME, &CExternalDiallerObject::m_strName },
    { IDC_DIALLER_SERVER, &CExternalDiallerObject::m_strServer },
    { IDC_DIALLER_PORT, nullptr, &CExternalDiallerObject::m_nPort },
    { IDC_DIALLER_TENANT, &CExternalDiallerObject::m_strTenant },
    { IDC_DIALLER_USER, &CExternalDiallerObject::m_strUser },
    { IDC_RECORD_PASSWORD, &CExternalDiallerObject::m_strPassword },
};

// The subject is the key and is checked without regard to case by its key rule.
constexpr CRecordPageField<CWebBoxObject> kWebBoxFields[] = {
    { IDC_WEB_BOX_SUBJECT, &CWebBoxObject::m_strSubject },
};

// The external DID is the key; the internal DID is an ordinary text field with no key check.
constexpr CRecordPageField<CWebBoxVarDidObject> kWebBoxVarDidFields[] = {
    { IDC_WEB_BOX_EXTERNAL_DID, &CWebBoxVarDidObject::m_strExternalDID },
    { IDC_WEB_BOX_INTERNAL_DID, &CWebBoxVarDidObject::m_strInternalDID },
};

// Members in order: dialog id, fields (the array becomes a span), the Tav member and the apply
// function. A null Tav member means no Tav name is exchanged and no "..." button is mapped.
constexpr CRecordPageType<CTavObject> kTavPage { IDD_TAV_PAGE, kTavFields, nullptr, &App::ApplyTavObject };
// The DID, internal number, mailbox and web contact tables name a Tav; the other four pass
// nullptr.
constexpr CRecordPageType<CDIDObject> kDIDPage { IDD_DID_PAGE, kDIDFields, &CDIDObject::m_nTavID,
    &App::ApplyDIDObject };
constexpr CRecordPageType<CExtLengthObject> kExtLengthPage { IDD_EXT_LENGTH_PAGE, kExtLengthFields, nullptr,
    &App::ApplyExtLengthObject };
constexpr CRecordPageType<CIntNrObject> kIntNrPage { IDD_INT_NR_PAGE, kIntNrFields, &CIntNrObject::m_nTavID,
    &App::ApplyIntNrObject };
constexpr CRecordPageType<CMailboxObject> kMailboxPage { IDD_MAILBOX_PAGE, kMailboxFields, &CMailboxObject::m_nTavID,
    &App::ApplyMailboxObject };
constexpr CRecordPageType<CExternalDiallerObject> kExternalDiallerPage { IDD_EXTERNAL_DIALLER_PAGE,
    kExternalDiallerFields, nullptr, &App::ApplyExternalDiallerObject };
constexpr CRecordPageType<CWebBoxObject> kWebBoxPage { IDD_WEB_BOX_PAGE, kWebBoxFields, &CWebBoxObject::m_nTavID,
    &App::ApplyWebBoxObject };
constexpr CRecordPageType<CWebBoxVarDidObject> kWebBoxVarDidPage { IDD_WEB_BOX_VAR_DID_PAGE, kWebBoxVarDidFields,
    nullptr, &App::ApplyWebBoxVarDidObject };

} // namespace

// Each element has a distinct type, which std::get by type in RecordPage.cpp requires; a second
// table of the same type would stop it compiling.
constexpr std::tuple kRecordPageTypes { kTavPage, kDIDPage, kExtLengthPage, kIntNrPage, kMailboxPage,
    kExternalDiallerPage, kWebBoxPage, kWebBoxVarDidPage };
