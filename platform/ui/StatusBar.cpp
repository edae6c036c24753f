/*
 * Implements CStatusBar over a QStatusBar in a frame window. SetIndicators rebuilds one QLabel per
 * id, with m_labels running parallel to m_panes by index. ID_SEPARATOR panes stretch to hold
 * message text; the other panes are fixed-width indicators. Each pane's text and enabled state
 * live in m_panes, and ShowPane copies them to its label. OnUpdateCmdUI refreshes the indicators
 * through CCmdUI, and a disabled indicator shows blank.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WndImpl.h"
#include "res/StringTable.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() = default;

QWidget* CStatusBar::CreateWidget(QWidget* parentWidget)
{
    auto* bar = new QStatusBar(parentWidget);
    bar->setSizeGripEnabled(true);
    return bar;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!dynamic_cast<CFrameWnd*>(pParentWnd))
        return FALSE;
    // The bar keeps only the low-word bits and CBRS_GRIPPER; only WS_CHILD, WS_VISIBLE and
    // WS_DISABLED reach the window.
    m_dwBarStyle = dwStyle & (0xFFFF | CBRS_GRIPPER);
    if (!CreateWindowOfKind(u"", dwStyle & (WS_CHILD | WS_VISIBLE | WS_DISABLED), nullptr, pParentWnd, nID))
        return FALSE;
    // The bar becomes the frame's status bar only when the frame's widget is a QMainWindow;
    // otherwise it stays a plain child.
    if (auto* frame = dynamic_cast<QMainWindow*>(pParentWnd->GetSafeWidget()))
        frame->setStatusBar(static_cast<QStatusBar*>(GetSafeWidget()));
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = static_cast<QStatusBar*>(GetSafeWidget());
    // A null array is accepted only with a zero count, which leaves the bar with no panes.
    if (!bar || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    // Old labels are removed and deleted first, so a second call replaces the panes instead of
    // adding to them.
    for (QLabel* label : m_labels) {
        bar->removeWidget(label);
        delete label;
    }
    m_labels.clear();
    m_panes.clear();
    BOOL bOK = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.nID = lpIDArray[i];
        auto* label = new QLabel(bar);
        label->setTextFormat(Qt::PlainText);
        if (pane.nID == ID_SEPARATOR) {
            pane.strText = LoadResString(AFX_IDS_IDLEMESSAGE);
            bar->addWidget(label, 1);
        } else {
            pane.strText = LoadResString(pane.nID);
            // An indicator whose string is missing still gets its pane, but the whole call then
            // returns FALSE.
            if (pane.strText.IsEmpty())
                bOK = FALSE;
            // Blank until the first idle update says it is on.
            pane.bEnabled = false;
            // An indicator is as wide as its text, so that switching it on moves nothing.
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            QFontMetrics metrics(label->font());
            // A text 40 pixels wide with an average character width of 6 gives a minimum width of
            // 52.
            label->setMinimumWidth(metrics.horizontalAdvance(ToQString(pane.strText)) + 2 * metrics.averageCharWidth());
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(pane);
        m_labels.push_back(label);
        // Shown at once; an indicator appears blank because it starts disabled.
        ShowPane(i);
    }
    return bOK;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // An index out of range answers 0 rather than failing.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    // Null text is stored as an empty string.
    m_panes[static_cast<size_t>(nIndex)].strText = lpszNewText ? lpszNewText : u"";
    ShowPane(nIndex);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // A disabled pane reads as empty, matching its label, while its text is kept for when the pane
    // is enabled again.
    return pane.bEnabled ? pane.strText : CString();
}

void CStatusBar::ShowPane(int nIndex)
{
    QLabel* label = m_labels[static_cast<size_t>(nIndex)];
    const QString text = ToQString(GetPaneText(nIndex));
    // Setting the text only when it differs means idle updates that change nothing leave the label
    // untouched.
    if (label->text() != text)
        label->setText(text);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        // Separator panes are skipped, so their text stays whatever SetPaneText or SetIndicators
        // put there.
        if (pane.nID == ID_SEPARATOR)
            continue;
        CCmdUI state(pane.nID);
        state.DoUpdate(pTarget, bDisableIfNoHndler != FALSE);
        pane.bEnabled = state.m_bEnabled;
        // The text changes only when the update handler set one; otherwise the loaded or last text
        // stays.
        if (state.m_bTextSet)
            pane.strText = state.m_strText;
        ShowPane(i);
    }
}
