// The count dialog of a location paste, driven as a user does: the count typed, Enter or Escape.
#include "app/NumPasteDlg.h"
#include "platform/ui/Dialog.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace appui {
namespace {

    struct Outcome {
        // The -1 start shows whether DoModal ever set the result.
        INT_PTR nResult = -1;
        LONG nCount = 0;
        bool bStayedOpen = false;
        std::vector<CString> messages;
    };

    // Runs the dialog, types text over the count and presses key; when the dialog is still open
    // after that, notes it and presses Escape.
    Outcome RunCountDialog(const QString& text, Qt::Key key)
    {
        Outcome outcome;
        testsupport::RecordingMessageSink messages;
        CNumPasteDlg dlg;
        // The hook runs when the dialog is shown; the posted call then runs inside the dialog's
        // own loop, where keys reach it.
        CDialog::SetModalHook([&](CDialog& shown) {
            shown.PostCall([&] {
                shown.GetDlgItem(IDC_NUM_PASTE_COUNT)->SetFocus();
                // Ctrl+A selects the start value, so the typed text replaces it instead of being
                // added to it.
                testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
                testsupport::TypeText(text);
                testsupport::PressKey(key);
                // A dialog still visible after the key means the entry was refused. The posted
                // Escape then closes it, which is why refused cases end with IDCANCEL.
                if (shown.GetSafeHwnd() && shown.IsWindowVisible()) {
                    outcome.bStayedOpen = true;
                    shown.PostCall([] { testsupport::PressKey(Qt::Key_Escape); });
                }
            });
        });
        outcome.nResult = dlg.DoModal();
        CDialog::SetModalHook(nullptr);
        // Read after DoModal returns, so it shows what the dialog left in the member.
        outcome.nCount = dlg.m_nCount;
        // The sink lives only for this run, so each case sees only its own messages.
        for (const auto& message : messages.Messages())
            outcome.messages.push_back(message.text);
        return outcome;
    }

    TEST(NumPasteDlgTest, TheCountIsTakenFromOneToAMillion)
    {
        const CString range(u"Please enter an integer between 1 and 1000000.");
        const CString integer(u"Please enter an integer.");
        struct Case {
            const char* text;
            Qt::Key key;
            INT_PTR nResult;
            LONG nCount;
            bool bStayedOpen;
            std::vector<CString> messages;
        };
        // For "0", the range message shows, the dialog stays open, Escape gives IDCANCEL and
        // m_nCount holds 0. For "12a", the integer message shows and m_nCount keeps its start
        // value 1. "99999999999" also gets the integer message, not the range one.
        const Case cases[] = {
            { "3", Qt::Key_Return, IDOK, 3, false, {} },
            { "1", Qt::Key_Return, IDOK, 1, false, {} },
            { "1000000", Qt::Key_Return, IDOK, 1000000, false, {} },
            { "0", Qt::Key_Return, IDCANCEL, 0, true, { range } },
            { "1000001", Qt::Key_Return, IDCANCEL, 1000001, true, { range } },
            { "-5", Qt::Key_Return, IDCANCEL, -5, true, { range } },
            { "12a", Qt::Key_Return, IDCANCEL, 1, true, { integer } },
            { "99999999999", Qt::Key_Return, IDCANCEL, 1, true, { integer } },
            // Cancel keeps the start value.
            { "7", Qt::Key_Escape, IDCANCEL, 1, false, {} },
        };
        for (const Case& c : cases) {
            // Labels each failure with the text that was typed.
            SCOPED_TRACE(c.text);
            const Outcome outcome = RunCountDialog(QString::fromUtf8(c.text), c.key);
            EXPECT_EQ(outcome.nResult, c.nResult);
            EXPECT_EQ(outcome.bStayedOpen, c.bStayedOpen);
            EXPECT_EQ(outcome.messages, c.messages);
            // A refused number stays in the member, a text that is no number leaves it as it was.
            EXPECT_EQ(outcome.nCount, c.nCount);
        }
    }

    TEST(NumPasteDlgTest, ShowsItsQuestionAndStartsAtOne)
    {
        CNumPasteDlg dlg;
        CString caption, count;
        QString label;
        CDialog::SetModalHook([&](CDialog& shown) {
            shown.PostCall([&] {
                shown.GetWindowText(caption);
                shown.GetDlgItemText(IDC_NUM_PASTE_COUNT, count);
                for (QLabel* pLabel : shown.GetSafeWidget()->findChildren<QLabel*>())
                    label += pLabel->text();
                // The dialog is ended only after its caption, field and labels are read.
                shown.EndDialog(IDCANCEL);
            });
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        CDialog::SetModalHook(nullptr);
        EXPECT_EQ(caption, CString(u"Number of Pastes?"));
        EXPECT_EQ(count, CString(u"1"));
        EXPECT_EQ(label, QString("Please enter the number of times you which to paste? "));
    }

} // namespace
} // namespace appui
