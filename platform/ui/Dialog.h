// CDialog: a modal dialog made from a dialog template: DoModal creates the dialog and its
// controls (dialog units converted with the template font's average character size), calls
// OnInitDialog, runs the modal loop until EndDialog, destroys the window and returns the
// result. Buttons send their ids as commands; IDOK runs OnOK, IDCANCEL (also Escape and the
// close box) OnCancel.
// The controls keep the template's order, also those bound later with SubclassDlgItem or
// DDX_Control, as the platform's dialog manager keeps it:
// - Tab and Shift+Tab visit the controls with WS_TABSTOP in that order; a control without it is
//   reached by the mouse only.
// - A static text just before a control without a caption of its own (an edit, a combo box, an
//   address field, a list: anything but a button or a text) is its label: assistive tools name
//   the control by the label's text without the '&', and Alt with the label's mnemonic letter
//   gives the control the focus.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

#include <functional>
#include <memory>
#include <vector>

class CDataExchange;

class CDialog : public CWnd {
public:
    // Dialog nIDTemplate of the program's templates; pParentWnd null: the main window.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A dialog from a template at hand (tests, dialogs built at run time).
    explicit CDialog(const CDialogTemplate& dlgTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or the value given to EndDialog; -1 when the template is missing or the
    // dialog cannot be created.
    virtual INT_PTR DoModal();
    // The base transfers the members into the controls and returns TRUE.
    virtual BOOL OnInitDialog();
    // The base takes the controls into the members and, when that succeeds, ends with IDOK.
    virtual void OnOK();
    // The base ends with IDCANCEL.
    virtual void OnCancel();
    // Ends the modal loop with nResult (also from OnInitDialog, before the loop starts).
    void EndDialog(int nResult);
    // Creates the dialog and its controls without a modal loop and calls OnInitDialog: a child
    // window of pParentWnd when the template has WS_CHILD (a page inside a sheet), else a
    // top-level window owned by it. FALSE without a template, when already created or when
    // the creation fails.
    BOOL CreateModeless(CWnd* pParentWnd);

    // Runs DoDataExchange; FALSE when it failed (the dialog stays open).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Converts a rectangle from dialog units into pixels of this dialog's font.
    void MapDialogRect(RECT* pRect) const;

    UINT GetTemplateID() const { return m_template.m_nID; }

    // Called for every modal dialog once it is set up, just before its modal loop starts
    // (null: none). Tests use it to act on dialogs that the code under test runs; actions
    // should be posted so that they run inside the loop.
    static void SetModalHook(std::function<void(CDialog&)> hook);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    QWidget* CreateWidget(QWidget* parentWidget) override;
    // A template made at run time (a sheet sized to its pages), before DoModal.
    void SetDialogTemplate(const CDialogTemplate& dlgTemplate);
    const CDialogTemplate& GetDialogTemplate() const { return m_template; }

    // The window the dialog belongs to (its widget is the dialog's toolkit parent); not a parent:
    // the dialog is not among its children.
    CWnd* m_pOwnerWnd;

private:
    bool CreateFromTemplate(CWnd* pParentWnd);

    CDialogTemplate m_template;
    bool m_bHaveTemplate = false;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    int m_nModalResult = -1;
    bool m_bInModalLoop = false;
    bool m_bEnded = false;
    int m_nBaseX = 0;
    int m_nBaseY = 0;
};
