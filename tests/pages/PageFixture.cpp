/*
 * Drives modal dialogs from inside their own loops through one modal hook on CDialog. The hook
 * sorts each opened dialog into the selection dialog, the data-source chooser or a property sheet,
 * counts it, and posts the stored steps so they run once the loop is running. Any dialog still
 * open after its steps is cancelled, so the run that opened it returns. The free helpers find a
 * page's controls and type, click and choose rows through QTest events, so the widgets react as
 * they do to a user. WhenSheet, WhenSelect or WhenChooser must be called before the run that opens
 * the dialog, and TearDown removes the hook.
 */
#include "tests/pages/PageFixture.h"

#include "app/SelectDlg.h"
#include "app/records/OverviewType.h"
#include "platform/ui/DataSourceDlg.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

namespace pagetest {

bool IsOpen(CWnd& sheet)
{
    // The handle is checked first, so the widget is only asked about visibility while the window
    // exists.
    return sheet.GetSafeHwnd() && sheet.GetSafeWidget()->isVisible();
}

void PageTest::TearDown()
{
    // The hook captures this fixture, so it is removed before the base class tears down.
    CDialog::SetModalHook(nullptr);
    OverviewTest::TearDown();
}

void PageTest::WhenSheet(std::vector<Step> steps)
{
    // Each call replaces the earlier sheet steps instead of adding to them, then installs the hook
    // again.
    m_sheetSteps = std::move(steps);
    InstallHook();
}

void PageTest::WhenSelect(std::function<void(CDialog&)> steps)
{
    m_selectSteps = std::move(steps);
    InstallHook();
}

void PageTest::WhenChooser(std::function<void(CDialog&)> steps)
{
    m_chooserSteps = std::move(steps);
    InstallHook();
}

void PageTest::InstallHook()
{
    // The hook itself returns at once. The work is posted with PostCall so that it runs inside the
    // dialog's modal loop.
    CDialog::SetModalHook([this](CDialog& dlg) {
        // The selection dialog is recognised by its template and the chooser by its type; if both
        // matched, it is treated as the selection dialog.
        const bool bSelect = dlg.GetTemplateID() == IDD_SELECT;
        const bool bChooser = dynamic_cast<CDataSourceDlg*>(&dlg) != nullptr;
        if (bSelect || bChooser) {
            ++(bSelect ? m_nSelects : m_nChoosers);
            CDialog* pDlg = &dlg;
            // The steps are copied when the dialog opens, so a later WhenSelect or WhenChooser
            // cannot change a dialog that is already running.
            auto steps = bSelect ? m_selectSteps : m_chooserSteps;
            pDlg->PostCall([pDlg, steps] {
                if (steps)
                    steps(*pDlg);
                if (IsOpen(*pDlg))
                    pDlg->EndDialog(IDCANCEL);
            });
            return;
        }
        // A dialog that is neither of those and not a property sheet is left to run on its own.
        auto* pSheet = dynamic_cast<CPropertySheet*>(&dlg);
        if (!pSheet)
            return;
        ++m_nSheets;
        m_strTitle = pSheet->GetWindowText();
        // Copied for the same reason as above: the posted call keeps the steps the sheet opened
        // with.
        auto steps = m_sheetSteps;
        pSheet->PostCall([this, steps, pSheet] {
            // The top-level window is shown and activated, and the test waits until it is active,
            // so that keys and clicks reach it. A failed wait is recorded but the steps still run.
            QWidget* pTop = pSheet->GetSafeWidget()->window();
            pTop->show();
            QApplication::setActiveWindow(pTop);
            EXPECT_TRUE(QTest::qWaitForWindowActive(pTop));
            // Each step gets the page that is active at its turn. The walk stops once the sheet
            // has closed, so after an OK in the second step a third step never runs.
            for (const Step& step : steps) {
                if (!IsOpen(*pSheet))
                    break;
                CPropertyPage* pPage = pSheet->GetActivePage();
                if (!pPage)
                    break;
                step(*pSheet, *pPage);
            }
            // A sheet still open after the last step is cancelled so that its run returns.
            m_bLeftOpen = IsOpen(*pSheet);
            if (m_bLeftOpen)
                pSheet->EndDialog(IDCANCEL);
        });
    });
}

// Maps a kind to its New command. A kind missing from the table opens no sheet, so the armed steps
// never run.
void PageTest::RunNew(OverviewKind kind)
{
    static const struct {
        OverviewKind kind;
        void (CMerivaneApp::*command)();
    } kNew[] = {
        { OVERVIEW_TAV, &CMerivaneApp::OnNewTav },
        { OVERVIEW_DID, &CMerivaneApp::OnNewDID },
        { OVERVIEW_EXT_LENGTH, &CMerivaneApp::OnNewExtLength },
        { OVERVIEW_INT_NR, &CMerivaneApp::OnNewIntNr },
        { OVERVIEW_MAILBOX, &CMerivaneApp::OnNewMailbox },
        { OVERVIEW_EXTERNAL_DIALLER, &CMerivaneApp::OnNewExternalDialler },
        { OVERVIEW_WEB_BOX, &CMerivaneApp::OnNewWebBox },
        { OVERVIEW_WEB_BOX_VAR_DID, &CMerivaneApp::OnNewWebBoxVarDid },
    };
    for (const auto& n : kNew)
        if (n.kind == kind)
            (m_app.*n.command)();
}

void PageTest::RunProperties(OverviewKind kind, LONG nID)
{
    m_app.OpenRecordProperties(kind, nID, nullptr);
}

QLineEdit* EditOf(CWnd& page, int nID)
{
    // Null when the page has no such control or the control is not a line edit.
    CWnd* pItem = page.GetDlgItem(nID);
    return pItem ? qobject_cast<QLineEdit*>(pItem->GetSafeWidget()) : nullptr;
}

QAbstractButton* ButtonOf(CWnd& wnd, int nID)
{
    CWnd* pItem = wnd.GetDlgItem(nID);
    return pItem ? qobject_cast<QAbstractButton*>(pItem->GetSafeWidget()) : nullptr;
}

CString TextOf(CWnd& page, int nID)
{
    CString text;
    page.GetDlgItemText(nID, text);
    return text;
}

void Retype(CWnd& page, int nID, const QString& text)
{
    CWnd* pItem = page.GetDlgItem(nID);
    // A failed ASSERT here only returns from Retype; the failure is recorded and the calling step
    // goes on.
    ASSERT_NE(pItem, nullptr) << nID;
    QWidget* pWidget = pItem->GetSafeWidget();
    // Focus comes first so the keys reach the control, and select-all makes the typed text replace
    // the old text instead of adding to it.
    pWidget->setFocus();
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        pEdit->selectAll();
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pWidget))
        pText->selectAll();
    // Each key goes where the focus is then (an address control moves it from field to field).
    auto target = [pWidget] { return QApplication::focusWidget() ? QApplication::focusWidget() : pWidget; };
    // Empty text sends a single Delete over the selection, which clears the field. Otherwise each
    // character is sent as its own event to whatever widget has the focus at that moment.
    if (text.isEmpty())
        QTest::keyClick(target(), Qt::Key_Delete);
    // A letter beyond Latin-1 has no key of its own here: its key event carries the text alone.
    for (QChar ch : text)
        if (ch.unicode() <= 0xFF)
            QTest::keyClicks(target(), QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void Click(CWnd& wnd, int nID)
{
    QAbstractButton* pButton = ButtonOf(wnd, nID);
    // A missing button fails and returns without clicking.
    ASSERT_NE(pButton, nullptr) << nID;
    // A real mouse click, so the button's own press and release handling runs.
    QTest::mouseClick(pButton, Qt::LeftButton);
}

int FocusedControl(CWnd& page)
{
    // Walks up the parents of the focused window to the one directly under the page. Focus inside
    // a sub-field of a compound control therefore reports that control's ID, and focus outside the
    // page, or none, gives 0.
    for (CWnd* pWnd = CWnd::GetFocus(); pWnd; pWnd = pWnd->GetParent())
        if (pWnd->GetParent() == &page)
            return pWnd->GetDlgCtrlID();
    return 0;
}

void ChooseRow(CDialog& dlg, const CString& text, int nListID)
{
    // The cast assumes that control nID is a list control.
    auto* pList = static_cast<CListCtrl*>(dlg.GetDlgItem(nListID));
    ASSERT_NE(pList, nullptr);
    // Only the first row whose first column matches is clicked.
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        if (pList->GetItemText(i, 0) != text)
            continue;
        RECT rc {};
        pList->GetItemRect(i, &rc, LVIR_LABEL);
        // Client coordinates start above a header; the viewport below it.
        POINT pt { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
        // The centre is taken in client coordinates and sent through screen coordinates into the
        // viewport's own coordinates, which shifts it past the header. For example, a label
        // rectangle of 10–50 by 20–36 gives the point (30, 28) before mapping.
        pList->ClientToScreen(&pt);
        QWidget* pViewport = static_cast<QAbstractScrollArea*>(pList->GetSafeWidget())->viewport();
        QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, pViewport->mapFromGlobal(QPoint(pt.x, pt.y)));
        Click(dlg, IDOK);
        return;
    }
    // No matching row records a failure. The dialog stays open and the hook cancels it.
    ADD_FAILURE() << "no row " << text;
}

std::vector<CString> Texts(const testsupport::RecordingMessageSink& sink)
{
    std::vector<CString> texts;
    // Copies the message texts in the order the boxes were shown.
    for (const auto& m : sink.Messages())
        texts.push_back(m.text);
    return texts;
}

} // namespace pagetest
