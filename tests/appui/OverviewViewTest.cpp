// The record overviews as a user meets them in the main window: what each lists after a start on a
// database with records, rows following stores, undo and redo, Delete with its question and
// refusals, the context menus, the accelerators and the toolbar's enabling, Properties and
// Set As Default.
#include "app/records/OverviewView.h"
#include "platform/db/Database.h"
#include "platform/db/DBStatement.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ListAccessible.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBar.h"
#include "res/StringTable.h"
#include "store/GeneralSettings.h"
#include "store/TavObject.h"
#include "tests/app/StoreOverviewRecord.h"
#include "tests/appui/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace appui {
namespace {

    using testsupport::StoreOverviewRecord;
    using Rows = std::vector<std::vector<std::string>>;

    // The View menu's toggle of each overview, in the order of OverviewKind.
    constexpr UINT kToggle[OVERVIEW_COUNT]
        = { ID_VIEW_TAV, ID_VIEW_DID, ID_VIEW_EXT_LENGTH, ID_VIEW_INT_NR, ID_VIEW_LOC_RES, ID_VIEW_LOC, ID_VIEW_MAILBOX,
              ID_VIEW_EXTERNAL_DIALLER, ID_VIEW_WEB_BOX, ID_VIEW_WEB_BOX_VAR_DID };

    // What a popup shows: each item's text and command id (separators "-", 0).
    std::vector<std::pair<std::string, UINT>> Items(QMenu* menu)
    {
        std::vector<std::pair<std::string, UINT>> items;
        for (QAction* a : menu->actions())
            items.emplace_back(a->isSeparator() ? std::string("-") : a->text().toStdString(),
                a->data().isValid() ? a->data().toUInt() : 0u);
        return items;
    }

    class OverviewViewTest : public MainWindowTest {
    protected:
        // Starts on a database that holds no records (the schema's default rows removed).
        bool StartEmpty()
        {
            if (!Start())
                return false;
            {
                CDatabase db;
                db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
                for (const char16_t* table : { u"[TAVs]", u"[DIDs]", u"[ExternalNumberLength]", u"[InternalNumbers]",
                         u"[ForbiddenDestinations]", u"[LocationRestrictions]", u"[Locations]", u"[Mailboxes]",
                         u"[ExternalDiallers]", u"[WebBoxes]", u"[WebBoxVarDIDs]" })
                    db.ExecuteSQL(db.QuoteNames(CString(u"DELETE FROM ") + table));
            }
            Stop();
            return StartAll();
        }
        // Starts on a database whose only records are nDIDs DIDs, "n0" to "n<nDIDs - 1>" stored in
        // an order of their own.
        bool StartWithDIDs(int nDIDs)
        {
            if (!StartEmpty())
                return false;
            Stop();
            {
                CDatabase db;
                db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
                CDBStatement insert(db);
                const CString sql
                    = db.QuoteNames(u"INSERT INTO [DIDs] ([DID], [TAVID], [IsMaxDID], [MaxDID]) VALUES (?, -1, 0, 0)");
                db.BeginTrans();
                for (int i = 0; i < nDIDs; ++i) {
                    CString number;
                    number.Format(u"n%d", (i * 37) % nDIDs);
                    insert.Execute(sql, { number });
                }
                db.CommitTrans();
            }
            return StartAll();
        }
        bool StartAll()
        {
            if (!Start())
                return false;
            // The external dialler overview opens only while external diallers are in use.
            SetSettingBool(GS_IS_EXTERNAL_DIALLER, true, false);
            return true;
        }
        COverviewView* View(OverviewKind kind) const
        {
            return dynamic_cast<COverviewView*>((*m_pApp).*GetOverviewType(kind).m_pSlot);
        }
        // Opens the overview from the View menu.
        COverviewView& Open(OverviewKind kind)
        {
            if (!View(kind))
                MenuAction(kToggle[kind])->trigger();
            Settle();
            COverviewView* pView = View(kind);
            EXPECT_NE(pView, nullptr) << "overview " << kind;
            // A main window of a usual size with the overview filling it, as a user works.
            Frame().MoveWindow(RECT { 0, 0, 900, 600 });
            Frame().ShowWindow(SW_SHOW);
            pView->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
            Settle();
            return *pView;
        }
        void Close(OverviewKind kind)
        {
            if (View(kind))
                MenuAction(kToggle[kind])->trigger();
            AfxPumpMessagesUntil([&] { return View(kind) == nullptr; }, 3000);
        }
        // Every row's texts as the list gives them, column by column.
        static Rows Texts(const COverviewView& view)
        {
            Rows rows;
            const size_t nColumns = view.GetType().m_columns.size();
            for (int i = 0; i < view.GetItemCount(); ++i) {
                std::vector<std::string> row;
                for (size_t c = 0; c < nColumns; ++c)
                    row.push_back(view.GetItemText(i, static_cast<int>(c)).ToUtf8());
                rows.push_back(row);
            }
            return rows;
        }
        static std::vector<std::string> Column(const COverviewView& view, int nSubItem)
        {
            std::vector<std::string> texts;
            for (int i = 0; i < view.GetItemCount(); ++i)
                texts.push_back(view.GetItemText(i, nSubItem).ToUtf8());
            return texts;
        }
        // The first row showing record nID, read row by row; -1 for none.
        static int RowShowing(const COverviewView& view, LONG nID)
        {
            for (int i = 0; i < view.GetItemCount(); ++i)
                if (static_cast<LONG>(view.GetItemData(i)) == nID)
                    return i;
            return -1;
        }
        // A click on the column's header, as the user sorts.
        static void ClickHeader(COverviewView& view, int nColumn)
        {
            RECT rc {};
            ASSERT_TRUE(view.GetHeaderCtrl()->GetItemRect(nColumn, &rc));
            QWidget* header = static_cast<QHeaderView*>(view.GetHeaderCtrl()->GetSafeWidget())->viewport();
            QTest::mouseClick(header, Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
            Settle();
        }
        static std::vector<int> Selected(const COverviewView& view)
        {
            std::vector<int> rows;
            for (int i = view.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = view.GetNextItem(i, LVNI_SELECTED))
                rows.push_back(i);
            return rows;
        }
        static QWidget* Viewport(COverviewView& view)
        {
            return static_cast<QAbstractScrollArea*>(view.GetSafeWidget())->viewport();
        }
        // The middle of the row's first cell, in the viewport (the header lies above it).
        static QPoint RowPoint(COverviewView& view, int nRow)
        {
            RECT rc {};
            EXPECT_TRUE(view.GetItemRect(nRow, &rc, LVIR_LABEL));
            RECT header {};
            view.GetHeaderCtrl()->GetClientRect(&header);
            return QPoint(rc.left + 8, (rc.top + rc.bottom) / 2 - (header.bottom - header.top));
        }
        void Click(COverviewView& view, int nRow, Qt::MouseButton button = Qt::LeftButton)
        {
            QTest::mouseClick(Viewport(view), button, {}, RowPoint(view, nRow));
            Settle();
        }
        // A key as the user presses it, at the widget with the focus.
        void Key(COverviewView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
        {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : view.GetSafeWidget(), key, modifiers);
            Settle();
        }
        // Whether the toolbar shows the command enabled.
        bool ButtonEnabled(UINT nID)
        {
            Settle();
            Frame().UpdateMenuStates();
            BOOL enabled = FALSE;
            Frame().GetToolBar().GetButtonState(nID, &enabled, nullptr);
            return enabled != FALSE;
        }
        // Right-clicks the row (-1: below the rows) and returns what the popup showed and where;
        // pick runs on the open menu (null: Escape).
        struct Popup {
            std::vector<std::pair<std::string, UINT>> items;
            std::vector<UINT> enabled;
            POINT at { -1, -1 };
            bool shown = false;
        };
        Popup RightClick(COverviewView& view, int nRow, std::function<void(QMenu*)> pick = nullptr)
        {
            Popup popup;
            QCursor::setPos(345, 267);
            CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT pt) {
                popup.shown = true;
                popup.items = Items(menu);
                for (QAction* a : menu->actions())
                    if (a->isEnabled() && a->data().isValid())
                        popup.enabled.push_back(a->data().toUInt());
                popup.at = pt;
                AfxPostCall([menu, pick] {
                    if (pick)
                        pick(menu);
                    else
                        QTest::keyClick(menu, Qt::Key_Escape);
                });
            });
            QPoint at = nRow >= 0 ? RowPoint(view, nRow) : QPoint(8, Viewport(view)->height() - 4);
            QTest::mouseClick(Viewport(view), Qt::RightButton, {}, at);
            Settle();
            CMenu::SetTrackHook(nullptr);
            return popup;
        }
        static bool Has(const std::vector<UINT>& ids, UINT nID)
        {
            return std::find(ids.begin(), ids.end(), nID) != ids.end();
        }
    };

    // After a start on a database with records, every overview lists exactly the records that are
    // not deleted, in natural order of their key (locations by id), with their texts.
    TEST_P(OverviewViewTest, EachOverviewListsTheRecordsThatAreNotDeletedInOrder)
    {
        ASSERT_TRUE(StartEmpty());
        const LONG nNorth = StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"North");
        const LONG nGone = StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"Gone");
        const LONG nMissing = 4242;
        LONG nDesk = -1;
        for (int k = 0; k < OVERVIEW_COUNT; ++k) {
            const auto kind = static_cast<OverviewKind>(k);
            StoreOverviewRecord(*m_pApp, kind, u"k10", nNorth);
            StoreOverviewRecord(*m_pApp, kind, u"K2", nGone);
            StoreOverviewRecord(*m_pApp, kind, u"k1", nMissing);
            const LONG nDead = StoreOverviewRecord(*m_pApp, kind, u"dead", nNorth);
            ASSERT_TRUE(GetOverviewType(kind).DeleteRecord(*m_pApp, nDead));
        }
        {
            CLocObject desk;
            desk.m_strName = u"Desk";
            desk.m_strTavIDs.Format(u"%ld,%ld", nNorth, nGone);
            desk.m_bRecord = TRUE;
            ASSERT_TRUE(m_pApp->ApplyLocObject(desk));
            nDesk = desk.m_nID;
        }
        ASSERT_TRUE(GetOverviewType(OVERVIEW_TAV).DeleteRecord(*m_pApp, nGone));
        Stop();
        ASSERT_TRUE(StartAll());

        const std::vector<std::string> natural = { "k1", "K2", "k10" };
        struct Expectation {
            OverviewKind kind;
            std::vector<std::string> keys; // the key column, row by row
            int nKeyColumn = 0;
        };
        const Expectation expectations[] = {
            { OVERVIEW_TAV, { "k1", "K2", "k10", "North" } },
            { OVERVIEW_DID, natural },
            { OVERVIEW_EXT_LENGTH, natural },
            { OVERVIEW_INT_NR, natural },
            { OVERVIEW_LOC_RES, natural },
            { OVERVIEW_LOC, { "k10", "K2", "k1", "Desk" }, 1 },
            { OVERVIEW_MAILBOX, natural },
            { OVERVIEW_EXTERNAL_DIALLER, natural },
            { OVERVIEW_WEB_BOX, natural },
            { OVERVIEW_WEB_BOX_VAR_DID, natural },
        };
        for (const Expectation& e : expectations) {
            COverviewView& view = Open(e.kind);
            EXPECT_EQ(Column(view, e.nKeyColumn), e.keys) << "overview " << e.kind;
            EXPECT_TRUE(Selected(view).empty());
            // The title goes to the document and so to the frame's caption.
            EXPECT_EQ(Frame().MDIGetActive()->GetWindowText(), LoadResString(view.GetType().m_nTitleID));
            Close(e.kind);
        }

        // The texts of Table B through the list: a Tav deleted in the database and a Tav that never
        // existed both read as none once loaded; the location shows its Tavs' names and "Active".
        const std::string north = "North";
        EXPECT_EQ(Texts(Open(OVERVIEW_DID)), (Rows { { "k1", "" }, { "K2", "" }, { "k10", north } }));
        EXPECT_EQ(Texts(Open(OVERVIEW_INT_NR)), (Rows { { "k1", "" }, { "K2", "" }, { "k10", north } }));
        EXPECT_EQ(Texts(Open(OVERVIEW_EXT_LENGTH))[0], (std::vector<std::string> { "k1", "0", "0" }));
        EXPECT_EQ(Texts(Open(OVERVIEW_LOC_RES))[0], (std::vector<std::string> { "k1", "Yes", "Yes" }));
        COverviewView& locations = Open(OVERVIEW_LOC);
        const Rows locRows = Texts(locations);
        ASSERT_EQ(locRows.size(), 4u);
        EXPECT_EQ(
            locRows[3], (std::vector<std::string> { std::to_string(nDesk), "Desk", "", "", "", north, "Active" }));
        // Its Id column sorts by number: the sort key is the id.
        VARIANT key;
        CString text;
        EXPECT_TRUE(locations.GetCellText(static_cast<DWORD_PTR>(nDesk), 1, text, &key));
        EXPECT_EQ(key.vt, VT_I4);
        EXPECT_EQ(key.lVal, nDesk);
        VARIANT none;
        EXPECT_TRUE(locations.GetCellText(static_cast<DWORD_PTR>(nDesk), 2, text, &none));
        EXPECT_EQ(none.vt, VT_EMPTY);
        // An unknown column id leaves the text as it is.
        text = u"?";
        EXPECT_TRUE(locations.GetCellText(static_cast<DWORD_PTR>(nDesk), 99, text, nullptr));
        EXPECT_EQ(text, CString(u"?"));
    }

    // A Tav deleted while the program runs stays cached: the DID no longer names it, the internal
    // number still does, as soon as the rows are painted again.
    TEST_P(OverviewViewTest, ATavDeletedDuringTheRunFollowsEachTypesRule)
    {
        ASSERT_TRUE(StartEmpty());
        const LONG nTav = StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"Beta");
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"100", nTav);
        StoreOverviewRecord(*m_pApp, OVERVIEW_INT_NR, u"200", nTav);
        COverviewView& dids = Open(OVERVIEW_DID);
        COverviewView& numbers = Open(OVERVIEW_INT_NR);
        EXPECT_EQ(Texts(dids), (Rows { { "100", "Beta" } }));
        ASSERT_TRUE(GetOverviewType(OVERVIEW_TAV).DeleteRecord(*m_pApp, nTav));
        EXPECT_EQ(Texts(dids), (Rows { { "100", "" } }));
        EXPECT_EQ(Texts(numbers), (Rows { { "200", "Beta" } }));
    }

    // Stores through the apply function and their undo and redo keep the open overview in step.
    TEST_P(OverviewViewTest, StoresUndoAndRedoAddChangeAndRemoveRows)
    {
        ASSERT_TRUE(StartEmpty());
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a2");
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a1");
        COverviewView& view = Open(OVERVIEW_DID);
        ASSERT_EQ(Column(view, 0), (std::vector<std::string> { "a1", "a2" }));

        // A new DID goes last, out of order, and is selected.
        const LONG nNew = StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"0001");
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "a1", "a2", "0001" }));
        EXPECT_EQ(Selected(view), std::vector<int> { 2 });
        EXPECT_EQ(view.GetNextItem(-1, LVNI_FOCUSED), 2);

        // A change shows at once and selects its row.
        CDIDObject changed = *CDIDObject::m_Map.GetAt(nNew);
        changed.m_strDID = u"a1";
        ASSERT_TRUE(m_pApp->ApplyDIDObject(changed));
        CDIDObject first = *CDIDObject::m_Map.GetAt(static_cast<LONG>(view.GetItemData(0)));
        first.m_strDID = u"z9";
        ASSERT_TRUE(m_pApp->ApplyDIDObject(first));
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "z9", "a2", "a1" }));
        EXPECT_EQ(Selected(view), std::vector<int> { 0 });

        // A deletion removes the row; undo brings it back at the end, redo removes it again.
        ASSERT_TRUE(GetOverviewType(OVERVIEW_DID).DeleteRecord(*m_pApp, nNew));
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "z9", "a2" }));
        EXPECT_EQ(view.FindRow(nNew), -1);
        Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "z9", "a2", "a1" }));
        Frame().SendMessage(WM_COMMAND, ID_EDIT_REDO);
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "z9", "a2" }));
        // Undo of the rename shows the old text; undo of the new DID's store removes its row.
        Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); // the deletion
        Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); // z9 -> a1
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "a1", "a2", "a1" }));
        Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); // a1 -> 0001
        Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); // the store of 0001
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "a1", "a2" }));
        // An id without a row changes nothing.
        view.RemoveItem(987654);
        view.RefreshItem(987654);
        EXPECT_EQ(view.GetItemCount(), 2);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    // The rows the apply functions and undo steps ask for are found by record id whatever came
    // before: the first fill, rows appended and removed (many of them), the user's sorts; an id
    // on two rows names the first, as a search from the top does.
    TEST_P(OverviewViewTest, RowsAreFoundByIdAcrossAppendsRemovalsAndSorts)
    {
        ASSERT_TRUE(StartWithDIDs(200));
        COverviewView& view = Open(OVERVIEW_DID);
        ASSERT_EQ(view.GetItemCount(), 200);
        std::vector<LONG> ids;
        for (int i = 0; i < view.GetItemCount(); ++i)
            ids.push_back(static_cast<LONG>(view.GetItemData(i)));
        const std::vector<LONG> firstIds = ids;
        ids.push_back(987654);
        auto expectFound = [&](const char* when) {
            for (LONG nID : ids)
                ASSERT_EQ(view.FindRow(nID), RowShowing(view, nID)) << when << ": id " << nID;
        };
        expectFound("first fill");
        ClickHeader(view, 0);
        expectFound("sorted ascending");
        ClickHeader(view, 0);
        ASSERT_EQ(view.GetItemText(0, 0).ToUtf8(), "n199");
        expectFound("sorted descending");

        // A new DID goes last; a change selects its row.
        const LONG nNew = StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a new one");
        ids.push_back(nNew);
        EXPECT_EQ(view.FindRow(nNew), 200);
        expectFound("appended");
        CDIDObject changed = *CDIDObject::m_Map.GetAt(firstIds[70]);
        changed.m_strDID = u"changed";
        ASSERT_TRUE(m_pApp->ApplyDIDObject(changed));
        EXPECT_EQ(Selected(view), std::vector<int> { RowShowing(view, firstIds[70]) });

        // Deletions as the user makes them, then many rows removed, spread over the list.
        for (size_t k = 0; k < 4; ++k)
            ASSERT_TRUE(GetOverviewType(OVERVIEW_DID).DeleteRecord(*m_pApp, firstIds[k * 31]));
        expectFound("deleted");
        for (size_t k = 0; k < firstIds.size(); k += 2) {
            view.RemoveItem(firstIds[k * 7 % firstIds.size()]);
            if (k % 20 == 0)
                expectFound("removed");
        }
        expectFound("removed");
        ASSERT_LT(view.GetItemCount(), 100);
        ClickHeader(view, 0);
        expectFound("sorted again");
        ASSERT_TRUE(GetOverviewType(OVERVIEW_DID).DeleteRecord(*m_pApp, nNew));
        EXPECT_EQ(view.FindRow(nNew), -1);
        Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(view.FindRow(nNew), view.GetItemCount() - 1);
        expectFound("deletion undone");

        // An id on two rows: the first is found and goes first.
        const LONG nTwice = static_cast<LONG>(view.GetItemData(2));
        view.AddItem(nTwice);
        EXPECT_EQ(view.FindRow(nTwice), 2);
        view.RemoveItem(nTwice);
        EXPECT_EQ(view.FindRow(nTwice), view.GetItemCount() - 1);
        expectFound("an id on two rows");
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    // Del through the DID template's accelerators: the question (Yes/No, No the default); No keeps
    // the record, Yes deletes it and its row.
    TEST_P(OverviewViewTest, DeleteAsksFirstAndOnlyYesDeletes)
    {
        ASSERT_TRUE(StartEmpty());
        const LONG nFirst = StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"100");
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"200");
        COverviewView& view = Open(OVERVIEW_DID);
        Click(view, 0);
        ASSERT_EQ(Selected(view), std::vector<int> { 0 });

        m_messages.Answer(IDNO);
        Key(view, Qt::Key_Delete);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_EQ(m_messages.Messages()[0].text, LoadResString(168));
        EXPECT_EQ(m_messages.Messages()[0].flags, 0x124u);
        EXPECT_EQ(view.GetItemCount(), 2);
        EXPECT_TRUE(CDIDObject::m_Map.IsActive(nFirst));

        m_messages.Answer(IDYES);
        Key(view, Qt::Key_Delete);
        ASSERT_EQ(m_messages.Messages().size(), 2u);
        EXPECT_EQ(Column(view, 0), std::vector<std::string> { "200" });
        EXPECT_FALSE(CDIDObject::m_Map.IsActive(nFirst));
        // Stored: a new start no longer lists it.
        Stop();
        ASSERT_TRUE(StartAll());
        EXPECT_EQ(Column(Open(OVERVIEW_DID), 0), std::vector<std::string> { "200" });
    }

    // A Tav or a restriction still in use is refused with its message and never asked about.
    TEST_P(OverviewViewTest, DeletingARecordStillInUseIsRefused)
    {
        ASSERT_TRUE(StartEmpty());
        const LONG nTav = StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"Used");
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"100", nTav);
        const LONG nRes = StoreOverviewRecord(*m_pApp, OVERVIEW_LOC_RES, u"Local");
        CLocObject loc;
        loc.m_strName = u"Desk";
        loc.m_nRestrictionID = nRes;
        ASSERT_TRUE(m_pApp->ApplyLocObject(loc));

        const struct {
            OverviewKind kind;
            UINT nMessageID;
        } cases[] = { { OVERVIEW_TAV, 172 }, { OVERVIEW_LOC_RES, 175 } };
        for (const auto& c : cases) {
            m_messages.Clear();
            COverviewView& view = Open(c.kind);
            Click(view, 0);
            Key(view, Qt::Key_Delete);
            ASSERT_EQ(m_messages.Messages().size(), 1u) << c.kind;
            EXPECT_EQ(m_messages.Messages()[0].text, LoadResString(c.nMessageID));
            EXPECT_EQ(m_messages.Messages()[0].flags, static_cast<UINT>(MB_OK));
            EXPECT_EQ(view.GetItemCount(), 1);
            Close(c.kind);
        }
        EXPECT_TRUE(CTavObject::m_Map.IsActive(nTav));
        EXPECT_TRUE(CLocResObject::m_Map.IsActive(nRes));
    }

    // Right click opens the type's popup of menu 185 at the cursor, with or without a row under it;
    // its Delete reaches the overview and acts on the row clicked.
    TEST_P(OverviewViewTest, RightClickOpensTheTypesPopupAtTheCursor)
    {
        ASSERT_TRUE(StartEmpty());
        StoreOverviewRecord(*m_pApp, OVERVIEW_WEB_BOX_VAR_DID, u"0800 1");
        StoreOverviewRecord(*m_pApp, OVERVIEW_WEB_BOX_VAR_DID, u"0800 2");
        COverviewView& view = Open(OVERVIEW_WEB_BOX_VAR_DID);

        Popup below = RightClick(view, -1);
        ASSERT_TRUE(below.shown);
        EXPECT_EQ(below.items,
            (std::vector<std::pair<std::string, UINT>> {
                { "&New", 32837 }, { "&Delete\tDel", 32838 }, { "-", 0 }, { "Properties\tAlt+Enter", 32839 } }));
        EXPECT_EQ(below.at.x, 345);
        EXPECT_EQ(below.at.y, 267);
        EXPECT_FALSE(Has(below.enabled, 32838));
        EXPECT_FALSE(Has(below.enabled, 32839));
        EXPECT_TRUE(Has(below.enabled, 32837));

        // The row under the pointer is selected first; "&Delete" asks about it.
        m_messages.Answer(IDYES);
        Popup onRow = RightClick(view, 1, [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_D); });
        ASSERT_TRUE(onRow.shown);
        EXPECT_TRUE(Has(onRow.enabled, 32838));
        ASSERT_TRUE(AfxPumpMessagesUntil([&] { return !m_messages.Messages().empty(); }, 3000));
        EXPECT_EQ(m_messages.Messages()[0].text, LoadResString(62574));
        Settle();
        EXPECT_EQ(Column(view, 0), std::vector<std::string> { "0800 1" });

        // Every type shows its own popup, with its own Delete and Properties.
        for (int k = 0; k < OVERVIEW_COUNT; ++k) {
            const auto kind = static_cast<OverviewKind>(k);
            const COverviewType& type = GetOverviewType(kind);
            Popup p = RightClick(Open(kind), -1);
            ASSERT_TRUE(p.shown) << kind;
            std::vector<UINT> ids;
            for (const auto& item : p.items)
                ids.push_back(item.second);
            EXPECT_TRUE(Has(ids, type.m_nDeleteID)) << kind;
            EXPECT_TRUE(Has(ids, type.m_nPropertiesID)) << kind;
            EXPECT_EQ(Has(ids, ID_TAV_SET_DEFAULT) || Has(ids, ID_LOC_RES_SET_DEFAULT), type.HasDefault()) << kind;
            Close(kind);
        }
    }

    // Without a selection Del and Alt+Enter do nothing and the toolbar's Delete and Properties are
    // grey; with one, Alt+Enter and a double click open the record's sheet over the overview.
    TEST_P(OverviewViewTest, KeysAndToolbarFollowTheSelection)
    {
        ASSERT_TRUE(StartEmpty());
        const LONG nID = StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"555");
        COverviewView& view = Open(OVERVIEW_DID);
        view.SetFocus();
        Settle();
        EXPECT_FALSE(ButtonEnabled(ID_DELETE));
        EXPECT_FALSE(ButtonEnabled(ID_PROPERTIES));
        Key(view, Qt::Key_Delete);
        Key(view, Qt::Key_Return, Qt::AltModifier);
        EXPECT_TRUE(m_messages.Messages().empty());
        EXPECT_TRUE(m_pApp->m_editSheets.empty());

        Click(view, 0);
        EXPECT_TRUE(ButtonEnabled(ID_DELETE));
        EXPECT_TRUE(ButtonEnabled(ID_PROPERTIES));
        Key(view, Qt::Key_Return, Qt::AltModifier);
        ASSERT_EQ(m_pApp->m_editSheets.size(), 1u);
        QTest::mouseDClick(Viewport(view), Qt::LeftButton, {}, RowPoint(view, 0));
        Settle();
        ASSERT_EQ(m_pApp->m_editSheets.size(), 2u);
        // The toolbar's Properties goes the same way.
        Frame().SendMessage(WM_COMMAND, ID_PROPERTIES);
        ASSERT_EQ(m_pApp->m_editSheets.size(), 3u);
        for (const auto& sheet : m_pApp->m_editSheets) {
            EXPECT_EQ(sheet.nTitleID, 161u) << "DID Properties";
            EXPECT_EQ(sheet.pParent, &view);
            auto* pDID = dynamic_cast<CDIDObject*>(sheet.pRecord.get());
            ASSERT_NE(pDID, nullptr);
            EXPECT_EQ(pDID->m_nID, nID);
            EXPECT_EQ(pDID->m_strDID, CString(u"555"));
        }
        EXPECT_TRUE(m_pApp->m_sheets.empty());
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    // Set As Default stores the selected Tav or restriction as the default setting; it is greyed
    // on the row that is the default already, and undo restores the previous default.
    TEST_P(OverviewViewTest, SetAsDefaultStoresTheSelectedRecord)
    {
        ASSERT_TRUE(StartEmpty());
        const struct {
            OverviewKind kind;
            UINT nCommand;
            LONG nSetting;
        } cases[] = { { OVERVIEW_TAV, ID_TAV_SET_DEFAULT, GS_DEFAULT_TAV },
            { OVERVIEW_LOC_RES, ID_LOC_RES_SET_DEFAULT, GS_DEFAULT_RESTRICTION_ID } };
        for (const auto& c : cases) {
            const LONG nA = StoreOverviewRecord(*m_pApp, c.kind, u"A");
            const LONG nB = StoreOverviewRecord(*m_pApp, c.kind, u"B");
            const LONG nBefore = GetSettingLong(c.nSetting, false);
            COverviewView& view = Open(c.kind);
            ASSERT_EQ(view.FindRow(nA), 0);
            Click(view, 0);
            EXPECT_TRUE(Has(RightClick(view, 0).enabled, c.nCommand)) << c.kind;
            Frame().SendMessage(WM_COMMAND, c.nCommand);
            EXPECT_EQ(GetSettingLong(c.nSetting, false), nA);
            EXPECT_FALSE(Has(RightClick(view, 0).enabled, c.nCommand));
            EXPECT_TRUE(Has(RightClick(view, 1).enabled, c.nCommand));
            // Without a selection it is grey as well (a right click below the rows selects none).
            EXPECT_FALSE(Has(RightClick(view, -1).enabled, c.nCommand));
            EXPECT_EQ(view.FindRow(nB), 1);
            Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO);
            EXPECT_EQ(GetSettingLong(c.nSetting, false), nBefore);
            Close(c.kind);
        }
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    // A screen reader reads an open overview as a table: the column titles, every row's cells with
    // the texts the overview shows, and the row the user selected.
    TEST_P(OverviewViewTest, AnOpenOverviewReadsAsATableThroughAccessibility)
    {
        ASSERT_TRUE(StartEmpty());
        const LONG nTav = StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"North");
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a10", nTav);
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a2", nTav);
        COverviewView& view = Open(OVERVIEW_DID);
        Click(view, 1);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.GetSafeWidget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::Table);
        QAccessibleTableInterface* table = list->tableInterface();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->columnCount(), 2);
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(
            table->columnDescription(0).toStdString(), LoadResString(view.GetType().m_columns[0].nTitleID).ToUtf8());
        const Rows shown = Texts(view);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(table->cellAt(r, c)->text(QAccessible::Name).toStdString(), shown[r][c]) << r << "," << c;
        EXPECT_EQ(shown[0][0], "a2");
        EXPECT_EQ(shown[1][1], "North");
        EXPECT_EQ(table->selectedRows(), QList<int> { 1 });
        EXPECT_TRUE(table->cellAt(1, 0)->state().selected);
        EXPECT_FALSE(table->cellAt(0, 0)->state().selected);
    }

    // While the user works in another window (a record's sheet), a stored change tells a screen
    // reader that the record's row changed and a new record that a row came, but pulls no focus
    // into the overview; the rows are told one by one, never as a new table.
    TEST_P(OverviewViewTest, StoresWhileTheUserIsElsewhereAnnounceTheirRowsButNoFocus)
    {
        using Change = QAccessibleTableModelChangeEvent;
        ASSERT_TRUE(StartEmpty());
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a1");
        const LONG nID = StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a2");
        COverviewView& view = Open(OVERVIEW_DID);
        Click(view, 0);
        ASSERT_NE(QAccessible::queryAccessibleInterface(view.GetSafeWidget()), nullptr);
        CWnd sheet;
        ASSERT_TRUE(sheet.Create(u"sheet", WS_OVERLAPPED | WS_VISIBLE, RECT { 50, 50, 350, 250 }, nullptr, 0));
        CEdit field;
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 10, 10, 100, 30 }, &sheet, 1));
        ASSERT_TRUE(testsupport::ActivateWindow(sheet.GetSafeWidget()));
        field.SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), &field);

        int nFocusEvents = 0;
        std::vector<std::pair<Change::ModelChangeType, int>> rows;
        SetAccessibilityObserver([&](QAccessibleEvent* event) {
            if (event->type() == QAccessible::Focus)
                ++nFocusEvents;
            else if (event->type() == QAccessible::TableModelChanged)
                rows.emplace_back(
                    static_cast<Change*>(event)->modelChangeType(), static_cast<Change*>(event)->firstRow());
        });
        CDIDObject changed = *CDIDObject::m_Map.GetAt(nID);
        changed.m_strDID = u"a3";
        ASSERT_TRUE(m_pApp->ApplyDIDObject(changed));
        const bool bChanged = std::count(rows.begin(), rows.end(), std::pair { Change::DataChanged, 1 }) > 0;
        rows.clear();
        StoreOverviewRecord(*m_pApp, OVERVIEW_DID, u"a4");
        SetAccessibilityObserver(nullptr);

        EXPECT_EQ(nFocusEvents, 0);
        EXPECT_TRUE(bChanged);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair { Change::RowsInserted, 2 }), 1);
        for (const auto& [type, nRow] : rows)
            EXPECT_NE(type, Change::ModelReset) << nRow;
        EXPECT_EQ(CWnd::GetFocus(), &field);
        EXPECT_EQ(Column(view, 0), (std::vector<std::string> { "a1", "a3", "a4" }));
    }

    // A Tav whose data source is a connect string with its password: the overview's cell, its tip
    // and a screen reader show "*****" in its place; the page still edits the real text.
    TEST_P(OverviewViewTest, TheTavOverviewNeverShowsAConnectPassword)
    {
        ASSERT_TRUE(StartEmpty());
        CTavObject tav;
        tav.m_strName = u"North";
        tav.m_strDSN = u"pWd=Tz8qLm2;Driver={PostgreSQL};Server=db";
        ASSERT_TRUE(m_pApp->ApplyTavObject(tav));
        COverviewView& view = Open(OVERVIEW_TAV);
        ASSERT_EQ(view.GetItemCount(), 1);
        EXPECT_EQ(view.GetItemText(0, 1).ToUtf8(), "pWd=*****");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.GetSafeWidget());
        ASSERT_NE(list->tableInterface(), nullptr);
        EXPECT_EQ(list->tableInterface()->cellAt(0, 1)->text(QAccessible::Name).toStdString(), "pWd=*****");

        // Cut off in a narrow column, the cell shows its whole text in a tip.
        view.SetColumnWidth(1, 24);
        Settle();
        RECT cell {};
        ASSERT_TRUE(view.GetSubItemRect(0, 1, LVIR_LABEL, cell));
        view.ClientToScreen(&cell);
        QWidget* viewport = Viewport(view);
        const QPoint at = viewport->mapFromGlobal(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        QCursor::setPos(viewport->mapToGlobal(at));
        QTest::mouseMove(viewport, at);
        Settle();
        std::vector<std::string> tips;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QAccessibleInterface* iface = top->isVisible() ? QAccessible::queryAccessibleInterface(top) : nullptr;
            if (iface && iface->role() == QAccessible::ToolTip)
                tips.push_back(iface->text(QAccessible::Name).toStdString());
        }
        EXPECT_EQ(tips, std::vector<std::string> { "pWd=*****" });
        EXPECT_EQ(CTavObject::m_Map.GetAt(tav.m_nID)->m_strDSN, tav.m_strDSN);
    }

    INSTANTIATE_DATABASE_TEST(OverviewViewTest);

} // namespace
} // namespace appui
