/*
 * Keeps the grid's rows, selection and open edit in its own fields and mirrors them into a
 * CPropertyGridView, which exists only once CreateWidget has run. Each change checks View(); with
 * no view yet, only the fields change, and CreateWidget later adds the stored rows and options.
 * The view reports back through OnViewSelect, OnViewExpand and OnViewOptionChosen, and rows report
 * through OnSubItemAdded and OnRowChanged. An edit runs from EditItem, which opens the view's
 * editor, to EndEditItem or OnViewOptionChosen, which let the row take the text and then close the
 * editor.
 */
#include "platform/ui/MFCPropertyGridCtrl.h"

#include "platform/ui/PropertyGridView.h"
#include "platform/ui/WndImpl.h"

#include <QStringList>

// The number is fixed when this file's statics are initialised, and every grid sends that same
// value.
const UINT AFX_WM_PROPERTY_CHANGED = RegisterWindowMessage(u"AFX_WM_PROPERTY_CHANGED");

namespace {

// Depth first: a row is tested before its sub-rows, and a group's whole subtree before the next
// sibling. Without bDeep only the given rows are tested. Sub-rows are gathered into a vector so
// the same function can recurse over them.
CMFCPropertyGridProperty* FindByData(const std::vector<CMFCPropertyGridProperty*>& rows, DWORD_PTR dwData, bool bDeep)
{
    for (CMFCPropertyGridProperty* pProp : rows) {
        if (pProp->GetData() == dwData)
            return pProp;
        if (!bDeep)
            continue;
        std::vector<CMFCPropertyGridProperty*> subItems;
        for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
            subItems.push_back(pProp->GetSubItem(i));
        if (CMFCPropertyGridProperty* pFound = FindByData(subItems, dwData, true))
            return pFound;
    }
    return nullptr;
}

} // namespace

CMFCPropertyGridCtrl::CMFCPropertyGridCtrl() = default;

CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl()
{
    // The rows go before the window: the view forgets them first.
    m_pEdited = nullptr;
    // Both row pointers are cleared before any row is deleted, so neither points at a freed row.
    m_pSel = nullptr;
    if (CPropertyGridView* pView = View()) {
        pView->RemoveAllRows();
        pView->Detach();
    }
    // A row's destructor deletes its sub-rows, so only the top-level rows are deleted here.
    for (CMFCPropertyGridProperty* pProp : m_lstProps)
        delete pProp;
    m_lstProps.clear();
}

BOOL CMFCPropertyGridCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CMFCPropertyGridCtrl::CreateWidget(QWidget* parentWidget)
{
    auto* pView = new CPropertyGridView(this, parentWidget);
    // WS_TABSTOP lets Tab reach the grid; without it, only a click gives it the focus. WS_BORDER
    // chooses the styled frame.
    pView->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    pView->setFrameShape((m_dwStyle & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    pView->ShowHeader(m_bHeaderCtrl, ToQString(m_strLeftColumn), ToQString(m_strRightColumn));
    pView->ShowDescriptionArea(m_bDescriptionArea);
    // Rows added before the window existed are handed to the view now, in order.
    for (CMFCPropertyGridProperty* pProp : m_lstProps)
        pView->AddRow(pProp);
    return pView;
}

CPropertyGridView* CMFCPropertyGridCtrl::View() const
{
    return static_cast<CPropertyGridView*>(GetSafeWidget());
}

CString CMFCPropertyGridCtrl::GetWidgetText() const
{
    CPropertyGridView* pView = View();
    // Without a view the text is empty, and SetWidgetText below does nothing.
    return pView ? FromQString(pView->accessibleName()) : CString();
}

void CMFCPropertyGridCtrl::SetWidgetText(const CString& text)
{
    if (CPropertyGridView* pView = View())
        pView->setAccessibleName(ToQString(text));
}

int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* pProp, BOOL, BOOL)
{
    if (!pProp || pProp->m_pParent || pProp->m_pWndList)
        return -1;
    // SetOwnerList marks the whole subtree with this grid, so later AddSubItem calls under it also
    // reach the view.
    pProp->SetOwnerList(this);
    m_lstProps.push_back(pProp);
    if (CPropertyGridView* pView = View())
        pView->AddRow(pProp);
    // Worked: on an empty grid the first row returns 0 and the second returns 1.
    return static_cast<int>(m_lstProps.size()) - 1;
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPropertyCount())
        return nullptr;
    return m_lstProps[static_cast<size_t>(nIndex)];
}

void CMFCPropertyGridCtrl::RemoveAll()
{
    // The editor closes without taking its text, unlike SetCurSel, so a half-typed value is
    // dropped.
    CloseEditor();
    m_pSel = nullptr;
    if (CPropertyGridView* pView = View())
        pView->RemoveAllRows();
    for (CMFCPropertyGridProperty* pProp : m_lstProps)
        delete pProp;
    m_lstProps.clear();
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::FindItemByData(DWORD_PTR dwData, BOOL bSearchSubItems) const
{
    return FindByData(m_lstProps, dwData, bSearchSubItems != FALSE);
}

void CMFCPropertyGridCtrl::EnableHeaderCtrl(BOOL bEnable, LPCTSTR lpszLeftColumn, LPCTSTR lpszRightColumn)
{
    m_bHeaderCtrl = bEnable;
    // A null caption becomes empty, not the default caption.
    m_strLeftColumn = lpszLeftColumn ? lpszLeftColumn : u"";
    m_strRightColumn = lpszRightColumn ? lpszRightColumn : u"";
    if (CPropertyGridView* pView = View())
        pView->ShowHeader(m_bHeaderCtrl, ToQString(m_strLeftColumn), ToQString(m_strRightColumn));
}

void CMFCPropertyGridCtrl::EnableDescriptionArea(BOOL bEnable)
{
    m_bDescriptionArea = bEnable;
    if (CPropertyGridView* pView = View())
        pView->ShowDescriptionArea(m_bDescriptionArea);
}

void CMFCPropertyGridCtrl::MarkModifiedProperties(BOOL bMark, BOOL)
{
    m_bMarkModifiedProperties = bMark;
    // Every row is redrawn because each row's bold look depends on its own IsValueChanged.
    if (CPropertyGridView* pView = View())
        pView->UpdateAllRows();
}

void CMFCPropertyGridCtrl::SetBoolLabels(LPCTSTR lpszTrue, LPCTSTR lpszFalse)
{
    m_strTrue = lpszTrue ? lpszTrue : u"";
    m_strFalse = lpszFalse ? lpszFalse : u"";
    // Yes/no rows show these labels, so all rows are redrawn; an editor already open keeps the
    // option list it was opened with.
    if (CPropertyGridView* pView = View())
        pView->UpdateAllRows();
}

void CMFCPropertyGridCtrl::ExpandAll(BOOL bExpand, BOOL)
{
    // An explicit stack replaces recursion. Rows are visited last first, which does not matter
    // because each group gets the same state. Rows that are not groups are not folded, but their
    // sub-rows are still visited.
    std::vector<CMFCPropertyGridProperty*> pending(m_lstProps);
    while (!pending.empty()) {
        CMFCPropertyGridProperty* pProp = pending.back();
        pending.pop_back();
        if (pProp->IsGroup())
            pProp->Expand(bExpand);
        for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
            pending.push_back(pProp->GetSubItem(i));
    }
}

void CMFCPropertyGridCtrl::SetCurSel(CMFCPropertyGridProperty* pProp, BOOL)
{
    // A row of another grid, or of no grid, is ignored; null clears the selection.
    if (pProp && pProp->m_pWndList != this)
        return;
    // Selecting the row being edited keeps its editor open. Any other row ends the edit, taking
    // its text, and the selection moves even if that row refuses the text.
    if (pProp != m_pEdited)
        EndEditItem(TRUE);
    m_pSel = pProp;
    if (CPropertyGridView* pView = View())
        pView->SelectRow(pProp);
}

BOOL CMFCPropertyGridCtrl::EditItem(CMFCPropertyGridProperty* pProp)
{
    if (!pProp || pProp->m_pWndList != this || pProp->IsGroup())
        return FALSE;
    // Asking again for the row already being edited succeeds without reopening anything.
    if (m_pEdited == pProp)
        return TRUE;
    // The edit open on another row must end and take its text; if that row refuses, this one does
    // not open.
    if (!EndEditItem(TRUE))
        return FALSE;
    const std::vector<CString> choices = pProp->GetChoices();
    // A row with neither options nor typing has nothing to edit. A yes/no row gets GetChoices' two
    // labels, so it passes.
    if (choices.empty() && !pProp->IsAllowEdit())
        return FALSE;
    SetCurSel(pProp);
    CPropertyGridView* pView = View();
    // Without a view the row is selected, but no edit starts.
    if (!pView)
        return FALSE;
    QStringList options;
    for (const CString& strOption : choices)
        options << ToQString(strOption);
    // m_pEdited is set before the view opens the editor. m_nChosenOption is reset so a choice from
    // an earlier edit is not read.
    m_pEdited = pProp;
    m_nChosenOption = -1;
    pView->OpenEditor(pProp, ToQString(pProp->FormatProperty()), options, pProp->IsAllowEdit() != FALSE);
    return TRUE;
}

BOOL CMFCPropertyGridCtrl::EndEditItem(BOOL bUpdateData)
{
    if (!m_pEdited)
        return TRUE;
    // A second end while one is running returns FALSE, so a focus change raised by OnUpdateValue
    // or CloseEditor does nothing.
    if (m_bEndingEdit)
        return FALSE;
    CMFCPropertyGridProperty* pProp = m_pEdited;
    m_bEndingEdit = true;
    // On refusal the editor and m_pEdited stay, so the user can correct the text.
    if (bUpdateData && !pProp->OnUpdateValue()) {
        m_bEndingEdit = false;
        return FALSE;
    }
    CloseEditor();
    // The redraw comes after the editor closes, so the row shows the value and not the editor.
    pProp->Redraw();
    m_bEndingEdit = false;
    return TRUE;
}

void CMFCPropertyGridCtrl::CloseEditor()
{
    m_pEdited = nullptr;
    m_nChosenOption = -1;
    if (CPropertyGridView* pView = View())
        pView->CloseEditor();
}

CString CMFCPropertyGridCtrl::GetEditorText() const
{
    CPropertyGridView* pView = View();
    return pView && m_pEdited ? FromQString(pView->EditorText()) : CString();
}

void CMFCPropertyGridCtrl::SetEditorText(const CString& strText)
{
    if (CPropertyGridView* pView = View(); pView && m_pEdited)
        pView->SetEditorText(ToQString(strText));
}

void CMFCPropertyGridCtrl::OnPropertyChanged(CMFCPropertyGridProperty* pProp) const
{
    CWnd* pOwner = GetParent();
    // With no parent or a null row nothing is sent; otherwise SendMessage delivers the notice
    // before returning.
    if (pOwner && pProp)
        pOwner->SendMessage(
            AFX_WM_PROPERTY_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(pProp));
}

void CMFCPropertyGridCtrl::OnViewSelect(CMFCPropertyGridProperty* pProp)
{
    // Unlike SetCurSel, nothing is passed back to the view, since the view has already selected
    // the row.
    if (pProp != m_pEdited)
        EndEditItem(TRUE);
    m_pSel = pProp;
}

void CMFCPropertyGridCtrl::OnViewExpand(CMFCPropertyGridProperty* pProp, bool bExpanded)
{
    if (pProp)
        pProp->m_bExpanded = bExpanded;
}

void CMFCPropertyGridCtrl::OnViewOptionChosen(int nIndex)
{
    // Ignored when no edit is open or while an end of edit is running.
    if (!m_pEdited || m_bEndingEdit)
        return;
    CMFCPropertyGridProperty* pProp = m_pEdited;
    // The choice is taken now; a focus change that its handling causes ends nothing twice.
    m_bEndingEdit = true;
    m_nChosenOption = nIndex;
    pProp->OnSelectCombo();
    m_bEndingEdit = false;
    // OnSelectCombo may end or replace the edit itself, so the editor is closed here only while
    // this row is still the one being edited. That holds even when the row refused the choice, in
    // which case its value stays as before.
    if (m_pEdited == pProp) {
        CloseEditor();
        pProp->Redraw();
    }
}

void CMFCPropertyGridCtrl::OnSubItemAdded(CMFCPropertyGridProperty* pProp)
{
    if (CPropertyGridView* pView = View())
        pView->AddRow(pProp);
}

void CMFCPropertyGridCtrl::OnRowChanged(CMFCPropertyGridProperty* pProp)
{
    if (CPropertyGridView* pView = View())
        pView->UpdateRow(pProp);
}
