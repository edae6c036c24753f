// CLocResPage: the property page of a location restriction: its name, the two call flags and its
// forbidden destinations in an editable grid (double-click a cell to edit it; the empty entry row
// at the end takes a new destination; Delete removes a row). It edits the caller's copy; Apply
// checks, writes the grid back into the copy and stores it through the application.
#pragma once

#include "app/LocResRules.h"
#include "controls/ListCtrlEdit.h"
#include "app/records/RecordPageBase.h"

#include <vector>

class CLocResObject;

constexpr UINT IDD_LOC_RES_PAGE = 210;
constexpr UINT IDC_LOC_RES_GRID = 1047;
constexpr UINT IDC_LOC_RES_EXTERNAL = 1017;
constexpr UINT IDC_LOC_RES_INTERNAL = 1016;
constexpr UINT IDC_LOC_RES_NAME = 1019;

class CLocResPage : public CRecordPageBase {
public:
    CLocResPage();
    ~CLocResPage() override;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnQueryCancel() override;

    CLocResObject* m_pRecord = nullptr;
    CListCtrlEdit m_grid { 1 };
    int m_nNextNewItemData = -1;
    int m_bExternalCalls = FALSE;
    int m_bInternalCalls = FALSE;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnExternalCalls();
    void OnQueryEdit(LCE_QUERYEDIT_INFO& info);
    void OnEndEdit(LCE_ENDEDIT_INFO& info);
    void OnQueryDelete(LCE_QUERYDELETE_INFO& info);

private:
    // Every row but the entry row, in order.
    std::vector<LocResGridRow> DestinationRows();
    void AddEntryRow(LPARAM itemData);
};

// The page for a New command or Properties on a location restriction.
CPropertyPage* NewLocResPage(class CDBaseObject& record);
