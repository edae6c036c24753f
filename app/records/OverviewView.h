// COverviewView: the overview window of one record type, a list view whose rows carry only record
// ids and read their texts from the cache whenever they are painted. Everything that differs
// between the ten overviews is in the type's table (COverviewType); this class is the window
// around it: the first fill, the rows kept in step by the application, Delete, Properties, the
// context menu and, for the types that have one, Set As Default.
#pragma once

#include "app/RecordOverview.h"
#include "app/records/OverviewRowIndex.h"
#include "app/records/OverviewType.h"
#include "controls/ListViewEx.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageList.h"

class CCmdUI;

class COverviewView : public CListViewEx, public IRecordOverview {
public:
    explicit COverviewView(OverviewKind nKind);
    ~COverviewView() override;

    const COverviewType& GetType() const { return m_type; }

    // Fills the list once (columns, one row a record that is not deleted, in the type's order)
    // and registers the view in the application.
    void OnInitialUpdate() override;
    // The text of a known column of record itemData; any other id leaves text as it is. A column
    // sorted by number gets the record id as its sort key. True in every case.
    bool GetCellText(DWORD_PTR itemData, int columnId, CString& text, VARIANT* sortKey) override;

    // The rows kept in step with the cache (IRecordOverview): appended, removed, selected and
    // re-read. An id without a row changes nothing.
    void AddItem(LONG nID) override;
    void RemoveItem(LONG nID) override;
    void RefreshItem(LONG nID) override;
    void Invalidate(BOOL bErase = TRUE) override;
    void RedrawAllItems() override;

    // The record id of the first selected row, or -1.
    LONG GetSelectedID() const;
    // The first row whose item data is nID (32-bit compare), or -1. Found through the index of
    // the rows, which is read again from the rows after a sort.
    int FindRow(LONG nID) const;

    // The commands: the type's sheet on a copy of the selected record; Delete after the refusals
    // and the question; the selected record as the type's default. Nothing without a selection.
    void OnProperties();
    void OnDelete();
    void OnSetDefault();
    // The type's Delete and Properties: enabled exactly when a row is selected.
    void OnUpdateSelection(CCmdUI* pCmdUI);
    // Set As Default: enabled when a row is selected whose record is not the default already.
    void OnUpdateSetDefault(CCmdUI* pCmdUI);

    // Reflected NM_DBLCLK: Properties. Reflected NM_RCLICK: the type's popup of menu 185 at the
    // cursor, owned by the main window, whether or not a row is selected.
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
    // WM_CONTEXTMENU from the keyboard (-1, -1, Shift+F10 or the Menu key): the same popup at the
    // focused row (scrolled into view), or at the list's top left without one.
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

    // The list paints itself.
    void OnDraw(CDC* pDC) override;

protected:
    // Clears the application's pointer to this overview before the object goes.
    void PostNcDestroy() override;

private:
    // The type's popup at pt (screen).
    void ShowContextMenu(POINT pt);
    // A row for record nID at the end, its texts (and, with the type's images, its image) by
    // callback.
    void AppendRow(LONG nID, UINT nMask);
    // Reads the index of the rows from the rows.
    void IndexRows() const;
    // FindRow by a search through the rows.
    int SearchRow(LONG nID) const;

    const COverviewType& m_type;
    CBitmap m_bmpRecord;
    CBitmap m_bmpDefault;
    CImageList m_images;
    // The rows by record id; only the overview sets the rows' item data.
    mutable COverviewRowIndex m_rowIndex;
};
