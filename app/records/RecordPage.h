// CRecordPage<T>: the "General" page of a record of type T, as the type's table describes it: its
// fields, each an edit of a text or number member of the record (the key among them, checked by
// the type's key rule on every OK and Apply), and for the types that name a Tav the Tav's name with
// "..." to choose another. OK and Apply store a changed page through the type's apply function.
// The record types' pages are this page over their tables; a page with more (the DID limit, the
// Tav address) adds it through the hooks.
#pragma once

#include "app/MerivaneApp.h"
#include "app/records/RecordPageBase.h"

#include <span>
#include <vector>

// One field: the control and the record member it edits, a text or a number (one of the two).
template <class T> struct CRecordPageField {
    int nID;
    CString T::*pText = nullptr;
    LONG T::*pNumber = nullptr;
};

// The table of a record type's page.
template <class T> struct CRecordPageType {
    UINT nDialogID;
    // In the order of the data exchange; a change of each marks the page changed.
    std::span<const CRecordPageField<T>> fields;
    // The record's Tav: its name in 1030, chosen with "..." 1031 (null: the type has none).
    LONG T::*pTavID;
    bool (CMerivaneApp::*pApply)(T&);
};

template <class T> class CRecordPage : public CRecordPageBase {
public:
    CRecordPage();
    ~CRecordPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    T* m_pRecord = nullptr;
    // The Tav chosen for the record and its name (types with a Tav).
    LONG m_nTavID = -1;
    CString m_strTavName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Fills the page from *m_pRecord; FALSE without a record. An untouched page is not changed.
    BOOL OnSetActive() override;
    // The key check, then a changed page written into *m_pRecord and stored; FALSE keeps the sheet.
    BOOL OnApply() override;
    void OnSelectTav();

    // What a page adds to its table: read from the record before the page is filled, written to
    // it before it is stored.
    virtual void LoadMore(const T&) { }
    virtual void WriteMore(T&) { }

private:
    struct Value {
        CString text;
        LONG number = 0;
    };

    const CRecordPageType<T>& m_type;
    // One a field, between the data exchanges.
    std::vector<Value> m_values;
};
