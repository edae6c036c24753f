// CSelectDlg: the modal dialog "Select" through which a property page picks the record a field
// refers to: one Tav, location restriction or external dialler (single mode), or several Tav
// records (multiple mode), optionally with a "<None>" row (id -1) first. The records that are
// not deleted are listed by name in natural order, each with the type's small image. After IDOK
// the caller reads m_nSelectedID (single mode) or m_arrSelectedIDs (multiple mode); Cancel leaves
// both as they were.
#pragma once

#include "platform/base/Array.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"

#include <vector>

enum SelectType : WORD {
    SELECT_TAV = 0,
    SELECT_LOC_RES = 1,
    SELECT_EXTERNAL_DIALLER = 2,
};

constexpr UINT IDD_SELECT = 196;
constexpr UINT IDC_SELECT_LIST = 1032;
constexpr UINT IDB_SELECT_TAV = 147;
constexpr UINT IDB_SELECT_LOC_RES = 148;
constexpr UINT IDB_SELECT_EXTERNAL_DIALLER = 335;
constexpr UINT IDS_SELECT_NONE = 156; // "<None>"
constexpr UINT IDS_SELECT_AN_ITEM = 171; // "Please select an item"

class CSelectDlg : public CDialog {
public:
    // Single mode: selectedID is the current id (-1: none).
    CSelectDlg(LONG selectedID, WORD type, BOOL allowNone, CWnd* parent = nullptr);
    // Multiple mode: selectedIDs are the ids selected on entry.
    CSelectDlg(const CDWordArray& selectedIDs, WORD type, BOOL allowNone, CWnd* parent = nullptr);
    ~CSelectDlg() override;

    // One row of the list, without a window: its text, image, item data and whether it starts
    // selected.
    struct Row {
        CString strText;
        int nImage = 0;
        LONG nID = -1;
        bool bSelected = false;
    };
    // The rows for the dialog's members: "<None>" first when allowed (image 1, which the image
    // list does not hold, so it shows none; selected when the current id is -1 or no ids are
    // given), then the type's records that are not deleted, by name in natural order. An id that
    // is not listed selects nothing, so in single mode "<None>" stays selected.
    std::vector<Row> BuildRows() const;
    // The choice from the ids of the selected rows in list order: in single mode the first; in
    // multiple mode every id up to the first -1 ("<None>", which ends the walk).
    void TakeChoice(const std::vector<LONG>& selectedRowIDs);

    SelectType m_nType;
    BOOL m_bAllowNone;
    LONG m_nSelectedID; // -2: multiple mode
    CDWordArray m_arrSelectedIDs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);

    CBitmap m_bitmap;
    CImageList m_imageList;
    CListCtrl m_list;
};
