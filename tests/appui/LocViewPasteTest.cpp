// Copy and Paste on the location overview as a user does them: a row clicked, Ctrl+C, Ctrl+V and
// the context menu; the page and the count dialog answered with keys and clicks.
#include "app/LocPasteJob.h"
#include "app/NumPasteDlg.h"
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "app/records/RecordViews.h"
#include "platform/db/DBStatement.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertySheet.h"
#include "store/ExternalDiallerObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "tests/appui/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace appui {
namespace {

    class LocViewPasteTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            // A batch ends at its count alone: the time cut would split batches on a busy machine.
            CLocPasteJob::SetBatchLimits(250, 3600000);
            MainWindowTest::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE(Start());
            CDialog::SetModalHook([this](CDialog& dlg) { OnModal(dlg); });
        }
        void TearDown() override
        {
            CDialog::SetModalHook(nullptr);
            CMenu::SetTrackHook(nullptr);
            CLocPasteJob::SetBatchLimits(250, 100);
            MainWindowTest::TearDown();
        }

        // The dialogs the paste opens, answered in the loop: the sheet by m_sheet (then OK), the
        // count dialog with m_count typed and Enter, or Escape when m_count is empty. Each is
        // noted in m_shown: "sheet <number>" or "count".
        void OnModal(CDialog& dlg)
        {
            CDialog* p = &dlg;
            if (auto* pSheet = dynamic_cast<CPropertySheet*>(p)) {
                dlg.PostCall([this, pSheet] {
                    testsupport::ActivateWindow(pSheet->GetSafeWidget());
                    auto* pPage = static_cast<CLocPage*>(pSheet->GetActivePage());
                    CString number;
                    pPage->GetDlgItemText(IDC_LOC_NUMBER, number);
                    m_shown.push_back("sheet " + number.ToUtf8());
                    if (m_sheet)
                        m_sheet(*pPage);
                    QTest::mouseClick(pSheet->GetDlgItem(IDOK)->GetSafeWidget(), Qt::LeftButton);
                });
            } else if (dlg.GetTemplateID() == IDD_NUM_PASTE) {
                dlg.PostCall([this, p] {
                    testsupport::ActivateWindow(p->GetSafeWidget());
                    m_shown.push_back("count");
                    p->GetDlgItem(IDC_NUM_PASTE_COUNT)->SetFocus();
                    if (m_count.isEmpty()) {
                        testsupport::PressKey(Qt::Key_Escape);
                        return;
                    }
                    testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
                    testsupport::TypeText(m_count);
                    testsupport::PressKey(Qt::Key_Return);
                });
            }
        }

        CLocView& OpenLocations()
        {
            if (!m_pApp->m_pLocView)
                MenuAction(ID_VIEW_LOC)->trigger();
            Settle();
            auto* pView = dynamic_cast<CLocView*>(m_pApp->m_pLocView);
            EXPECT_NE(pView, nullptr);
            Frame().MoveWindow(RECT { 0, 0, 900, 600 });
            Frame().ShowWindow(SW_SHOW);
            pView->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
            Settle();
            return *pView;
        }
        static QWidget* Viewport(CLocView& view)
        {
            return static_cast<QAbstractScrollArea*>(view.GetSafeWidget())->viewport();
        }
        // The middle of the row's first cell in the viewport (the header lies above it).
        static QPoint RowPoint(CLocView& view, int nRow)
        {
            RECT rc {};
            EXPECT_TRUE(view.GetItemRect(nRow, &rc, LVIR_LABEL));
            RECT header {};
            view.GetHeaderCtrl()->GetClientRect(&header);
            return QPoint(rc.left + 8, (rc.top + rc.bottom) / 2 - (header.bottom - header.top));
        }
        static void ClickRow(CLocView& view, int nRow)
        {
            QTest::mouseClick(Viewport(view), Qt::LeftButton, {}, RowPoint(view, nRow));
            Settle();
        }
        static void Key(CLocView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
        {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : view.GetSafeWidget(), key, modifiers);
            Settle();
        }
        // Right-clicks row nRow (-1: below the rows); the enabled commands of the popup, and
        // chooses nChoose from it (0: Escape).
        std::vector<UINT> ContextMenu(CLocView& view, int nRow, UINT nChoose)
        {
            std::vector<UINT> enabled;
            CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT) {
                for (QAction* a : menu->actions())
                    if (a->isEnabled() && a->data().isValid())
                        enabled.push_back(a->data().toUInt());
                AfxPostCall([menu, nChoose] {
                    for (QAction* a : menu->actions())
                        if (nChoose && a->data().isValid() && a->data().toUInt() == nChoose) {
                            menu->setActiveAction(a);
                            QTest::keyClick(menu, Qt::Key_Return);
                            return;
                        }
                    QTest::keyClick(menu, Qt::Key_Escape);
                });
            });
            const QPoint at = nRow >= 0 ? RowPoint(view, nRow) : QPoint(8, Viewport(view)->height() - 4);
            QTest::mouseClick(Viewport(view), Qt::RightButton, {}, at);
            Settle();
            CMenu::SetTrackHook(nullptr);
            // The chosen command arrives from the loop.
            Settle();
            return enabled;
        }
        static bool Has(const std::vector<UINT>& ids, UINT nID)
        {
            return std::find(ids.begin(), ids.end(), nID) != ids.end();
        }

        LONG Store(const char16_t* name, const char16_t* number)
        {
            CLocObject loc;
            loc.m_strName = name;
            loc.m_strNumber = number;
            EXPECT_TRUE(m_pApp->ApplyLocObject(loc));
            return loc.m_nID;
        }
        // The stored locations after nAfter, as "name|number", by id.
        std::vector<std::string> StoredAfter(LONG nAfter)
        {
            CDatabase db;
            db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
            CDBStatement statement(db);
            statement.Execute(db.QuoteNames(u"SELECT [LocationID], [LocationName], [Number] FROM [Locations] "
                                            u"WHERE [LocationID] > ? ORDER BY [LocationID]"),
                { nAfter });
            std::vector<std::string> rows;
            while (statement.Fetch())
                rows.push_back(statement.GetValue(0).AsText().ToUtf8() + "|" + statement.GetValue(1).AsText().ToUtf8()
                    + "|" + statement.GetValue(2).AsText().ToUtf8());
            statement.Close();
            return rows;
        }
        static std::string Row(LONG nID, const char* number)
        {
            return std::to_string(nID) + "|Desk ID " + std::to_string(nID) + "|" + number;
        }

        // A new record of type T that loc refers to in field, stored, then deleted.
        template <class T>
        void ReferToAGoneRecord(bool (CMerivaneApp::*apply)(T&), CLocObject& loc, LONG CLocObject::*field)
        {
            T record;
            record.m_strName = u"Gone";
            ASSERT_TRUE((m_pApp.get()->*apply)(record));
            loc.*field = record.m_nID;
            ASSERT_TRUE(m_pApp->ApplyLocObject(loc));
            record.m_bDeleted = true;
            ASSERT_TRUE((m_pApp.get()->*apply)(record));
        }

        std::vector<std::string> m_shown;
        std::function<void(CLocPage&)> m_sheet;
        QString m_count;
    };

    TEST_P(LocViewPasteTest, CopyAndPasteOfDeskThroughThePageThenManyAtOnce)
    {
        const LONG nDesk = Store(u"Desk", u"100");
        const LONG nUsed = Store(u"Used", u"103");
        CLocView& view = OpenLocations();

        // Nothing selected: Copy disabled; nothing copied yet: Paste disabled.
        std::vector<UINT> enabled = ContextMenu(view, -1, 0);
        EXPECT_FALSE(Has(enabled, ID_LOC_COPY));
        EXPECT_FALSE(Has(enabled, ID_LOC_PASTE));

        const int nRows = view.GetItemCount();
        ClickRow(view, view.FindRow(nDesk));
        Key(view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(m_pApp->m_nCopiedLocationID, nDesk);
        EXPECT_EQ(m_pApp->m_nCopiedKind, 0);

        // The first Paste shows the clone numbered 101 in the page; accepted unchanged.
        Key(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_shown, (std::vector<std::string> { "sheet 101" }));
        std::vector<std::string> stored = StoredAfter(nUsed);
        ASSERT_EQ(stored.size(), 1u);
        const LONG nFirst = std::stol(stored[0]);
        EXPECT_EQ(stored[0], Row(nFirst, "101"));
        EXPECT_TRUE(view.m_bPasteConfirmed);
        EXPECT_EQ(view.GetItemCount(), nRows + 1);

        // Then three at once: the next free numbers, 103 skipped.
        m_shown.clear();
        m_count = "3";
        Key(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_shown, (std::vector<std::string> { "count" }));
        stored = StoredAfter(nFirst);
        ASSERT_EQ(stored.size(), 3u);
        const char* numbers[] = { "102", "104", "105" };
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i], Row(std::stol(stored[i]), numbers[i]));
        EXPECT_EQ(view.GetItemCount(), nRows + 4);
    }

    TEST_P(LocViewPasteTest, ACancelledCountPastesOneThroughThePageAndAChangeKeepsThePage)
    {
        const LONG nDesk = Store(u"Desk", u"100");
        CLocView& view = OpenLocations();
        // Copy and Paste from the context menu; the first clone accepted unchanged.
        std::vector<UINT> enabled = ContextMenu(view, view.FindRow(nDesk), ID_LOC_COPY);
        EXPECT_TRUE(Has(enabled, ID_LOC_COPY));
        EXPECT_EQ(m_pApp->m_nCopiedLocationID, nDesk);
        enabled = ContextMenu(view, view.FindRow(nDesk), ID_LOC_PASTE);
        EXPECT_TRUE(Has(enabled, ID_LOC_PASTE));
        EXPECT_EQ(m_shown, (std::vector<std::string> { "sheet 101" }));
        EXPECT_TRUE(view.m_bPasteConfirmed);

        // The count dialog cancelled: one clone through the page, where the user changes a field.
        m_shown.clear();
        m_count.clear();
        m_sheet = [](CLocPage& page) {
            page.GetDlgItem(IDC_LOC_DESCRIPTION)->SetFocus();
            testsupport::TypeText("by the door");
        };
        ContextMenu(view, view.FindRow(nDesk), ID_LOC_PASTE);
        EXPECT_EQ(m_shown, (std::vector<std::string> { "count", "sheet 102" }));
        EXPECT_FALSE(view.m_bPasteConfirmed);

        // Changed: the next Paste goes through the page again.
        m_shown.clear();
        m_sheet = nullptr;
        Key(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_shown, (std::vector<std::string> { "sheet 103" }));
        EXPECT_TRUE(view.m_bPasteConfirmed);
        EXPECT_EQ(StoredAfter(nDesk).size(), 3u);
    }

    TEST_P(LocViewPasteTest, TheCopiedLocationOutlivesItsOverview)
    {
        const LONG nDesk = Store(u"Desk", u"100");
        CLocView& first = OpenLocations();
        ClickRow(first, first.FindRow(nDesk));
        Key(first, Qt::Key_C, Qt::ControlModifier);
        MenuAction(ID_VIEW_LOC)->trigger();
        ASSERT_TRUE(AfxPumpMessagesUntil([&] { return m_pApp->m_pLocView == nullptr; }, 3000));

        // A new overview: nothing selected, so no Copy, but Paste of the earlier copy, through
        // the page (the new overview has confirmed nothing).
        CLocView& second = OpenLocations();
        const std::vector<UINT> enabled = ContextMenu(second, -1, ID_LOC_PASTE);
        EXPECT_FALSE(Has(enabled, ID_LOC_COPY));
        EXPECT_TRUE(Has(enabled, ID_LOC_PASTE));
        EXPECT_EQ(m_shown, (std::vector<std::string> { "sheet 101" }));
    }

    TEST_P(LocViewPasteTest, ACloneWhoseReferencedRecordIsGoneIsConfirmedWhenAcceptedUnchanged)
    {
        // The copied location names a statistics Tav, a restriction or a dialler that was deleted
        // since: the page shows none and stores -1, which is what the proposal becomes too.
        struct Case {
            const char* what;
            std::function<void(CLocObject&)> refer;
        };
        const Case cases[] = {
            { "statistics Tav",
                [this](CLocObject& loc) {
                    ReferToAGoneRecord(&CMerivaneApp::ApplyTavObject, loc, &CLocObject::m_nTavIDToStoreStats);
                } },
            { "restriction",
                [this](CLocObject& loc) {
                    ReferToAGoneRecord(&CMerivaneApp::ApplyLocResObject, loc, &CLocObject::m_nRestrictionID);
                } },
            { "external dialler",
                [this](CLocObject& loc) {
                    ReferToAGoneRecord(
                        &CMerivaneApp::ApplyExternalDiallerObject, loc, &CLocObject::m_nExternalDiallerID);
                } },
        };
        CLocView& view = OpenLocations();
        int nNumber = 100;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CString number;
            number.Format(u"%d", nNumber += 100);
            CLocObject loc;
            loc.m_strName.Format(u"Desk %s", number);
            loc.m_strNumber = number;
            ASSERT_TRUE(m_pApp->ApplyLocObject(loc));
            c.refer(loc);
            ClickRow(view, view.FindRow(loc.m_nID));
            Key(view, Qt::Key_C, Qt::ControlModifier);
            m_shown.clear();
            Key(view, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(m_shown, (std::vector<std::string> { "sheet " + std::to_string(nNumber + 1) }));
            EXPECT_TRUE(view.m_bPasteConfirmed);
        }
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    INSTANTIATE_DATABASE_TEST(LocViewPasteTest);

} // namespace
} // namespace appui
