// CPropertySheet: a modal dialog of tabbed property pages with the buttons OK, Cancel and Apply
// (ID_APPLY_NOW). The sheet is sized to its largest page; a page is created the first time it
// is shown. Apply is enabled while a page is modified (CPropertyPage::SetModified).
// - OK: the active page's OnKillActive, then OnApply of every created page in order; the sheet
//   ends with IDOK only when all return TRUE, otherwise it stays open on the refusing page.
// - Apply: the same checks; on success the pages are no longer modified, Apply is disabled and
//   the sheet stays open. What an Apply stored stays stored whatever follows.
// - Cancel (also Escape and the close box): every created page's OnQueryCancel (FALSE keeps the
//   sheet open), then their OnCancel; the sheet ends with IDCANCEL.
// The pages belong to the caller and outlive the sheet's window.
#pragma once

#include "platform/ui/Dialog.h"

#include <vector>

class CPropertyPage;
class QTabBar;

// The Apply button.
constexpr UINT ID_APPLY_NOW = 0x3021;

class CPropertySheet : public CDialog {
public:
    // The caption is the string nIDCaption, or pszCaption; iSelectPage is shown first.
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // Adds a page after the others (not owned).
    void AddPage(CPropertyPage* pPage);
    // Removes a page (its window goes when it was created).
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    // The page shown (null before DoModal or when none is shown).
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Shows the page: the current one's OnKillActive (FALSE: nothing changes), then the new
    // one's creation and OnSetActive (FALSE: the old one stays). Before DoModal, only chooses the
    // first page. TRUE when the page is the active one afterwards.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText);

    // IDOK or IDCANCEL (-1 without pages or when the window cannot be made).
    INT_PTR DoModal() override;

    // Called by a page's SetModified: Apply follows whether any page is modified.
    void OnPageModified();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    // The Apply button.
    virtual void OnApplyNow();

private:
    // The checks of OK and Apply; TRUE when every page accepted.
    bool ApplyPages();
    void PlacePage(CPropertyPage* pPage);
    void UpdateApplyButton();

    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    UINT m_nStartPage = 0;
    CString m_strCaption;
    RECT m_rcPage { 0, 0, 0, 0 }; // pixels, in the sheet's client coordinates
    QTabBar* m_pTabBar = nullptr;
    bool m_bSwitching = false;
};
