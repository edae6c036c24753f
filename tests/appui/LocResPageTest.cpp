// The location restriction page in its sheet on a real database, driven as a user drives it:
// double-clicks into the grid, typing, Enter and Escape, Delete, the check boxes and Apply.
#include "app/LocResPage.h"
#include "app/MerivaneApp.h"
#include "app/records/RecordPages.h"
#include "platform/db/Database.h"
#include "platform/db/DBStatement.h"
#include "platform/db/DBValue.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "store/DBase.h"
#include "store/LocResObject.h"
#include "store/RecordCaches.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class CQuietApp : public CMerivaneApp {
public:
    bool HasLinkObject() const override { return false; }
};

class LocResPageTest : public testsupport::DatabaseTest {
protected:
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::MainSchemaTemplate(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        CDBase::SetConnectString(ConnectString());
        RemoveAllCachedRecords();
        CDBase db(FALSE);
        ASSERT_TRUE(db.GetLocResObjectList());
        m_pApp = std::make_unique<CQuietApp>();
    }
    void TearDown() override
    {
        // The editors closed last go from the event loop.
        QTest::qWait(0);
        CDialog::SetModalHook(nullptr);
        m_pApp.reset();
        RemoveAllCachedRecords();
        DatabaseTest::TearDown();
    }

    // Stores a restriction "Local" (or name) with external calls and the destinations 0044 (UK)
    // and 0800.
    LONG StoreLocal(const CString& name = u"Local")
    {
        CLocResObject res;
        res.m_strName = name;
        res.m_bExternalCalls = TRUE;
        for (auto [number, description] : { std::pair { u"0044", u"UK" }, std::pair { u"0800", u"free" } }) {
            auto* d = new CForbiddenDestination;
            d->m_strDestination = number;
            d->m_strDestinationDescription = description;
            res.AddForbiddenDestination(d);
        }
        EXPECT_TRUE(m_pApp->ApplyLocResObject(res));
        return res.m_nID;
    }

    // The restriction's destinations in the database that are not deleted, "number/description".
    std::vector<CString> StoredDestinations(LONG nID)
    {
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        CDBStatement statement(db);
        statement.SetColumnKinds({ CDBValue::Text, CDBValue::Text });
        statement.Execute(db.QuoteNames(u"SELECT [Destination], [Description] FROM [ForbiddenDestinations] WHERE "
                                        u"[RestrictionID] = ? AND [Deleted] = 0 ORDER BY [Destination]"),
            { nID });
        std::vector<CString> out;
        while (statement.Fetch())
            out.push_back(statement.GetValue(0).AsText() + u"/" + statement.GetValue(1).AsText());
        statement.Close();
        return out;
    }

    // Runs the page over a copy of restriction nID in its sheet; script runs inside the modal
    // loop and ends the sheet.
    INT_PTR RunSheet(CLocResObject& copy, const std::function<void(CPropertySheet&, CLocResPage&)>& script)
    {
        std::unique_ptr<CPropertyPage> page(GetRecordPageFactory(OVERVIEW_LOC_RES)(copy));
        auto* pPage = dynamic_cast<CLocResPage*>(page.get());
        EXPECT_NE(pPage, nullptr);
        CPropertySheet sheet(203);
        sheet.AddPage(pPage);
        CDialog::SetModalHook([&](CDialog& dlg) {
            AfxPostCall([&] {
                testsupport::ActivateWindow(dlg.GetSafeWidget());
                script(sheet, *pPage);
            });
        });
        return sheet.DoModal();
    }

    static QWidget* Viewport(CListCtrlEdit& grid)
    {
        return static_cast<QAbstractScrollArea*>(grid.GetSafeWidget())->viewport();
    }
    static void DoubleClickCell(CListCtrlEdit& grid, int row, int column)
    {
        CRect rc;
        grid.CListBase::GetSubItemRect(row, column, LVIR_LABEL, rc);
        POINT pt { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
        grid.ClientToScreen(&pt);
        QWidget* viewport = Viewport(grid);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->mapFromGlobal(QPoint(pt.x, pt.y)));
    }
    static void ClickCell(CListCtrlEdit& grid, int row, int column)
    {
        CRect rc;
        grid.CListBase::GetSubItemRect(row, column, LVIR_LABEL, rc);
        POINT pt { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
        grid.ClientToScreen(&pt);
        QWidget* viewport = Viewport(grid);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->mapFromGlobal(QPoint(pt.x, pt.y)));
    }
    static void Click(CWnd* pWnd) { QTest::mouseClick(pWnd->GetSafeWidget(), Qt::LeftButton); }
    static std::vector<CString> Column(CListCtrlEdit& grid, int column)
    {
        std::vector<CString> out;
        for (int i = 0; i < grid.GetItemCount(); ++i)
            out.push_back(grid.GetItemText(i, column));
        return out;
    }

    std::unique_ptr<CQuietApp> m_pApp;
    testsupport::RecordingMessageSink m_messages;
};

} // namespace

TEST_P(LocResPageTest, DestinationsEditedInTheGridAndApplied)
{
    const LONG nID = StoreLocal();
    CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
    const INT_PTR result = RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
        CListCtrlEdit& grid = page.m_grid;
        CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
        EXPECT_EQ(Column(grid, 0), (std::vector<CString> { u"0044", u"0800", u"" }));
        EXPECT_EQ(Column(grid, 1), (std::vector<CString> { u"UK", u"free", u"" }));
        EXPECT_EQ(static_cast<LPARAM>(grid.GetItemData(2)), -1);
        EXPECT_FALSE(apply->IsWindowEnabled());

        // Each typed cell: accepted, or refused with "Wrong Destination" and reopened.
        struct Step {
            int row;
            int column;
            const char* typed;
            bool refused;
        };
        const Step steps[] = {
            { 2, 0, "0900*", false }, { 0, 0, "09a1", true }, { 1, 0, "12a", true },
            { 1, 1, "12a", false }, // a description takes any text
            { 3, 1, "premium", false }, // a description alone in the entry row
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.typed);
            m_messages.Clear();
            const CString before = grid.GetItemText(s.row, s.column);
            DoubleClickCell(grid, s.row, s.column);
            ASSERT_TRUE(grid.IsEditing());
            testsupport::TypeText(QString::fromLatin1(s.typed));
            testsupport::PressKey(Qt::Key_Return);
            QTest::qWait(0);
            if (s.refused) {
                ASSERT_EQ(m_messages.Messages().size(), 1u);
                EXPECT_EQ(m_messages.Messages()[0].text, CString(u"Wrong Destination"));
                EXPECT_EQ(m_messages.Messages()[0].flags, MB_ICONSTOP);
                // The same cell is open again, with its old text.
                ASSERT_TRUE(grid.IsEditing());
                EXPECT_EQ(grid.GetEditState().item, s.row);
                EXPECT_EQ(grid.GetEditState().subItem, s.column);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->text(), QString::fromUtf16(before.GetString()));
                testsupport::PressKey(Qt::Key_Escape);
                EXPECT_EQ(grid.GetItemText(s.row, s.column), before);
            } else {
                EXPECT_TRUE(m_messages.Messages().empty());
                EXPECT_EQ(grid.GetItemText(s.row, s.column), CString::FromUtf8(s.typed));
            }
            EXPECT_FALSE(grid.IsEditing());
        }
        // Each text in the entry row added a new entry row below it.
        EXPECT_EQ(Column(grid, 0), (std::vector<CString> { u"0044", u"0800", u"0900*", u"", u"" }));
        EXPECT_EQ(static_cast<LPARAM>(grid.GetItemData(3)), -2);
        EXPECT_EQ(static_cast<LPARAM>(grid.GetItemData(4)), -3);
        EXPECT_TRUE(apply->IsWindowEnabled());

        // A description without destination stops Apply.
        m_messages.Clear();
        Click(apply);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_EQ(m_messages.Messages()[0].text, CString(u"Enter for each description a destination!"));
        EXPECT_EQ(m_messages.Messages()[0].flags, MB_OK);

        // Delete removes that row and the row of 0800; on the entry row it is refused.
        for (int row : { 3, 1, 2 }) {
            ClickCell(grid, row, 0);
            grid.SetFocus();
            testsupport::PressKey(Qt::Key_Delete);
        }
        EXPECT_EQ(Column(grid, 0), (std::vector<CString> { u"0044", u"0900*", u"" }));
        m_messages.Clear();
        Click(apply);
        EXPECT_TRUE(m_messages.Messages().empty());
        EXPECT_FALSE(apply->IsWindowEnabled());
        EXPECT_EQ(StoredDestinations(nID), (std::vector<CString> { u"0044/UK", u"0900*/" }));

        // A second Apply after more typing updates what the first one added.
        DoubleClickCell(grid, 1, 1);
        testsupport::TypeText(QStringLiteral("premium"));
        testsupport::PressKey(Qt::Key_Return);
        Click(apply);
        EXPECT_EQ(StoredDestinations(nID), (std::vector<CString> { u"0044/UK", u"0900*/premium" }));

        // External calls off: the grid is disabled, its destinations are kept.
        Click(page.GetDlgItem(IDC_LOC_RES_EXTERNAL));
        EXPECT_FALSE(grid.IsWindowEnabled());
        Click(sheet.GetDlgItem(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(StoredDestinations(nID), (std::vector<CString> { u"0044/UK", u"0900*/premium" }));
    EXPECT_FALSE(CLocResObject::m_Map.GetAt(nID)->m_bExternalCalls);
}

// A destination deleted in the grid and saved stays gone: the page opened again over the cached
// restriction, and over one the next start reads from the database, lists only the others.
TEST_P(LocResPageTest, ADeletedDestinationDoesNotComeBackWhenThePageIsOpenedAgain)
{
    const LONG nID = StoreLocal();
    {
        CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
        EXPECT_EQ(RunSheet(copy,
                      [&](CPropertySheet& sheet, CLocResPage& page) {
                          ClickCell(page.m_grid, 1, 0);
                          page.m_grid.SetFocus();
                          testsupport::PressKey(Qt::Key_Delete);
                          EXPECT_EQ(Column(page.m_grid, 0), (std::vector<CString> { u"0044", u"" }));
                          Click(sheet.GetDlgItem(IDOK));
                      }),
            IDOK);
    }
    EXPECT_EQ(StoredDestinations(nID), (std::vector<CString> { u"0044/UK" }));
    for (const char* from : { "the cache", "the database" }) {
        SCOPED_TRACE(from);
        if (std::string(from) == "the database") {
            RemoveAllCachedRecords();
            CDBase db(FALSE);
            ASSERT_TRUE(db.GetLocResObjectList());
        }
        CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
        std::vector<CString> shown;
        RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
            shown = Column(page.m_grid, 0);
            Click(sheet.GetDlgItem(IDCANCEL));
        });
        EXPECT_EQ(shown, (std::vector<CString> { u"0044", u"" }));
    }
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_P(LocResPageTest, NameChecksAndANewRestriction)
{
    StoreLocal();
    struct Case {
        const char* name;
        const char16_t* message; // null: stored
    };
    const Case cases[] = {
        { "", u"Please enter a name" },
        { "Local", u"A Location Restriction record with the same name exists already" },
        { "local", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLocResObject record;
        m_messages.Clear();
        const INT_PTR result = RunSheet(record, [&](CPropertySheet& sheet, CLocResPage& page) {
            EXPECT_EQ(page.m_grid.GetItemCount(), 1);
            page.GetDlgItem(IDC_LOC_RES_NAME)->SetFocus();
            testsupport::TypeText(QString::fromLatin1(c.name));
            Click(sheet.GetDlgItem(IDOK));
            // A refused name keeps the sheet open.
            if (!m_messages.Messages().empty())
                Click(sheet.GetDlgItem(IDCANCEL));
        });
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            EXPECT_EQ(m_messages.Messages()[0].text, CString(c.message));
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(m_messages.Messages().empty());
            EXPECT_GE(record.m_nID, 0);
        }
    }
}

// From the keyboard the page runs name, the two boxes, then the grid; a screen reader names the
// grid by the text above it.
TEST_P(LocResPageTest, TabRunsThroughThePageInItsOrderAndTheGridIsNamedByItsLabel)
{
    const LONG nID = StoreLocal();
    CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
    std::vector<int> visited;
    QString gridName;
    RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
        page.GetDlgItem(IDC_LOC_RES_NAME)->SetFocus();
        for (int i = 0; i < 4; ++i) {
            CWnd* pFocus = CWnd::GetFocus();
            visited.push_back(pFocus && pFocus->GetParent() == &page ? pFocus->GetDlgCtrlID() : 0);
            testsupport::PressKey(Qt::Key_Tab);
        }
        gridName = QAccessible::queryAccessibleInterface(page.m_grid.GetSafeWidget())->text(QAccessible::Name);
        Click(sheet.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(visited,
        (std::vector<int> { static_cast<int>(IDC_LOC_RES_NAME), static_cast<int>(IDC_LOC_RES_INTERNAL),
            static_cast<int>(IDC_LOC_RES_EXTERNAL), static_cast<int>(IDC_LOC_RES_GRID) }));
    EXPECT_EQ(gridName, QString("Forbidden Destinations:"));
}

// From the keyboard alone: Tab into the grid, End to its entry row, F2 opens that row's
// destination, and the typed number becomes a new destination. The open editor is a child of
// the grid for a screen reader.
TEST_P(LocResPageTest, F2OpensTheFocusedRowsDestinationAndAddsOneFromTheKeyboard)
{
    const LONG nID = StoreLocal();
    CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
    bool bEditorIsChild = false;
    std::vector<std::pair<int, int>> opened;
    QString started;
    RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
        CListCtrlEdit& grid = page.m_grid;
        // The cell F2 opened, or (-1, -1).
        auto pressF2 = [&] {
            testsupport::PressKey(Qt::Key_F2);
            opened.emplace_back(
                grid.IsEditing() ? grid.GetEditState().item : -1, grid.IsEditing() ? grid.GetEditState().subItem : -1);
            return grid.IsEditing();
        };
        page.GetDlgItem(IDC_LOC_RES_EXTERNAL)->SetFocus();
        testsupport::PressKey(Qt::Key_Tab);
        EXPECT_EQ(CWnd::GetFocus(), &grid);
        testsupport::PressKey(Qt::Key_End);
        if (pressF2()) {
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (editor) {
                started = editor->text();
                QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.GetSafeWidget());
                QAccessibleInterface* field = QAccessible::queryAccessibleInterface(editor);
                const int nIndex = table->indexOfChild(field);
                bEditorIsChild = field->parent() == table && nIndex >= 0 && table->child(nIndex) == field;
            }
            testsupport::TypeText(QStringLiteral("0900*"));
            testsupport::PressKey(Qt::Key_Return);
            QTest::qWait(0);
            // Up to the row of 0800 and F2 again: its destination opens.
            testsupport::PressKey(Qt::Key_Up);
            if (pressF2())
                testsupport::PressKey(Qt::Key_Escape);
        }
        Click(sheet.GetDlgItem(IDOK));
    });
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>> { { 2, 0 }, { 1, 0 } }));
    EXPECT_EQ(started, QString());
    EXPECT_TRUE(bEditorIsChild);
    EXPECT_EQ(StoredDestinations(nID), (std::vector<CString> { u"0044/UK", u"0800/free", u"0900*/" }));
}

// Alt+A and a screen reader's OK or Cancel press their buttons without moving the focus: the
// edit open in the grid ends first all the same, its text checked as on any other end; Cancel
// throws it away unchecked.
TEST_P(LocResPageTest, AnEditStillOpenEndsBeforeApplyOkOrCancelAndItsTextIsCheckedAndKept)
{
    enum class Way { AltA, AccessibleOk, AccessibleCancel };
    struct Case {
        const char* name;
        Way way;
        const char* typed;
        INT_PTR result; // IDCANCEL also for a sheet left open and then cancelled
        bool bLeftOpen;
        std::vector<CString> stored;
    };
    const std::vector<CString> before { u"0044/UK", u"0800/free" };
    const std::vector<CString> added { u"0044/UK", u"0088/", u"0800/free" };
    const Case cases[] = {
        { "Alt+A", Way::AltA, "0088", IDCANCEL, true, added },
        { "OK by a screen reader", Way::AccessibleOk, "0088", IDOK, false, added },
        { "Cancel by a screen reader", Way::AccessibleCancel, "0088", IDCANCEL, false, before },
        { "Alt+A, a refused destination", Way::AltA, "08a8", IDCANCEL, true, before },
        { "OK by a screen reader, a refused destination", Way::AccessibleOk, "08a8", IDCANCEL, true, before },
        // Cancel throws the open edit away: nothing to refuse.
        { "Cancel by a screen reader, a refused destination", Way::AccessibleCancel, "08a8", IDCANCEL, false, before },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG nID = StoreLocal(CString::FromUtf8(c.name));
        CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
        m_messages.Clear();
        bool bLeftOpen = false, bReopened = false;
        const INT_PTR result = RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
            // A change first, so that Apply is enabled and takes its Alt+A.
            Click(page.GetDlgItem(IDC_LOC_RES_INTERNAL));
            DoubleClickCell(page.m_grid, 2, 0);
            ASSERT_TRUE(page.m_grid.IsEditing());
            testsupport::TypeText(QString::fromLatin1(c.typed));
            const UINT nButton = c.way == Way::AltA ? ID_APPLY_NOW : c.way == Way::AccessibleOk ? IDOK : IDCANCEL;
            QPointer<QAbstractButton> button
                = qobject_cast<QAbstractButton*>(sheet.GetDlgItem(nButton)->GetSafeWidget());
            if (c.way == Way::AltA)
                testsupport::PressKey(Qt::Key_A, Qt::AltModifier);
            else
                QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            // A button pressed this way clicks a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !button || !button->isDown(); }));
            QTest::qWait(0);
            bLeftOpen = sheet.GetSafeHwnd() && sheet.IsWindowVisible();
            bReopened = page.m_grid.IsEditing();
            if (bLeftOpen)
                sheet.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bLeftOpen, c.bLeftOpen);
        EXPECT_EQ(StoredDestinations(nID), c.stored);
        if (std::string(c.typed) == "08a8" && c.way != Way::AccessibleCancel) {
            // Refused with its message; the cell is open again for a correction.
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            EXPECT_EQ(m_messages.Messages()[0].text, CString(u"Wrong Destination"));
            EXPECT_TRUE(bReopened);
        } else {
            EXPECT_TRUE(m_messages.Messages().empty());
        }
    }
}

// A grid disabled with "External Calls Allowed" cleared (or a restriction stored so) starts no
// edit by a double click, F2 or typing; the sheet then saves a new name with OK.
TEST_P(LocResPageTest, ADisabledGridStartsNoEditAndOkStillStoresTheSheet)
{
    enum class Way { DoubleClick, F2, Typing };
    struct Case {
        const char* name;
        bool bStoredExternal; // else the sheet opens with the grid disabled
        Way way;
    };
    const Case cases[] = {
        { "double click after clearing the box", true, Way::DoubleClick },
        { "double click on a sheet opened disabled", false, Way::DoubleClick },
        { "F2 after clearing the box", true, Way::F2 },
        { "typing after clearing the box", true, Way::Typing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG nID = StoreLocal(CString::FromUtf8(c.name));
        if (!c.bStoredExternal) {
            CLocResObject stored(*CLocResObject::m_Map.GetAt(nID));
            stored.m_bExternalCalls = FALSE;
            ASSERT_TRUE(m_pApp->ApplyLocResObject(stored));
        }
        CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
        m_messages.Clear();
        bool bEdited = true;
        const INT_PTR result = RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
            CListCtrlEdit& grid = page.m_grid;
            if (c.bStoredExternal) {
                // The grid had the focus (and a focused row) before it was disabled.
                ClickCell(grid, 0, 0);
                Click(page.GetDlgItem(IDC_LOC_RES_EXTERNAL));
            }
            EXPECT_FALSE(grid.IsWindowEnabled());
            if (c.way == Way::DoubleClick) {
                DoubleClickCell(grid, 0, 0);
            } else {
                // Keys sent to the grid itself, wherever the focus went.
                QTest::keyClick(grid.GetSafeWidget(), c.way == Way::F2 ? Qt::Key_F2 : Qt::Key_5);
            }
            QTest::qWait(0);
            bEdited = grid.IsEditing() || !grid.GetSafeWidget()->findChildren<QLineEdit*>().isEmpty();
            page.GetDlgItem(IDC_LOC_RES_NAME)->SetFocus();
            testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::TypeText(QStringLiteral("Renamed"));
            Click(sheet.GetDlgItem(IDOK));
            if (sheet.GetSafeHwnd() && sheet.IsWindowVisible())
                sheet.EndDialog(IDCANCEL);
        });
        EXPECT_FALSE(bEdited);
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(m_messages.Messages().empty());
        const CLocResObject* pStored = CLocResObject::m_Map.GetAt(nID);
        EXPECT_EQ(pStored->m_strName, CString(u"Renamed"));
        EXPECT_FALSE(pStored->m_bExternalCalls);
        EXPECT_EQ(StoredDestinations(nID), (std::vector<CString> { u"0044/UK", u"0800/free" }));
        // The next case stores its own "Renamed".
        CLocResObject renamed(*pStored);
        renamed.m_strName = CString::FromUtf8(c.name);
        ASSERT_TRUE(m_pApp->ApplyLocResObject(renamed));
    }
}

// An edit open in the grid when "External Calls Allowed" is cleared (by a screen reader, which
// leaves the focus in the cell) ends first: its text is checked and kept, and OK stores it; a
// refused text shows its message, the cell keeps its old text (a disabled grid reopens nothing)
// and OK stores the rest.
TEST_P(LocResPageTest, AnEditOpenWhenTheGridIsDisabledEndsAndOkStoresOrSaysWhyNot)
{
    struct Case {
        const char* name;
        const char* typed;
        INT_PTR result;
        std::vector<CString> stored;
        const char16_t* message; // null: none
    };
    const std::vector<CString> before { u"0044/UK", u"0800/free" };
    const Case cases[] = {
        { "a destination", "0088", IDOK, { u"0044/UK", u"0088/", u"0800/free" }, nullptr },
        { "a refused destination", "08a8", IDOK, before, u"Wrong Destination" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG nID = StoreLocal(CString::FromUtf8(c.name));
        CLocResObject copy(*CLocResObject::m_Map.GetAt(nID));
        m_messages.Clear();
        bool bEditingAfterOk = true;
        const INT_PTR result = RunSheet(copy, [&](CPropertySheet& sheet, CLocResPage& page) {
            CListCtrlEdit& grid = page.m_grid;
            // From the keyboard: Tab into the grid, End to the entry row, F2 and the number.
            page.GetDlgItem(IDC_LOC_RES_EXTERNAL)->SetFocus();
            testsupport::PressKey(Qt::Key_Tab);
            testsupport::PressKey(Qt::Key_End);
            testsupport::PressKey(Qt::Key_F2);
            ASSERT_TRUE(grid.IsEditing());
            testsupport::TypeText(QString::fromLatin1(c.typed));
            QAccessible::queryAccessibleInterface(page.GetDlgItem(IDC_LOC_RES_EXTERNAL)->GetSafeWidget())
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::toggleAction());
            QTest::qWait(0);
            EXPECT_FALSE(grid.IsWindowEnabled());
            Click(sheet.GetDlgItem(IDOK));
            QTest::qWait(0);
            bEditingAfterOk = grid.GetSafeHwnd() && grid.IsEditing();
            if (sheet.GetSafeHwnd() && sheet.IsWindowVisible())
                sheet.EndDialog(IDCANCEL);
        });
        EXPECT_FALSE(bEditingAfterOk);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(StoredDestinations(nID), c.stored);
        if (c.message) {
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            EXPECT_EQ(m_messages.Messages()[0].text, CString(c.message));
        } else {
            EXPECT_TRUE(m_messages.Messages().empty());
        }
        EXPECT_FALSE(CLocResObject::m_Map.GetAt(nID)->m_bExternalCalls);
    }
}

INSTANTIATE_DATABASE_TEST(LocResPageTest);
