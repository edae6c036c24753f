// The grid's text editor driven by keys and the context menu: what it reports at its end, that
// it ends once, that Enter and Escape never reach the dialog, and how far it grows.
#include "controls/InPlaceEdit.h"
#include "tests/controls/EditorTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>

using testcontrols::EditorHost;

namespace {

// Opens an editor for cell (1, 2) with "old" over the list, as the grid does.
QPointer<QWidget> OpenEditor(EditorHost& host, CInPlaceEdit*& editor, RECT rc = RECT { 10, 20, 90, 38 })
{
    // The editor is made on the heap over cell (1, 2) and parented to the host's list; the tests
    // never delete it themselves.
    editor = new CInPlaceEdit(1, 2, u"old");
    EXPECT_TRUE(editor->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, &host.list, IDC_INPLACE_EDIT));
    // A QPointer turns null when its widget is deleted, which is how the tests see that ending the
    // edit destroyed the editor.
    return QPointer<QWidget>(editor->GetSafeWidget());
}

} // namespace

// When it opens, the editor holds the focus, its whole text is selected and its modified flag is
// clear.
TEST(InPlaceEditTest, StartsWithTheTextSelectedAndTheFocus)
{
    EditorHost host;
    CInPlaceEdit* editor = nullptr;
    QPointer<QWidget> widget = OpenEditor(host, editor);
    auto* line = qobject_cast<QLineEdit*>(widget.data());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("old"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("old"));
    EXPECT_EQ(CWnd::GetFocus(), editor);
    EXPECT_FALSE(editor->IsModified());
    // Taking the focus away ends the edit, and after the wait the widget is gone.
    host.list.SetFocus();
    QTest::qWait(0);
    EXPECT_TRUE(widget.isNull());
}

// Each case drives keys or the context menu on a fresh editor and checks its single report: no
// text when nothing changed or after Escape, otherwise the final text.
TEST(InPlaceEditTest, WhatEachWayOfEndingReports)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        // std::nullopt stands for a report that carries no text.
        std::optional<std::u16string> reported;
    };
    const Case cases[] = {
        { "Enter before any change", [](QWidget*) { testsupport::PressKey(Qt::Key_Return); }, std::nullopt },
        { "typing then Enter",
            [](QWidget*) {
                // All of "old" starts out selected, so the typing replaces it instead of appending
                // to it.
                testsupport::TypeText(QStringLiteral("0900*"));
                testsupport::PressKey(Qt::Key_Return);
            },
            u"0900*" },
        { "typing then Escape",
            [](QWidget*) {
                testsupport::TypeText(QStringLiteral("12"));
                testsupport::PressKey(Qt::Key_Escape);
            },
            std::nullopt },
        { "Backspace then a click elsewhere",
            [](QWidget*) {
                // End clears the selection, so Backspace removes only the last letter and "old"
                // becomes "ol"; Tab then takes the focus away.
                testsupport::PressKey(Qt::Key_End);
                testsupport::PressKey(Qt::Key_Backspace);
                testsupport::PressKey(Qt::Key_Tab);
            },
            u"ol" },
        { "Delete then Enter",
            [](QWidget*) {
                // Home and then Delete remove the first letter, leaving "ld".
                testsupport::PressKey(Qt::Key_Home);
                testsupport::PressKey(Qt::Key_Delete);
                testsupport::PressKey(Qt::Key_Return);
            },
            u"ld" },
        { "Shift+Delete cuts",
            [](QWidget*) {
                // With all of "old" selected, Shift+Delete cuts it, which leaves an empty but
                // changed text that is reported as "".
                testsupport::PressKey(Qt::Key_Delete, Qt::ShiftModifier);
                testsupport::PressKey(Qt::Key_Return);
            },
            u"" },
        { "paste from the context menu then Enter",
            [](QWidget* w) {
                // The pasted clipboard text replaces the selected "old".
                QGuiApplication::clipboard()->setText(QStringLiteral("0044"));
                testcontrols::PickContextMenuEntry(w, "&Paste");
                // Return is pressed only if some widget still has the focus once the menu has
                // closed.
                if (QApplication::focusWidget())
                    testsupport::PressKey(Qt::Key_Return);
            },
            u"0044" },
        { "undo from the context menu then Enter",
            [](QWidget* w) {
                testsupport::TypeText(QStringLiteral("x"));
                // Undo takes back the typed "x", so the text is "old" again, yet the expected
                // report carries that text rather than none.
                testcontrols::PickContextMenuEntry(w, "&Undo");
                if (QApplication::focusWidget())
                    testsupport::PressKey(Qt::Key_Return);
            },
            u"old" },
    };
    for (const Case& c : cases) {
        EditorHost host;
        CInPlaceEdit* editor = nullptr;
        QPointer<QWidget> widget = OpenEditor(host, editor);
        c.act(widget.data());
        QTest::qWait(0);
        // Exactly one report in every case, whatever the way of ending.
        ASSERT_EQ(host.parent.m_ends.size(), 1u) << c.name;
        const auto& end = host.parent.m_ends[0];
        EXPECT_EQ(end.text, c.reported) << c.name;
        // Besides the text, the report must carry wParam 100, the list's window, the editor's id
        // and the cell given to the constructor.
        EXPECT_EQ(end.wParam, 100u) << c.name;
        EXPECT_EQ(end.hwndFrom, host.list.GetSafeHwnd()) << c.name;
        EXPECT_EQ(end.idFrom, IDC_INPLACE_EDIT) << c.name;
        EXPECT_EQ(end.item, 1) << c.name;
        EXPECT_EQ(end.subItem, 2) << c.name;
        EXPECT_TRUE(widget.isNull()) << c.name;
    }
}

// An ancestor that swallows Enter and Escape in PreTranslateMessage must never receive either key.
TEST(InPlaceEditTest, EnterAndEscapeNeverReachTheDialogAndTheEditEndsOnce)
{
    EditorHost host;
    // A window above the list that would take Enter and Escape as its own.
    int taken = 0;
    // Returning TRUE marks the message as handled; each swallowed key-down is counted through
    // pTaken.
    struct CKeyEater : testcontrols::CEndEditParent {
        int* pTaken = nullptr;
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
                ++*pTaken;
                return TRUE;
            }
            return FALSE;
        }
    };
    CKeyEater eater;
    eater.pTaken = &taken;
    ASSERT_TRUE(eater.Create(u"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 300, 200 }, &host.parent, 5));
    CListCtrl list;
    // The list is a child of the eater, so the eater stands between the editor and the host.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 300, 200 }, &eater, 100));
    auto* editor = new CInPlaceEdit(0, 0, u"a");
    ASSERT_TRUE(editor->Create(WS_CHILD | WS_VISIBLE, RECT { 0, 20, 80, 38 }, &list, IDC_INPLACE_EDIT));
    // "a" starts out selected, so typing "b" replaces it.
    testsupport::TypeText(QStringLiteral("b"));
    testsupport::PressKey(Qt::Key_Return);
    // The editor handles Enter before the eater can see it, ends the edit and gives the focus back
    // to the list.
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(CWnd::GetFocus(), &list);
    ASSERT_EQ(eater.m_ends.size(), 1u);
    EXPECT_EQ(eater.m_ends[0].text, std::u16string(u"b"));
    // A second focus change after the end reports nothing more.
    host.parent.SetFocus();
    list.SetFocus();
    QTest::qWait(0);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(eater.m_ends.size(), 1u);
}

// Typing widens the editor to the right, with its left edge fixed, until its right edge reaches
// the list's client edge.
TEST(InPlaceEditTest, GrowsWithItsTextUpToTheListsRightEdge)
{
    EditorHost host;
    CInPlaceEdit* editor = nullptr;
    // The editor starts 40 pixels wide at x 200.
    QPointer<QWidget> widget = OpenEditor(host, editor, RECT { 200, 20, 240, 38 });
    RECT before;
    editor->GetWindowRect(&before);
    testsupport::TypeText(QStringLiteral("wide wide wide"));
    RECT grown;
    editor->GetWindowRect(&grown);
    EXPECT_GT(grown.right - grown.left, before.right - before.left);
    EXPECT_EQ(grown.left, before.left);
    // Sixty more wide letters would run past the list's edge, so the width stops growing there.
    testsupport::TypeText(QString(60, QLatin1Char('m')));
    RECT full;
    editor->GetWindowRect(&full);
    // The rectangle is converted from screen coordinates to the list's client coordinates so it
    // can be compared with GetClientRect.
    host.list.ScreenToClient(&full);
    RECT client;
    host.list.GetClientRect(&client);
    EXPECT_EQ(full.right, client.right);
    EXPECT_EQ(full.left, 200);
    host.list.SetFocus();
}
