// Keys reach PreTranslateMessage before the widget: a dialog that takes Enter there keeps its
// default button from being pressed; the accelerator tables match their modifiers exactly.
#include "platform/ui/AccelTable.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/KeyTranslation.h"
#include "platform/ui/MessageLoop.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <QTest>

#include <map>

namespace {

// Builds a template with an edit of id 10 and a default push button of id 1. at(0) throws if the
// text parsed to no dialog.
CDialogTemplate EditAndOk()
{
    std::vector<CDialogTemplate> all;
    CString error;
    EXPECT_TRUE(CDialogTemplate::ParseAll("dialog 1 100 40 \"Keys\"\n style WS_POPUP WS_CAPTION\n"
                                          " edit 10 \"\" 5 5 60 12 WS_CHILD WS_VISIBLE WS_TABSTOP\n"
                                          " button 1 \"OK\" 70 5 25 12 WS_CHILD WS_VISIBLE BS_DEFPUSHBUTTON\nend\n",
        all, error))
        << error.ToUtf8();
    return all.at(0);
}

// Takes Enter itself when told to, as a grid editing in place does.
class CKeyDialog : public CDialog {
public:
    CKeyDialog()
        : CDialog(EditAndOk())
    {
    }
    // Records every message it is offered. Returning TRUE for Enter ends its handling there, so
    // the default button is never pressed.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_seen.push_back(pMsg->message);
        if (m_bTakeEnter && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
            ++m_nTaken;
            return TRUE;
        }
        return FALSE;
    }
    bool m_bTakeEnter = false;
    int m_nTaken = 0;
    std::vector<UINT> m_seen;
};

TEST(KeyHookTest, TheDialogSeesEnterBeforeItsDefaultButton)
{
    // Runs once with Enter taken by the dialog and once with it left to the default button.
    for (bool take : { true, false }) {
        CKeyDialog dlg;
        dlg.m_bTakeEnter = take;
        // The hook receives the dialog as it goes modal. PostCall defers the key clicks until the
        // modal loop runs them.
        CDialog::SetModalHook([&](CDialog& d) {
            d.PostCall([&d] {
                QWidget* edit = d.GetDlgItem(10)->GetSafeWidget();
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_Return);
                // Still open when Enter was taken: Escape ends it.
                if (d.GetSafeWidget()->isVisible())
                    QTest::keyClick(edit, Qt::Key_Escape);
            });
        });
        const INT_PTR result = dlg.DoModal();
        // The hook is set through the class, not an instance, so it is cleared here before another
        // dialog can pick it up.
        CDialog::SetModalHook(nullptr);
        // When Enter is taken, only the Escape ends the dialog, giving IDCANCEL. When it is not
        // taken, the default button gives IDOK.
        EXPECT_EQ(result, take ? IDCANCEL : IDOK) << take;
        EXPECT_EQ(dlg.m_nTaken, take ? 1 : 0);
        ASSERT_GE(dlg.m_seen.size(), 2u);
        // The first message seen is the Enter key-down, and at least one more follows.
        EXPECT_EQ(dlg.m_seen[0], WM_KEYDOWN);
    }
}

TEST(KeyMessageTest, ToolkitKeysBecomeKeyMessages)
{
    const struct {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        UINT message;
        UINT vk;
        // Examples: Ctrl+N gives a plain WM_KEYDOWN, while Alt with Backspace or Return gives
        // WM_SYSKEYDOWN with bit 29. F10 alone is a system key without bit 29. Shift+! reports the
        // unshifted '1', keypad 5 gives VK_NUMPAD5, and Backtab gives VK_TAB.
        uint32_t flags; // bits 29 (Alt), 30 (was down), 31 (released)
    } cases[] = {
        { QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, false, WM_KEYDOWN, 'N', 0 },
        { QEvent::KeyPress, Qt::Key_Backspace, Qt::AltModifier, false, WM_SYSKEYDOWN, VK_BACK, 1u << 29 },
        { QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, false, WM_SYSKEYDOWN, VK_RETURN, 1u << 29 },
        { QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, false, WM_SYSKEYDOWN, VK_F10, 0 },
        { QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, false, WM_KEYDOWN, '1', 0 },
        { QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, false, WM_KEYDOWN, VK_NUMPAD0 + 5, 0 },
        { QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, true, WM_KEYDOWN, VK_DELETE, 1u << 30 },
        { QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, false, WM_KEYDOWN, VK_TAB, 0 },
        { QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, false, WM_KEYUP, 'Z', 3u << 30 },
    };
    for (const auto& c : cases) {
        QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.autoRepeat);
        MSG msg;
        ASSERT_TRUE(MakeKeyMessage(event, nullptr, msg)) << c.key;
        EXPECT_EQ(msg.message, c.message) << c.key;
        EXPECT_EQ(msg.wParam, c.vk) << c.key;
        // The mask keeps bits 29 to 31 and the low 16-bit repeat count, which must be 1. For the
        // Ctrl+Z release that makes 0xC0000001.
        EXPECT_EQ(static_cast<uint32_t>(msg.lParam) & 0xE000FFFFu, c.flags | 1u) << c.key;
    }
    QKeyEvent unknown(QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier);
    MSG msg;
    // A key with no virtual-key code is refused.
    EXPECT_FALSE(MakeKeyMessage(unknown, nullptr, msg));
}

TEST(AcceleratorTest, TablesFromTheResourcesAndTheirFaults)
{
    // Table 128 holds 8 entries, kept in the order the resource lists them.
    const std::vector<ACCEL>& main = GetAcceleratorEntries(LoadAccelerators(128));
    ASSERT_EQ(main.size(), 8u);
    EXPECT_EQ(main[0].key, 'N');
    EXPECT_EQ(main[0].cmd, 57600);
    EXPECT_EQ(main[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(main[1].key, 'Z');
    EXPECT_EQ(main[2].key, VK_BACK);
    EXPECT_EQ(main[2].fVirt, FVIRTKEY | FALT);
    EXPECT_EQ(main[5].key, VK_F1);
    EXPECT_EQ(main[5].fVirt, FVIRTKEY | FSHIFT);
    // An id with no table gives a null handle.
    EXPECT_EQ(LoadAccelerators(333), nullptr) << "the external diallers have no table";
    EXPECT_EQ(GetAcceleratorEntries(LoadAccelerators(142)).size(), 5u);

    const struct {
        const char* text;
        const char* error;
    } faults[] = {
        { "accelerators 1\n \"NN\" 5\nend\n", "unknown key" },
        { "accelerators 1\n VK_F13 5\nend\n", "unknown key" },
        { "accelerators 1\n \"N\" 0\nend\n", "command id expected" },
        { "accelerators 1\n \"N\" 5 META\nend\n", "unknown modifier" },
        { "accelerators 1\n \"N\" 5\n", "'end' missing" },
        { "table 1\nend\n", "'accelerators <id>' expected" },
    };
    for (const auto& f : faults) {
        std::map<UINT, std::vector<ACCEL>> out;
        CString error;
        // Each faulty text must fail, and the error must contain the phrase that names its fault.
        EXPECT_FALSE(ParseAcceleratorTables(f.text, out, error)) << f.text;
        EXPECT_NE(error.Find(CString::FromUtf8(f.error)), -1) << error.ToUtf8();
    }
}

} // namespace
