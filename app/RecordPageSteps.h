// The steps every record page shares: the key check with its message, the store of a changed page
// through the type's apply function, and the page's Tav: its name and its choice in the selection
// dialog.
#pragma once

#include "app/MerivaneApp.h"
#include "app/records/RecordKeyRule.h"
#include "platform/base/MessageBox.h"
#include "platform/base/String.h"
#include "res/StringTable.h"

class CWnd;

// Whether key may be the key of record; otherwise the type's message is shown (OK) and false.
template <class T> bool AcceptRecordKey(const T& record, const CString& key)
{
    if (const UINT nID = CheckRecordKey<T>(key, record.m_nID)) {
        AfxMessageBox(LoadResString(nID), MB_OK);
        return false;
    }
    return true;
}

// OK and Apply after the page's data exchange: the key check, then, when the page was changed,
// writeBack() puts the page's members into record and apply stores it; bModified goes FALSE once
// it is stored. False keeps the sheet open: the key was refused, or the apply function failed
// (it has shown its message) and the record keeps what the user entered.
template <class T, class WriteBack>
bool StoreRecordPage(T& record, const CString& key, BOOL& bModified, WriteBack writeBack,
    bool (CMerivaneApp::*apply)(T&))
{
    if (!AcceptRecordKey(record, key))
        return false;
    if (bModified) {
        writeBack();
        CMerivaneApp* pApp = GetMerivaneApp();
        if (!pApp || !(pApp->*apply)(record))
            return false;
        bModified = FALSE;
    }
    return true;
}

// The name a page shows for its Tav when it opens: the Tav's name while it is in use, else empty.
CString ActiveTavName(LONG nTavID);
// Runs the selection dialog over pParent for one Tav ("<None>" allowed) from nTavID. True when the
// user chose another one: nTavID is the chosen id (-1 for "<None>") and strTavName its name
// (empty for "<None>"; a Tav flagged deleted but still cached shows its name).
bool ChooseTav(CWnd* pParent, LONG& nTavID, CString& strTavName);
