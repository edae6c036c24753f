/*
 * Builds a modal tabbed dialog around its pages. DoModal makes the sheet's template from the
 * pages' sizes and adds OK, Cancel and Apply; OnInitDialog adds the frame and tab strip and
 * activates the start page. SetActivePage creates a page's window on first use through PlacePage,
 * and either page may refuse the switch. m_bSwitching marks tab-strip changes made by the sheet
 * itself, so the strip's signal does not call SetActivePage again. OK and Apply go through
 * ApplyPages, and the Apply button is enabled while any page is modified.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/PropertyPage.h"
#include "platform/ui/WndImpl.h"
#include "res/StringTable.h"

#include <QFrame>
#include <QTabBar>

#include <algorithm>

namespace {

// The sheet's own texts in the string table.
constexpr UINT IDS_SHEET_OK = 61702;
constexpr UINT IDS_SHEET_CANCEL = 61703;
constexpr UINT IDS_SHEET_APPLY = 61704;

// Layout in dialog units: a margin, the tab strip, the page, the row of buttons.
constexpr LONG kMargin = 7;
constexpr LONG kTabHeight = 13;
constexpr LONG kPageInset = 4;
constexpr LONG kButtonWidth = 50;
constexpr LONG kButtonHeight = 14;
constexpr LONG kButtonGap = 4;

} // namespace

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(CDialogTemplate(), pParentWnd)
    , m_nStartPage(iSelectPage)
    , m_strCaption(LoadResString(nIDCaption))
{
    // The Apply button's command runs OnApplyNow.
    MapCommand(ID_APPLY_NOW, [this] { OnApplyNow(); });
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(CDialogTemplate(), pParentWnd)
    , m_nStartPage(iSelectPage)
    , m_strCaption(pszCaption ? pszCaption : u"")
{
    MapCommand(ID_APPLY_NOW, [this] { OnApplyNow(); });
}

CPropertySheet::~CPropertySheet()
{
    if (GetSafeHwnd())
        DestroyWindowNow();
    // Unlinks the pages so that their destructors do not call back into this sheet.
    for (CPropertyPage* page : m_pages)
        page->m_pSheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // A null page or one already added is ignored, so each page appears once.
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    // Before the dialog exists there is no tab strip; OnInitDialog adds a tab for every page then.
    if (m_pTabBar)
        m_pTabBar->addTab(ToQString(pPage->GetCaption()));
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    // Covers the -1 that GetPageIndex returns for a page that is not in the list.
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[nPage];
    if (page->GetSafeHwnd())
        page->DestroyWindowNow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    // Keeps m_nActive pointing at the same page after the erase: active 3, removing 1, gives 2.
    if (m_nActive == nPage)
        m_nActive = -1;
    else if (m_nActive > nPage)
        --m_nActive;
    if (m_pTabBar) {
        // Stops the strip's currentChanged signal from activating a page while the tab is removed.
        m_bSwitching = true;
        m_pTabBar->removeTab(nPage);
        m_bSwitching = false;
        // The active page was removed: the page now at its index takes its place, or the last one;
        // removing index 2 of 3 pages activates index 1.
        if (m_nActive < 0 && !m_pages.empty())
            SetActivePage(std::min(nPage, GetPageCount() - 1));
    }
    UpdateApplyButton();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_nActive);
}

int CPropertySheet::GetActiveIndex() const
{
    return m_nActive;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_strCaption = lpszText ? lpszText : u"";
    if (GetSafeHwnd())
        SetWindowText(m_strCaption);
}

void CPropertySheet::PlacePage(CPropertyPage* pPage)
{
    if (!pPage->GetSafeHwnd()) {
        // A page is a child window whatever its template says.
        CDialogTemplate t = pPage->GetDialogTemplate();
        // Removes the popup bits and WS_VISIBLE, so the page is shown only when SetActivePage
        // shows it.
        t.m_dwStyle = (t.m_dwStyle | WS_CHILD) & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        pPage->SetDialogTemplate(t);
        pPage->m_bFirstSetActive = true;
        // When creation fails the page has no window, and SetActivePage then treats it as a
        // refusal.
        if (!pPage->CreateModeless(this))
            return;
    }
    // m_rcPage is in pixels by then, since OnInitDialog maps it.
    pPage->MoveWindow(m_rcPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Before the sheet has a window, only the start page for OnInitDialog is recorded.
    if (!GetSafeHwnd()) {
        m_nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActive)
        return TRUE;
    CPropertyPage* old = GetActivePage();
    if (old && old->GetSafeHwnd() && !old->OnKillActive())
        return FALSE;
    CPropertyPage* page = m_pages[nPage];
    PlacePage(page);
    // The new page failed to be created or refused: it is hidden and the strip goes back to the
    // current tab.
    if (!page->GetSafeHwnd() || !page->OnSetActive()) {
        if (page->GetSafeHwnd())
            page->ShowWindow(SW_HIDE);
        if (m_pTabBar && m_nActive >= 0) {
            m_bSwitching = true;
            m_pTabBar->setCurrentIndex(m_nActive);
            m_bSwitching = false;
        }
        return FALSE;
    }
    if (old && old->GetSafeHwnd())
        old->ShowWindow(SW_HIDE);
    m_nActive = nPage;
    page->ShowWindow(SW_SHOW);
    if (m_pTabBar) {
        m_bSwitching = true;
        m_pTabBar->setCurrentIndex(nPage);
        m_bSwitching = false;
    }
    // The first control of the page that takes the focus from the keyboard gets it.
    QWidget* pageWidget = page->GetSafeWidget();
    // Walks the focus chain from the page and stops once it comes back around to it.
    for (QWidget* w = pageWidget->nextInFocusChain(); w && w != pageWidget; w = w->nextInFocusChain()) {
        if (pageWidget->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabledTo(pageWidget)
            && w->isVisibleTo(pageWidget)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    // No pages, or the sheet is already shown: -1.
    if (m_pages.empty() || GetSafeHwnd())
        return -1;
    LONG cx = 0, cy = 0;
    // The page area is as large as the largest page in each dimension.
    for (CPropertyPage* page : m_pages) {
        const CDialogTemplate& t = page->GetDialogTemplate();
        cx = std::max(cx, static_cast<LONG>(t.m_size.cx));
        cy = std::max(cy, static_cast<LONG>(t.m_size.cy));
    }
    const CDialogTemplate& first = m_pages.front()->GetDialogTemplate();
    CDialogTemplate t;
    t.m_nID = GetTemplateID();
    t.m_strCaption = m_strCaption;
    // The sheet uses the first page's font, so its dialog units are those of that font.
    t.m_nPointSize = first.m_nPointSize;
    t.m_strFaceName = first.m_strFaceName;
    t.m_dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // With cx 200 and cy 100: pageTop 7+13+4 = 24, width 200+22 = 222, buttonTop 24+100+4+7 = 135,
    // height 135+14+7 = 156.
    LONG pageTop = kMargin + kTabHeight + kPageInset;
    LONG width = cx + 2 * (kMargin + kPageInset);
    LONG buttonTop = pageTop + cy + kPageInset + kMargin;
    LONG height = buttonTop + kButtonHeight + kMargin;
    t.m_size = { width, height };
    auto button = [&](int id, UINT text, LONG right, DWORD style) {
        CDialogTemplate::Item item;
        item.kind = CDialogTemplate::Kind::Button;
        item.nID = id;
        item.strText = LoadResString(text);
        item.rc = { right - kButtonWidth, buttonTop, right, buttonTop + kButtonHeight };
        item.dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
        t.m_items.push_back(item);
    };
    // The buttons sit at the right edge: with width 222, Apply spans 165 to 215, Cancel 111 to 161
    // and OK 57 to 107.
    LONG right = width - kMargin;
    button(IDOK, IDS_SHEET_OK, right - 2 * (kButtonWidth + kButtonGap), BS_DEFPUSHBUTTON);
    button(IDCANCEL, IDS_SHEET_CANCEL, right - (kButtonWidth + kButtonGap), 0);
    // Apply starts disabled; UpdateApplyButton enables it while a page is modified.
    button(ID_APPLY_NOW, IDS_SHEET_APPLY, right, WS_DISABLED);
    SetDialogTemplate(t);
    m_rcPage = { kMargin + kPageInset, pageTop, kMargin + kPageInset + cx, pageTop + cy };
    // No page is active until OnInitDialog activates one.
    m_nActive = -1;
    return CDialog::DoModal();
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Converts the page rectangle from dialog units to pixels once; PlacePage uses it in pixels.
    MapDialogRect(&m_rcPage);
    RECT rcTabs { kMargin, kMargin, GetDialogTemplate().m_size.cx - kMargin, kMargin + kTabHeight };
    MapDialogRect(&rcTabs);
    // The frame the pages sit in, below the tabs and behind the pages.
    RECT rcFrame { kMargin, kMargin + kTabHeight, GetDialogTemplate().m_size.cx - kMargin,
        GetDialogTemplate().m_size.cy - kMargin - kButtonHeight - kMargin };
    // The frame runs from the bottom of the tabs down to one margin above the buttons.
    MapDialogRect(&rcFrame);
    auto* frame = new QFrame(GetSafeWidget());
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(ToQRect(rcFrame));
    frame->lower();
    frame->show();
    m_pTabBar = new QTabBar(GetSafeWidget());
    m_pTabBar->setGeometry(ToQRect(rcTabs));
    m_pTabBar->setExpanding(false);
    m_pTabBar->setDrawBase(false);
    for (CPropertyPage* page : m_pages)
        m_pTabBar->addTab(ToQString(page->GetCaption()));
    m_pTabBar->show();
    // A click on a tab activates its page unless the sheet is changing the tab itself.
    QObject::connect(m_pTabBar, &QTabBar::currentChanged, m_pTabBar, [this](int index) {
        if (!m_bSwitching)
            SetActivePage(index);
    });
    // A start page out of range falls back to the first page.
    int start = m_nStartPage < m_pages.size() ? static_cast<int>(m_nStartPage) : 0;
    if (!SetActivePage(start)) {
        // When the start page refuses, the others are tried in order until one accepts; none may
        // be active in the end.
        for (int i = 0; i < GetPageCount() && m_nActive < 0; ++i)
            if (i != start)
                SetActivePage(i);
    }
    UpdateApplyButton();
    // FALSE because SetActivePage has already placed the focus.
    return FALSE;
}

bool CPropertySheet::ApplyPages()
{
    CPropertyPage* active = GetActivePage();
    // The active page's controls go into its members first; a failure stops OK and Apply.
    if (active && active->GetSafeHwnd() && !active->OnKillActive())
        return false;
    // Works on a copy of the list, so changes to the pages during an OnApply do not disturb the
    // loop.
    for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages)) {
        // Pages that were never shown have no window and are not applied.
        if (!page->GetSafeHwnd())
            continue;
        if (!page->OnApply()) {
            // The page that refused is brought to the front.
            if (page != GetActivePage())
                SetActivePage(page);
            return false;
        }
    }
    return true;
}

void CPropertySheet::OnOK()
{
    if (ApplyPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    if (!ApplyPages())
        return;
    // Modified flags are cleared only after every created page has applied.
    for (CPropertyPage* page : m_pages)
        page->m_bChanged = FALSE;
    UpdateApplyButton();
}

void CPropertySheet::OnCancel()
{
    // Any created page can stop Cancel; OnCancel is called only after every one has agreed.
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd() && !page->OnQueryCancel())
            return;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnDestroy()
{
    // Page windows go before the sheet's; the tab strip is a child of the sheet's widget and goes
    // with it.
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->DestroyWindowNow();
    m_pTabBar = nullptr;
    m_nActive = -1;
    CDialog::OnDestroy();
}

void CPropertySheet::OnPageModified()
{
    UpdateApplyButton();
}

void CPropertySheet::UpdateApplyButton()
{
    // Before the window exists there is no button; OnInitDialog calls this once it does.
    if (!GetSafeHwnd())
        return;
    bool modified = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(modified);
}
