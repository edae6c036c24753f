// COverviewType: everything of one record overview that needs no window, as one table a record
// type: its title, columns and cell texts, the order of its first fill, its commands, its delete
// question and refusals, its context menu, its registration in the application and, for the Tav
// and location restriction overviews, the default it sets. The ten overview windows are thin
// views over GetOverviewType(kind); what differs between them is in these tables.
//
// How a view uses it (all on the user-interface thread):
//   constructor        title string m_nTitleID
//   OnInitialUpdate    m_bSmallImages: the small image list before the columns; the columns of
//                      m_columns (InsertColumn(nColumnID, nTitleID, nWidth, TRUE, 0)); a row for
//                      each id of GetFirstFill(), in that order; then app.*m_pSlot = the view
//   GetCellText        GetCellText(itemData, columnId, text); a column with bSortByID gets the
//                      VT_I4 sort key of the record id
//   OnDelete           Delete(app, selected id)
//   OnProperties       CopyRecord(selected id) for the page, sheet title m_nSheetTitleID
//   OnRClick           submenu m_nContextMenu of menu IDR_OVERVIEW_CONTEXT
//   Set As Default     enabled when HasDefault() and !IsDefault(selected id); SetAsDefault
//   RedrawAllItems     only the overviews with HasDefault() mark their default row
//   PostNcDestroy      app.*m_pSlot = nullptr
#pragma once

#include "app/MerivaneApp.h"
#include "app/records/OverviewKind.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>
#include <span>
#include <vector>

// One column of an overview.
struct COverviewColumn {
    // The id given to InsertColumn (from 1; not a position: hidden or moved columns keep it).
    int nColumnID;
    UINT nTitleID;
    int nWidth;
    // Sets text to the cell of record nID, read from the cache now. A record that is not cached
    // leaves text as it is.
    void (*pfnText)(LONG nID, CString& text);
    // The column sorts by the record id as a number rather than by its text.
    bool bSortByID = false;
};

// A reason the overview refuses to delete a record: some record that is not deleted still uses it.
struct CDeleteRefusal {
    bool (*pfnIsUsed)(LONG nID);
    UINT nMessageID;
};

// What an overview does with its record type's cache and apply function; one instance a record
// class (OverviewRecordOps.h).
struct COverviewRecordOps {
    // The ids of the records that are not deleted, in the cache's sort order.
    std::vector<LONG> (*pfnSortedIDs)();
    // A copy of the cached record nID, or of a deleted default record when nID is not cached.
    std::unique_ptr<CDBaseObject> (*pfnCopy)(LONG nID);
    // The type's apply function with a record of the type.
    bool (*pfnApply)(CMerivaneApp& app, CDBaseObject& record);
};

struct COverviewType {
    OverviewKind m_nKind;
    UINT m_nTitleID;
    std::span<const COverviewColumn> m_columns;
    const COverviewRecordOps* m_pOps;
    // The type's own Properties command (besides ID_PROPERTIES) and its sheet's title.
    UINT m_nPropertiesID;
    UINT m_nSheetTitleID;
    // The type's own Delete command (besides ID_DELETE) and the question asked before deleting.
    UINT m_nDeleteID;
    UINT m_nQuestionID;
    // Checked in this order before the question; the first that applies refuses.
    std::span<const CDeleteRefusal> m_refusals = {};
    // The popup of menu 185 shown on a right click.
    int m_nContextMenu;
    // The application's pointer to the open overview of the type.
    IRecordOverview* CMerivaneApp::*m_pSlot;
    // The small image list (bitmaps 239 and 238) set before the columns, rows with image callbacks.
    bool m_bSmallImages = false;
    // Set As Default: its command, the general setting that names the default record (0: the type
    // has none), and the text shown when storing it fails.
    UINT m_nSetDefaultID = 0;
    LONG m_nDefaultSettingID = 0;
    const char16_t* m_pszSetDefaultFailed = nullptr;

    // The column with the id, or null.
    const COverviewColumn* FindColumn(int nColumnID) const;
    // The list's text request: fills text for a known column id and leaves it unchanged for any
    // other; true in every case.
    bool GetCellText(LONG nID, int nColumnID, CString& text) const;
    // The rows of a new overview: the ids of every record that is not deleted, locations by id,
    // the others by key text in natural order with case ignored.
    std::vector<LONG> GetFirstFill() const;
    // A copy of the record for its property page (the caller owns it).
    std::unique_ptr<CDBaseObject> CopyRecord(LONG nID) const;

    // The message id of the first refusal that applies to deleting record nID, or 0.
    UINT FindDeleteRefusal(LONG nID) const;
    // The overview's Delete of record nID: a refusal is shown (OK) and ends it; otherwise the
    // question (Yes/No, No the default) and on Yes DeleteRecord. True when the deletion was stored.
    bool Delete(CMerivaneApp& app, LONG nID) const;
    // Stores the deletion: a copy of the record flagged deleted through the type's apply function,
    // which removes the row and reports its own errors.
    bool DeleteRecord(CMerivaneApp& app, LONG nID) const;

    bool HasDefault() const { return m_nDefaultSettingID != 0; }
    // Whether record nID is the one the type's default setting names.
    bool IsDefault(LONG nID) const;
    // Stores record nID as the type's default: the setting as the settings define it, with the id
    // (within its bounds) as its value and its default no longer used, through ApplyGeneralSetting.
    // When that fails, m_pszSetDefaultFailed is shown (OK) and the result is false.
    bool SetAsDefault(CMerivaneApp& app, LONG nID) const;
};

// The table of an overview.
const COverviewType& GetOverviewType(OverviewKind nKind);
