/*
 * Runs CDialog's modal cycle with a subclass of the fixture template, whose edit 1001 and label
 * 1002 exchange text with members. WhenModal installs the static modal hook, which CDialog calls
 * once the modal loop runs; the action is posted, so it runs inside that loop with the window
 * shown. The fixture's TearDown clears the hook so no test's action reaches a later dialog. The
 * tests cover the OK, Cancel and Escape results, failed validation, timers, EndDialog during init,
 * layout in dialog units, a template chosen by id, and a modal dialog opened from another.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageLoop.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The fixture's name dialog: the edit and the status line exchange with members.
class CNameDlg : public CDialog {
public:
    CNameDlg()
        : CDialog(testui::FixtureDialog(300))
    {
        // Control 1003 is hidden and disabled in the template, so this counter staying 0 shows
        // that clicks on it do not get through.
        MapCommand(1003, [this] { m_nHiddenClicks++; });
    }

    CString m_strName = u"preset";
    CString m_strStatus = u"Ready";
    bool m_bRefuse = false;
    bool m_bEndInInit = false;
    int m_nTicksToEnd = 0;
    int m_nTicks = 0;
    int m_nHiddenClicks = 0;
    int m_nCancels = 0;

protected:
    // On init this copies the members into the controls; on OK, with m_bSaveAndValidate set, it
    // copies them back, and Fail stops the dialog from closing.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_strName);
        DDX_Text(pDX, 1002, m_strStatus);
        if (pDX->m_bSaveAndValidate && m_bRefuse)
            pDX->Fail();
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Timer 101 is set, every 5 ms, only when a tick count was asked for.
        if (m_nTicksToEnd)
            SetTimer(101, 5);
        // Ending here makes DoModal return 77 without entering the loop, so the modal hook never
        // runs.
        if (m_bEndInInit)
            EndDialog(77);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        // Other timers' ticks are ignored; with m_nTicksToEnd 3 the third tick stops the timer and
        // writes "done", and UpdateData(FALSE) shows it before the dialog ends.
        if (id != 101 || ++m_nTicks < m_nTicksToEnd)
            return;
        KillTimer(101);
        m_strStatus = u"done";
        UpdateData(FALSE);
        EndDialog(IDOK);
    }
    void OnCancel() override
    {
        // Counting lets the tests check that both the Cancel button and Escape reach OnCancel
        // exactly once.
        m_nCancels++;
        CDialog::OnCancel();
    }
};

// Runs action on the dialog once its modal loop runs.
void WhenModal(std::function<void(CDialog&)> action)
{
    CDialog::SetModalHook([action](CDialog& dlg) {
        CDialog* p = &dlg;
        // Posting rather than calling at once makes the action run only after DoModal's loop is
        // dispatching the clicks and keys it sends.
        dlg.PostCall([action, p] { action(*p); });
    });
}

QPushButton* ButtonOf(CDialog& dlg, int id)
{
    // The cast assumes the control is a push button; callers pass only button ids.
    return static_cast<QPushButton*>(dlg.GetDlgItem(id)->GetSafeWidget());
}

class DialogTest : public ::testing::Test {
protected:
    void TearDown() override { CDialog::SetModalHook(nullptr); }
};

} // namespace

TEST_F(DialogTest, TypedTextComesBackOnOkClicked)
{
    CNameDlg dlg;
    CString shownName, shownStatus;
    WhenModal([&](CDialog& d) {
        auto* edit = static_cast<QLineEdit*>(d.GetDlgItem(1001)->GetSafeWidget());
        shownName = testui::Str(edit->text());
        shownStatus = testui::Str(static_cast<QLabel*>(d.GetDlgItem(1002)->GetSafeWidget())->text());
        // Selecting all first makes the typed text replace "preset" instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, "Anna");
        QTest::mouseClick(ButtonOf(d, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownName, CString(u"preset"));
    EXPECT_EQ(shownStatus, CString(u"Ready"));
    EXPECT_EQ(dlg.m_strName, CString(u"Anna"));
    // The window is gone once DoModal returns.
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    // The controls went with the window, but the member keeps the saved text.
    EXPECT_EQ(dlg.GetDlgItem(1001), nullptr);
}

TEST_F(DialogTest, CancelAndEscapeLeaveTheMembers)
{
    // The same check runs once with the Cancel button and once with Escape; the typed "x" must not
    // reach m_strName, since no saving exchange runs.
    for (bool escape : { false, true }) {
        CNameDlg dlg;
        WhenModal([&](CDialog& d) {
            QLineEdit* edit = static_cast<QLineEdit*>(d.GetDlgItem(1001)->GetSafeWidget());
            QTest::keyClicks(edit, "x");
            if (escape)
                QTest::keyClick(d.GetSafeWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(ButtonOf(d, IDCANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << escape;
        EXPECT_EQ(dlg.m_nCancels, 1);
        EXPECT_EQ(dlg.m_strName, CString(u"preset"));
    }
}

TEST_F(DialogTest, FailedExchangeKeepsTheDialogOpen)
{
    CNameDlg dlg;
    dlg.m_bRefuse = true;
    bool stillOpen = false;
    WhenModal([&](CDialog& d) {
        // The first click fails validation through m_bRefuse and leaves the dialog visible;
        // clearing the flag lets the second click end it with IDOK.
        QTest::mouseClick(ButtonOf(d, IDOK), Qt::LeftButton);
        stillOpen = d.GetSafeWidget()->isVisible();
        static_cast<CNameDlg&>(d).m_bRefuse = false;
        QTest::mouseClick(ButtonOf(d, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
}

TEST_F(DialogTest, TimerRunsInsideTheModalLoop)
{
    CNameDlg dlg;
    // With no hook, only the timer ends this dialog, after three ticks of 5 ms.
    dlg.m_nTicksToEnd = 3;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nTicks, 3);
    EXPECT_EQ(dlg.m_strStatus, CString(u"done"));
}

TEST_F(DialogTest, EndDialogDuringInitSkipsTheLoop)
{
    CNameDlg dlg;
    dlg.m_bEndInInit = true;
    bool hookRan = false;
    CDialog::SetModalHook([&](CDialog&) { hookRan = true; });
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_FALSE(hookRan);
}

TEST_F(DialogTest, ControlsFollowTheTemplate)
{
    CNameDlg dlg;
    bool checked = false;
    WhenModal([&](CDialog& d) {
        QWidget* w = d.GetSafeWidget();
        EXPECT_EQ(testui::Str(w->windowTitle()), CString(u"Name \"test\""));
        QFontMetrics fm(w->font());
        // The advance of the 52 letters divided by 26 is twice the average width, and adding 1
        // before halving rounds it: an advance of 364 gives 364 / 26 = 14 and then (14 + 1) / 2 =
        // 7.
        int baseX
            = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1)
            / 2;
        int baseY = fm.height();
        ASSERT_GT(baseX, 0);
        RECT rc { 0, 0, 160, 60 };
        d.MapDialogRect(&rc);
        // Dialog units map as x times baseX over 4 and y times baseY over 8, rounded: with baseX
        // 7, 160 gives (1120 + 2) / 4 = 280; with baseY 16, 60 gives (960 + 4) / 8 = 120.
        EXPECT_EQ(rc.right, (160 * baseX + 2) / 4);
        EXPECT_EQ(rc.bottom, (60 * baseY + 4) / 8);
        RECT client;
        d.GetClientRect(&client);
        EXPECT_EQ(client, rc);
        // The OK button at 49, 40 (50 x 14).
        RECT ok;
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        // The window rectangle is in screen coordinates, so it is brought into client coordinates
        // to compare it with the mapped template rectangle.
        d.ScreenToClient(&ok);
        RECT expected { 49, 40, 99, 54 };
        d.MapDialogRect(&expected);
        EXPECT_EQ(ok, expected);
        EXPECT_TRUE(ButtonOf(d, IDOK)->isDefault());
        EXPECT_FALSE(ButtonOf(d, IDCANCEL)->isDefault());
        // Not visible, disabled: clicking it does nothing.
        CWnd* hidden = d.GetDlgItem(1003);
        EXPECT_FALSE(hidden->IsWindowVisible());
        EXPECT_FALSE(hidden->IsWindowEnabled());
        // Command 1003 must not run; m_nHiddenClicks is checked after DoModal returns.
        QTest::mouseClick(hidden->GetSafeWidget(), Qt::LeftButton);
        auto* label = static_cast<QLabel*>(d.GetDlgItem(1002)->GetSafeWidget());
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
        checked = true;
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dlg.m_nHiddenClicks, 0);
}

TEST_F(DialogTest, EmbeddedConnectionTemplateRuns)
{
    CDialog dlg(157);
    EXPECT_EQ(dlg.GetTemplateID(), 157u);
    CString status, cancel;
    bool stillOpenAfterEnter = false;
    WhenModal([&](CDialog& d) {
        d.GetDlgItemText(1014, status);
        d.GetDlgItemText(IDCANCEL, cancel);
        EXPECT_TRUE(d.GetDlgItem(32830) != nullptr);
        // Without an OK button Enter does not end the dialog as if it had succeeded.
        QTest::keyClick(d.GetSafeWidget(), Qt::Key_Return);
        stillOpenAfterEnter = d.GetSafeWidget()->isVisible();
        QTest::mouseClick(ButtonOf(d, IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(status, CString(u"Connecting to Quorvex"));
    EXPECT_TRUE(stillOpenAfterEnter);
    EXPECT_EQ(cancel, CString(u"&Cancel"));
}

TEST_F(DialogTest, MissingTemplateFails)
{
    // No template has this id, so DoModal fails with -1 and shows nothing.
    CDialog dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, SecondDialogFromTheFirstsButton)
{
    // A button that runs another modal dialog, which ends by a posted click of its own.
    class COuter : public CNameDlg {
    public:
        COuter()
        {
            // Command 1003 opens a nested modal dialog. The button is hidden and disabled, so the
            // test sends the command as a message.
            MapCommand(1003, [this] { RunInner(); });
        }
        INT_PTR m_nInner = 0;
        void RunInner()
        {
            CNameDlg inner;
            // This hook replaces the outer one and clears itself first, so only the inner dialog
            // gets it; its posted click ends the inner loop with IDOK.
            CDialog::SetModalHook([](CDialog& d) {
                CDialog::SetModalHook(nullptr);
                d.PostCall([&d] { QTest::mouseClick(ButtonOf(d, IDOK), Qt::LeftButton); });
            });
            m_nInner = inner.DoModal();
        }
    } outer;
    WhenModal([](CDialog& d) {
        // SendMessage runs RunInner before it returns, so the inner modal loop nests inside this
        // posted action, and EndDialog runs only after the inner dialog has ended.
        d.SendMessage(WM_COMMAND, 1003);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(outer.m_nInner, IDOK);
}
