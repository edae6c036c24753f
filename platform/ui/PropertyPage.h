// CPropertyPage: one page of a property sheet: a child dialog made from a child template (style
// WS_CHILD) inside the sheet, whose tab shows the caption string (or the template's caption).
// The sheet creates the page when it first shows it (OnInitDialog exchanges the members into
// the controls), calls OnSetActive each time it shows it and OnKillActive when it leaves it or
// before it applies; OK and Apply call OnApply of every page created, Cancel OnQueryCancel and
// OnCancel. SetModified tells the sheet that the page holds changes (the Apply button).
#pragma once

#include "platform/ui/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // nIDCaption 0: the tab shows the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(const CDialogTemplate& dlgTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // The page is being shown. FALSE: it is not activated. The base takes the members into the
    // controls again on every activation after the first (OnInitDialog did the first) and
    // returns TRUE.
    virtual BOOL OnSetActive();
    // The page is being left or applied: the base takes the controls into the members; FALSE
    // (the exchange failed) keeps the page on top and stops OK and Apply.
    virtual BOOL OnKillActive();
    // OK or Apply: the base calls OnOK, clears the modified state and returns TRUE; FALSE keeps
    // the sheet open on this page.
    virtual BOOL OnApply();
    // Cancel: the base answers TRUE (the sheet may close).
    virtual BOOL OnQueryCancel();
    // After a successful apply (the base does nothing) and on Cancel (the base does nothing);
    // neither ends anything: the sheet ends itself.
    void OnOK() override;
    void OnCancel() override;

    // The page holds changes (TRUE) or not; the sheet enables its Apply button while any page
    // does.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bChanged; }

    // The tab's caption.
    CString GetCaption() const;

private:
    friend class CPropertySheet;

    CPropertySheet* m_pSheet = nullptr;
    UINT m_nIDCaption = 0;
    BOOL m_bChanged = FALSE;
    bool m_bFirstSetActive = true;
};
