// The location page in its sheet over the real program, driven as a user does: keys typed into
// the fields, the type picked with the keyboard, boxes ticked with the space bar, OK clicked.
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "app/SelectDlg.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/NetworkComputers.h"
#include "platform/ui/PropertySheet.h"
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/appui/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace appui {
namespace {

    // It returns the names the test set and reports success, so the page's computer list depends
    // on the test rather than on the network.
    class CFixedLookup : public INetworkComputerLookup {
    public:
        bool LookUpComputers(std::vector<CString>& names) override
        {
            names = m_names;
            return true;
        }
        std::vector<CString> m_names;
    };

    class LocPageTest : public MainWindowTest {
    protected:
        // A skipped engine returns before anything is replaced; TearDown restores
        // m_pPreviousLookup in either case.
        void SetUp() override
        {
            MainWindowTest::SetUp();
            if (IsSkipped())
                return;
            m_pPreviousLookup = SetNetworkComputerLookup(&m_lookup);
            // The static is emptied on both sides of every test, so no test starts with names that
            // an earlier one left there.
            CMerivaneApp::s_strComputerNames.Empty();
            ASSERT_TRUE(Start());
            // The computer list starts switched off; only the test that needs it switches it on.
            m_pApp->m_bShowComputerNames = false;
        }
        void TearDown() override
        {
            // The hooks that tests install capture their locals by reference, so none may outlive
            // the test.
            CDialog::SetModalHook(nullptr);
            CMerivaneApp::s_strComputerNames.Empty();
            SetNetworkComputerLookup(m_pPreviousLookup);
            MainWindowTest::TearDown();
        }

        // Runs the location page over record in its sheet; steps act in it as the user. The sheet
        // is cancelled when the steps leave it open. Whether the steps left it open goes to
        // m_bStayedOpen.
        INT_PTR RunPage(CLocObject& record, std::function<void(CLocPage&)> steps)
        {
            // Both the page and the sheet live on this stack frame. The hook acts only on this
            // sheet, so dialogs opened from inside it, such as the select dialog, are left to the
            // steps. PostCall runs the steps once the sheet's modal loop is running. A sheet still
            // visible after the steps means OK was refused, so it is cancelled here. The result is
            // IDOK when OK closed the sheet and IDCANCEL when this code did.
            CLocPage page;
            page.m_pRecord = &record;
            CPropertySheet sheet(IDS_LOC_PROPERTIES, &Frame());
            sheet.AddPage(&page);
            m_bStayedOpen = false;
            bool bStepsRan = false;
            CDialog::SetModalHook([&](CDialog& shown) {
                if (&shown != &sheet)
                    return;
                shown.PostCall([&] {
                    EXPECT_TRUE(testsupport::ActivateWindow(sheet.GetSafeWidget()));
                    bStepsRan = true;
                    steps(page);
                    // After an accepted OK the sheet may already be gone, so its handle is checked
                    // before its visibility.
                    if (sheet.GetSafeHwnd() && sheet.IsWindowVisible()) {
                        m_bStayedOpen = true;
                        sheet.EndDialog(IDCANCEL);
                    }
                });
            });
            // This call blocks until the posted steps, or the cancel after them, end the sheet.
            const INT_PTR nResult = sheet.DoModal();
            CDialog::SetModalHook(nullptr);
            // Steps that never ran checked nothing.
            EXPECT_TRUE(bStepsRan) << "the sheet never showed its page";
            return nResult;
        }

        // Types text over the field's content.
        static void TypeInto(CLocPage& page, int nID, const QString& text)
        {
            // Ctrl+A selects all of the field's content, so the typed text replaces it; an empty
            // text is entered with Delete, because typing nothing would leave the old content in
            // place.
            page.GetDlgItem(nID)->SetFocus();
            testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
            if (text.isEmpty())
                testsupport::PressKey(Qt::Key_Delete);
            else
                testsupport::TypeText(text);
        }
        // Picks the type with the keyboard from the top of the list.
        static void PickType(CLocPage& page, int nType)
        {
            // Home goes to the first entry and each Down moves one entry further, so type n is the
            // entry at index n. For example, PickType(page, 4) is Home followed by four Downs.
            page.GetDlgItem(IDC_LOC_TYPE)->SetFocus();
            testsupport::PressKey(Qt::Key_Home);
            for (int i = 0; i < nType; ++i)
                testsupport::PressKey(Qt::Key_Down);
        }
        // Each key to the widget that has the focus at that moment, as a keyboard gives them.
        static void TypeKeys(const char* text)
        {
            for (const char* p = text; *p; ++p)
                testsupport::TypeText(QString(QChar(*p)));
        }
        static void Tick(CLocPage& page, int nID)
        {
            // Space toggles the box: a clear box becomes ticked and a ticked box becomes clear.
            page.GetDlgItem(nID)->SetFocus();
            testsupport::PressKey(Qt::Key_Space);
        }
        static void ClickOK(CLocPage& page)
        {
            // OK belongs to the sheet, which is the page's parent, not to the page itself.
            QWidget* ok = page.GetParent()->GetDlgItem(IDOK)->GetSafeWidget();
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        static CString Text(CLocPage& page, int nID)
        {
            CString text;
            page.GetDlgItemText(nID, text);
            return text;
        }

        // Saves a location through the application, so the checks in the page have real neighbours
        // to compare with; it returns the id the save assigned.
        LONG Store(const char16_t* name, const char16_t* number, const char16_t* cli, LONG nType)
        {
            CLocObject loc;
            loc.m_strName = name;
            loc.m_strNumber = number;
            loc.m_strCLI = cli;
            loc.m_nLocationType = nType;
            EXPECT_TRUE(m_pApp->ApplyLocObject(loc));
            return loc.m_nID;
        }
        // A column of the stored location as text.
        std::string Stored(LONG nID, const char* column)
        {
            CDatabase db;
            db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
            CDBStatement statement(db);
            CString sql;
            sql.Format(u"SELECT [%s] FROM [Locations] WHERE [LocationID] = ?", CString::FromUtf8(column));
            statement.Execute(db.QuoteNames(sql), { nID });
            std::string value = statement.Fetch() ? statement.GetValue(0).AsText().ToUtf8() : "missing";
            statement.Close();
            return value;
        }
        std::vector<std::string> Messages() const
        {
            // The texts of the messages recorded so far, in the order they came; a test clears
            // m_messages before each case.
            std::vector<std::string> texts;
            for (const auto& message : m_messages.Messages())
                texts.push_back(message.text.ToUtf8());
            return texts;
        }

        CFixedLookup m_lookup;
        INetworkComputerLookup* m_pPreviousLookup = nullptr;
        bool m_bStayedOpen = false;
    };

    // S shown, H hidden over these controls; E enabled, D disabled over the second list.
    constexpr int kShown[] = { IDC_LOC_NUMBER, IDC_LOC_IP_ADDRESS, IDC_LOC_GW_LABEL, IDC_LOC_CATI_SOFT_PHONE,
        IDC_LOC_SUPERVISOR_SOFT_PHONE, IDC_LOC_BUSY_LABEL, IDC_LOC_BUSY_ON_CALLS, IDC_LOC_CATI_DIALS_QUORVEX,
        IDC_LOC_SUPERVISOR_DIALS_QUORVEX, IDC_LOC_EXTERNAL_DIALLER, IDC_LOC_SELECT_EXTERNAL_DIALLER };
    // Like kShown, each entry becomes one letter in list order: CLI, number, Cati use, Supervisor
    // use. For example, "DDED" means only Cati use is enabled.
    constexpr int kEnabled[] = { IDC_LOC_CLI, IDC_LOC_NUMBER, IDC_LOC_CATI_USE, IDC_LOC_SUPERVISOR_USE };

    std::string ShownLetters(CLocPage& page)
    {
        std::string letters;
        for (int nID : kShown)
            letters += page.GetDlgItem(nID)->IsWindowVisible() ? 'S' : 'H';
        return letters;
    }
    // The cast assumes a button; only BST_CHECKED counts as ticked.
    bool Checked(CLocPage& page, int nID)
    {
        return dynamic_cast<CButton*>(page.GetDlgItem(nID))->GetCheck() == BST_CHECKED;
    }
    std::string EnabledLetters(CLocPage& page)
    {
        std::string letters;
        for (int nID : kEnabled)
            letters += page.GetDlgItem(nID)->IsWindowEnabled() ? 'E' : 'D';
        return letters;
    }

    // Every case opens a fresh, unstored record, and the steps never click OK, so RunPage cancels
    // each sheet and nothing is stored. As a worked example, type 7 gives "SHHHHSHHHSS": the
    // number, the busy label (relabelled "External Dialler"), the dialler field and its select
    // button are shown, and the other controls are hidden.
    TEST_P(LocPageTest, TheTypeRulesOverTheEightTypesAndTheSoftPhones)
    {
        struct Case {
            int nType;
            int nTick; // a soft-phone box ticked after the type was picked, or 0
            const char* label;
            const char* busyLabel;
            const char* shown;
            const char* enabled;
            bool bCatiUse, bSupervisorUse;
        };
        const Case cases[] = {
            { 0, 0, "MSI Port", "Busy on # calls", "SHHHHHHHHHH", "EEEE", true, true },
            { 1, 0, "MSI Port", "Busy on # calls", "SHHHHHHHHHH", "EEEE", true, true },
            { 2, 0, "Phone number", "Busy on # calls", "SHHHHHHHHHH", "EEEE", true, true },
            { 3, 0, "Phone number", "Busy on # calls", "SHHHHHHHHHH", "EEEE", true, true },
            { 4, 0, "IP or Number", "Busy on # calls", "SSSSSSSHHHH", "EEEE", true, true },
            { 5, 0, "Tapi Line", "Busy on # calls", "SHHHHHHHHHH", "EEEE", true, true },
            { 6, 0, "CSTA Device", "Busy on # calls", "SHHHHHHHHHH", "EEEE", true, true },
            { 7, 0, "Phone number", "External Dialler", "SHHHHSHHHSS", "EEEE", true, true },
            // Cati soft phone, setting 31 off: busy calls hidden, the line disabled, "Cati dials
            // Quorvex" shown, Supervisor cleared and disabled.
            { 4, IDC_LOC_CATI_SOFT_PHONE, "IP or Number", "Busy on # calls", "SSSSSHHSHHH", "DDED", true, false },
            { 4, IDC_LOC_SUPERVISOR_SOFT_PHONE, "IP or Number", "Busy on # calls", "SSSSSHHHSHH", "DDDE", false, true },
        };
        for (const Case& c : cases) {
            // Names the type and the ticked box in any failure, since one loop runs all ten cases.
            SCOPED_TRACE("type " + std::to_string(c.nType) + " tick " + std::to_string(c.nTick));
            CLocObject record;
            record.m_strName = u"Desk";
            RunPage(record, [&](CLocPage& page) {
                PickType(page, c.nType);
                if (c.nTick)
                    Tick(page, c.nTick);
                EXPECT_EQ(Text(page, IDC_LOC_NUMBER_LABEL).ToUtf8(), c.label);
                EXPECT_EQ(Text(page, IDC_LOC_BUSY_LABEL).ToUtf8(), c.busyLabel);
                EXPECT_EQ(ShownLetters(page), c.shown);
                EXPECT_EQ(EnabledLetters(page), c.enabled);
                EXPECT_EQ(Checked(page, IDC_LOC_CATI_USE), c.bCatiUse);
                EXPECT_EQ(Checked(page, IDC_LOC_SUPERVISOR_USE), c.bSupervisorUse);
            });
        }
    }

    TEST_P(LocPageTest, TheChecksOfOkInOrderWithTheirMessages)
    {
        Store(u"Desk", u"100", u"", 0);
        Store(u"Voip", u"300@10.0.0.1", u"", 4);
        Store(u"Ext2", u"", u"555", 2);
        Store(u"Ext3", u"", u"", 3);
        Store(u"Plain", u"", u"777", 0);

        struct Case {
            const char* name;
            int nType;
            const char* number;
            const char* cli;
            const char* message; // "" for stored
            const char* storedCLI;
        };
        // The cases follow the order of the checks: name present, CLI form, duplicate name,
        // duplicate number, duplicate CLI. Only the first failing check gives a message.
        const Case cases[] = {
            { "", 0, "", "", "Please enter a name", "" },
            { "New", 0, "", "12a", "Wrong CLI", "" },
            { "New", 5, "", "1 2", "Wrong CLI", "" },
            { "Desk", 0, "", "", "A Location record with the same name exists already", "" },
            { "New", 0, "100", "", "A Location record with the same number exists already", "" },
            // Another location's VOIP number never conflicts, nor does an empty number.
            { "New", 0, "300", "  0123 ", "", "0123" },
            { "New", 3, "", "555", "A Location record with the same CLI exists already", "" },
            // Two empty CLIs of types 2 and 3 conflict.
            { "New", 2, "", "", "A Location record with the same CLI exists already", "" },
            // Type 2 against type 0 does not; a VOIP CLI may hold letters.
            { "New", 2, "", "777", "", "777" },
            { "New", 4, "", "sip12a", "", "sip12a" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.nType) + " number " + c.number + " CLI '"
                + c.cli + "'");
            // Without this, messages from earlier cases would be counted in this case's list.
            m_messages.Clear();
            CLocObject record;
            RunPage(record, [&](CLocPage& page) {
                TypeInto(page, IDC_LOC_NAME, QString::fromUtf8(c.name));
                PickType(page, c.nType);
                TypeInto(page, IDC_LOC_NUMBER, QString::fromUtf8(c.number));
                TypeInto(page, IDC_LOC_CLI, QString::fromUtf8(c.cli));
                ClickOK(page);
            });
            // A refused OK leaves the sheet open with exactly one message, and the record keeps
            // the id -1 of one that was never stored.
            if (*c.message) {
                EXPECT_TRUE(m_bStayedOpen);
                EXPECT_EQ(Messages(), std::vector<std::string> { c.message });
                EXPECT_EQ(record.m_nID, -1);
                continue;
            }
            EXPECT_FALSE(m_bStayedOpen);
            EXPECT_TRUE(Messages().empty());
            ASSERT_NE(record.m_nID, -1);
            // The stored CLI is trimmed: "  0123 " is stored as "0123".
            EXPECT_EQ(Stored(record.m_nID, "CLI"), c.storedCLI);
            EXPECT_EQ(Stored(record.m_nID, "LocationType"), std::to_string(c.nType));
            // The next case starts from the same others.
            CLocObject removed(record);
            // The deletion is applied through the application just as a save is.
            removed.m_bDeleted = TRUE;
            EXPECT_TRUE(m_pApp->ApplyLocObject(removed));
        }
    }

    TEST_P(LocPageTest, AVoipNumberAndItsAddressAreStoredInOneTextAndShownSplitAgain)
    {
        CLocObject record;
        EXPECT_EQ(RunPage(record,
                      [&](CLocPage& page) {
                          TypeInto(page, IDC_LOC_NAME, "Phone");
                          PickType(page, 4);
                          TypeInto(page, IDC_LOC_NUMBER, "1234");
                          page.GetDlgItem(IDC_LOC_IP_ADDRESS)->SetFocus();
                          TypeKeys("10.1.2.3");
                          ClickOK(page);
                      }),
            IDOK);
        ASSERT_NE(record.m_nID, -1);
        EXPECT_EQ(Stored(record.m_nID, "Number"), "1234@10.1.2.3");

        // The copy comes from the application's map of records, so the page edits a copy of what
        // was saved.
        CLocObject reopened(*CLocObject::m_Map.GetOrDeleted(record.m_nID));
        RunPage(reopened, [&](CLocPage& page) {
            EXPECT_EQ(Text(page, IDC_LOC_NUMBER).ToUtf8(), "1234");
            BYTE a = 0, b = 0, c = 0, d = 0;
            // GetAddress returns how many of the four parts are filled; 4 means the whole address
            // came back.
            EXPECT_EQ(page.m_wndIPAddress.GetAddress(a, b, c, d), 4);
            EXPECT_EQ(std::vector<int>({ a, b, c, d }), std::vector<int>({ 10, 1, 2, 3 }));
            // Blanking the address stores the number alone.
            page.m_wndIPAddress.SetFocus();
            page.m_wndIPAddress.ClearAddress();
            TypeInto(page, IDC_LOC_NUMBER, "1235");
            ClickOK(page);
        });
        EXPECT_FALSE(m_bStayedOpen);
        EXPECT_EQ(Stored(record.m_nID, "Number"), "1235");
    }

    // With the computer list off (as SetUp leaves it), the box stays disabled and empty even
    // though the lookup has names. An OK that changes only the description keeps the stored "PC7".
    TEST_P(LocPageTest, ComputerNamesOffTheListIsDisabledAndEmptyAndTheNameStays)
    {
        m_lookup.m_names = { u"PC2", u"PC1" };
        CLocObject record;
        record.m_strName = u"Desk";
        record.m_strComputerName = u"PC7";
        ASSERT_TRUE(m_pApp->ApplyLocObject(record));
        RunPage(record, [&](CLocPage& page) {
            EXPECT_FALSE(page.m_wndComputerName.IsWindowEnabled());
            EXPECT_EQ(page.m_wndComputerName.GetCount(), 0);
            TypeInto(page, IDC_LOC_DESCRIPTION, "changed");
            ClickOK(page);
        });
        EXPECT_FALSE(m_bStayedOpen);
        EXPECT_EQ(Stored(record.m_nID, "Description"), "changed");
        EXPECT_EQ(Stored(record.m_nID, "ComputerName"), "PC7");
    }

    // The lookup gives pc3, PC2, PC1, and the box lists "(None)" followed by PC1, PC2, pc3. The
    // stored PC2 is selected, and one Down moves to pc3, which is what OK stores.
    TEST_P(LocPageTest, ComputerNamesFromTheLookupSortedBehindNoneWithTheRecordsNameSelected)
    {
        m_pApp->m_bShowComputerNames = true;
        m_lookup.m_names = { u"pc3", u"PC2", u"PC1" };
        CLocObject record;
        record.m_strName = u"Desk";
        record.m_strComputerName = u"PC2";
        ASSERT_TRUE(m_pApp->ApplyLocObject(record));
        RunPage(record, [&](CLocPage& page) {
            EXPECT_TRUE(page.m_wndComputerName.IsWindowEnabled());
            std::vector<std::string> entries;
            for (int i = 0; i < page.m_wndComputerName.GetCount(); ++i) {
                CString text;
                page.m_wndComputerName.GetLBText(i, text);
                entries.push_back(text.ToUtf8());
            }
            EXPECT_EQ(entries, (std::vector<std::string> { "(None)", "PC1", "PC2", "pc3" }));
            EXPECT_EQ(page.m_wndComputerName.GetWindowText(), CString(u"PC2"));
            // The user picks another computer with the keyboard.
            page.m_wndComputerName.SetFocus();
            testsupport::PressKey(Qt::Key_Down);
            ClickOK(page);
        });
        EXPECT_FALSE(m_bStayedOpen);
        EXPECT_EQ(Stored(record.m_nID, "ComputerName"), "pc3");

        // "(None)" stores no name; a name typed into the field is stored as typed.
        RunPage(record, [&](CLocPage& page) {
            page.m_wndComputerName.SetFocus();
            // From pc3 at index 3, three Ups reach "(None)" at index 0; the fourth leaves the
            // selection there.
            for (int i = 0; i < 4; ++i)
                testsupport::PressKey(Qt::Key_Up);
            ClickOK(page);
        });
        EXPECT_EQ(Stored(record.m_nID, "ComputerName"), "");
        RunPage(record, [&](CLocPage& page) {
            // The computer box accepts typed text, and a name from outside the list is stored as
            // typed.
            TypeInto(page, IDC_LOC_COMPUTER_NAME, "Laptop9");
            ClickOK(page);
        });
        EXPECT_EQ(Stored(record.m_nID, "ComputerName"), "Laptop9");
    }

    // The deleted Tav no longer shows: the stats field is empty and is stored as -1. The Tav list
    // shows only North, but it keeps both ids and stores them with ", " between them, although
    // they were given with "," alone.
    TEST_P(LocPageTest, ReferencesNoLongerActiveShowEmptyAndAreStoredAsMinusOne)
    {
        CTavObject tav;
        tav.m_strName = u"North";
        ASSERT_TRUE(m_pApp->ApplyTavObject(tav));
        CTavObject gone;
        gone.m_strName = u"Gone";
        ASSERT_TRUE(m_pApp->ApplyTavObject(gone));
        gone.m_bDeleted = TRUE;
        ASSERT_TRUE(m_pApp->ApplyTavObject(gone));

        CLocObject record;
        record.m_strName = u"Desk";
        record.m_nTavIDToStoreStats = gone.m_nID;
        record.m_strTavIDs.Format(u"%ld,%ld", gone.m_nID, tav.m_nID);
        ASSERT_TRUE(m_pApp->ApplyLocObject(record));
        RunPage(record, [&](CLocPage& page) {
            EXPECT_EQ(Text(page, IDC_LOC_STATS_TAV), CString());
            EXPECT_EQ(Text(page, IDC_LOC_TAVS), CString(u"North"));
            EXPECT_EQ(Text(page, IDC_LOC_ID), CString::FromUtf8(std::to_string(record.m_nID)));
            TypeInto(page, IDC_LOC_DESCRIPTION, "x");
            ClickOK(page);
        });
        EXPECT_EQ(Stored(record.m_nID, "TAVIDToStoreStats"), "-1");
        // The Tav ids stay, one ", " between them.
        EXPECT_EQ(Stored(record.m_nID, "TAVIDs"), std::to_string(gone.m_nID) + ", " + std::to_string(tav.m_nID));
    }

    TEST_P(LocPageTest, ANewLocationShowsMinusOneAndOkStoresItUntouched)
    {
        CLocObject record;
        record.m_strName = u"Fresh";
        // Result IDOK shows that the sheet was closed by OK, not cancelled by RunPage.
        EXPECT_EQ(RunPage(record,
                      [&](CLocPage& page) {
                          // A new record's id field shows -1; OK without any edits stores it and
                          // assigns a real id.
                          EXPECT_EQ(Text(page, IDC_LOC_ID), CString(u"-1"));
                          ClickOK(page);
                      }),
            IDOK);
        EXPECT_NE(record.m_nID, -1);
        EXPECT_EQ(Stored(record.m_nID, "LocationName"), "Fresh");
    }

    // The select dialog's row whose text is text: its point in the list's viewport.
    QPoint SelectRow(CDialog& dlg, const char16_t* text, QWidget*& viewport)
    {
        // Mouse events for the list go to its viewport, so the point is the centre of the row's
        // label in viewport coordinates. If no row has the text, the test records a failure and
        // gets a null point.
        auto* pList = static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_SELECT_LIST));
        viewport = static_cast<QAbstractScrollArea*>(pList->GetSafeWidget())->viewport();
        for (int i = 0; i < pList->GetItemCount(); ++i) {
            if (pList->GetItemText(i, 0) == CString(text)) {
                RECT rc {};
                pList->GetItemRect(i, &rc, LVIR_LABEL);
                return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            }
        }
        ADD_FAILURE() << "no row " << CString(text).ToUtf8();
        return QPoint();
    }

    // Both Tav selections open the select dialog modally from the page's buttons, each driven by
    // its own hook. The list shows North before South, and the ids are stored in that order too,
    // although South was clicked first.
    TEST_P(LocPageTest, TheSelectionsShowTheChosenNamesAndStoreTheirIds)
    {
        CTavObject north, south;
        north.m_strName = u"North";
        south.m_strName = u"South";
        ASSERT_TRUE(m_pApp->ApplyTavObject(north));
        ASSERT_TRUE(m_pApp->ApplyTavObject(south));
        CLocObject record;
        record.m_strName = u"Desk";
        ASSERT_TRUE(m_pApp->ApplyLocObject(record));

        RunPage(record, [&](CLocPage& page) {
            // Single mode: a double click on the row chooses it.
            CDialog::SetModalHook([](CDialog& dlg) {
                if (dlg.GetTemplateID() != IDD_SELECT)
                    return;
                dlg.PostCall([&dlg] {
                    QWidget* viewport = nullptr;
                    const QPoint at = SelectRow(dlg, u"North", viewport);
                    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
                });
            });
            // The click returns only after the double click has closed the select dialog.
            QTest::mouseClick(page.GetDlgItem(IDC_LOC_SELECT_STATS_TAV)->GetSafeWidget(), Qt::LeftButton);
            EXPECT_EQ(Text(page, IDC_LOC_STATS_TAV), CString(u"North"));

            // Multiple mode: two rows with Ctrl, then OK.
            CDialog::SetModalHook([](CDialog& dlg) {
                if (dlg.GetTemplateID() != IDD_SELECT)
                    return;
                dlg.PostCall([&dlg] {
                    QWidget* viewport = nullptr;
                    const QPoint south = SelectRow(dlg, u"South", viewport);
                    const QPoint north = SelectRow(dlg, u"North", viewport);
                    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, south);
                    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, north);
                    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetSafeWidget(), Qt::LeftButton);
                });
            });
            QTest::mouseClick(page.GetDlgItem(IDC_LOC_SELECT_TAVS)->GetSafeWidget(), Qt::LeftButton);
            EXPECT_EQ(Text(page, IDC_LOC_TAVS), CString(u"North, South"));
            ClickOK(page);
        });
        EXPECT_FALSE(m_bStayedOpen);
        EXPECT_EQ(Stored(record.m_nID, "TAVIDToStoreStats"), std::to_string(north.m_nID));
        EXPECT_EQ(Stored(record.m_nID, "TAVIDs"), std::to_string(north.m_nID) + ", " + std::to_string(south.m_nID));
    }

    // A screen reader reads the page's fields by their labels, and the fields the page only shows
    // as read-only.
    TEST_P(LocPageTest, AScreenReaderReadsTheFieldsByTheirLabelsAndTheShownOnesAsReadOnly)
    {
        CLocObject record;
        record.m_nLocationType = 4;
        struct Field {
            int nID;
            const char* name;
            bool bReadOnly;
        };
        const Field fields[] = {
            { IDC_LOC_ID, "Location ID", true },
            { IDC_LOC_NAME, "Location Name", false },
            { IDC_LOC_IP_ADDRESS, "GW", false },
            { IDC_LOC_CLI, "CLI", false },
            { IDC_LOC_RINGS, "Number of Rings", false },
            { IDC_LOC_TAVS, "TAVs for use", true },
            { IDC_LOC_STATS_TAV, "TAV to store stats", true },
            { IDC_LOC_RESTRICTION, "Restriction", true },
            { IDC_LOC_NUMBER_LABEL, "", true },
        };
        RunPage(record, [&](CLocPage& page) {
            for (const Field& f : fields) {
                SCOPED_TRACE(f.name);
                QAccessibleInterface* iface
                    = QAccessible::queryAccessibleInterface(page.GetDlgItem(f.nID)->GetSafeWidget());
                ASSERT_NE(iface, nullptr);
                EXPECT_EQ(iface->text(QAccessible::Name), QString(f.name));
                // For the address control only the name is checked; its read-only and editable
                // states are not compared.
                if (f.nID == IDC_LOC_IP_ADDRESS)
                    continue;
                EXPECT_EQ(iface->state().readOnly, f.bReadOnly);
                EXPECT_EQ(iface->state().editable, !f.bReadOnly);
            }
            // A combo box is known by its "labelled by" relation; while it shows nothing (no names
            // to list) it is named by its label too, as the toolkit's own.
            const auto labels
                = QAccessible::queryAccessibleInterface(page.GetDlgItem(IDC_LOC_COMPUTER_NAME)->GetSafeWidget())
                      ->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels.front().first->text(QAccessible::Name), QString("Computer Name"));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(page.GetDlgItem(IDC_LOC_COMPUTER_NAME)->GetSafeWidget())
                          ->text(QAccessible::Name),
                QString("Computer Name"));
            // The value of a new record's id field is its -1.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(page.GetDlgItem(IDC_LOC_ID)->GetSafeWidget())
                          ->text(QAccessible::Value),
                QString("-1"));
        });
    }

    // The number field is named by the text shown before it, which follows the type; the type list
    // has its group's caption as its label and is named by the type it shows, as the toolkit's own
    // combo box beside its label; the External Dialler field is named by its label.
    TEST_P(LocPageTest, TheNumberFieldIsNamedByTheTextBeforeItAsTheTypeChanges)
    {
        // A single page is used for all six picks; after each pick, the number field's name
        // follows its label text, and the type list's name follows the type it shows.
        struct Case {
            int nType;
            const char* number;
            const char* type;
        };
        const Case cases[] = {
            { 0, "MSI Port", "Regular phone" },
            { 2, "Phone number", "External Location without entering DID" },
            { 4, "IP or Number", "VOIP" },
            { 5, "Tapi Line", "External Location with Tapi Link" },
            { 6, "CSTA Device", "External Location with CSTA link" },
            { 7, "Phone number", "Location on External Dialler" },
        };
        CLocObject record;
        std::vector<std::string> seen;
        QString dialler;
        RunPage(record, [&](CLocPage& page) {
            auto access
                = [&](int nID) { return QAccessible::queryAccessibleInterface(page.GetDlgItem(nID)->GetSafeWidget()); };
            auto name = [&](int nID) { return access(nID)->text(QAccessible::Name).toStdString(); };
            auto label = [&](int nID) {
                const auto labels = access(nID)->relations(QAccessible::Label);
                return labels.isEmpty() ? std::string() : labels.front().first->text(QAccessible::Name).toStdString();
            };
            for (const Case& c : cases) {
                PickType(page, c.nType);
                // Each entry has the form "number name / type label: type name". For example, type
                // 4 gives "IP or Number / Location Type: VOIP".
                seen.push_back(name(IDC_LOC_NUMBER) + " / " + label(IDC_LOC_TYPE) + ": " + name(IDC_LOC_TYPE));
            }
            dialler = QString::fromStdString(name(IDC_LOC_EXTERNAL_DIALLER));
        });
        std::vector<std::string> expected;
        for (const Case& c : cases)
            expected.push_back(std::string(c.number) + " / Location Type: " + c.type);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(dialler, QString("External Dialler"));
    }

    // Switching the type reads the page first: what was typed since the last exchange stays, and
    // the soft-phone rules act on the boxes as they are ticked now, also after an Apply.
    TEST_P(LocPageTest, TypeSwitchesKeepWhatIsTypedAndApplyTheSoftPhoneRulesToTheBoxesShown)
    {
        struct Case {
            const char* name;
            int nSoftPhone; // ticked in the stored VOIP location
            int nUse; // ticked while the type is Regular phone; the rule clears it back in VOIP
            bool bApply; // Apply before the typing
        };
        // Each case stores a VOIP location with one soft phone. It then switches to Regular phone,
        // ticks the use box that the soft-phone rule cleared, and switches back to VOIP. The rule
        // clears and disables that box again, while the typed name and description stay.
        const Case cases[] = {
            { "Supervisor soft phone, Cati use", IDC_LOC_SUPERVISOR_SOFT_PHONE, IDC_LOC_CATI_USE, false },
            { "Supervisor soft phone, Cati use, after Apply", IDC_LOC_SUPERVISOR_SOFT_PHONE, IDC_LOC_CATI_USE, true },
            { "Cati soft phone, Supervisor use", IDC_LOC_CATI_SOFT_PHONE, IDC_LOC_SUPERVISOR_USE, false },
            { "Cati soft phone, Supervisor use, after Apply", IDC_LOC_CATI_SOFT_PHONE, IDC_LOC_SUPERVISOR_USE, true },
        };
        // Records are not deleted between cases, so each one needs its own name to pass the
        // duplicate-name check.
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m_messages.Clear();
            const bool bSupervisorPhone = c.nSoftPhone == IDC_LOC_SUPERVISOR_SOFT_PHONE;
            CLocObject record;
            record.m_strName = CString::FromUtf8("Soft " + std::to_string(++n));
            record.m_nLocationType = LOCATION_VOIP;
            record.m_strNumber = u"55@10.0.0.5";
            record.m_bSupervisorSoftPhone = bSupervisorPhone;
            record.m_bCatiSoftPhone = !bSupervisorPhone;
            record.m_bCatiUse = !bSupervisorPhone;
            record.m_bSupervisorUse = bSupervisorPhone;
            ASSERT_TRUE(m_pApp->ApplyLocObject(record));
            const QString renamed = QString::fromStdString("Renamed " + std::to_string(n));
            bool bUseTicked = true, bUseEnabled = true;
            CString name, description;
            RunPage(record, [&](CLocPage& page) {
                PickType(page, LOCATION_REGULAR_PHONE);
                Tick(page, c.nUse);
                EXPECT_TRUE(Checked(page, c.nUse));
                // Apply leaves the sheet open, so the typing and the type switch that follow act
                // on a page that has already been exchanged once.
                if (c.bApply)
                    QTest::mouseClick(page.GetParent()->GetDlgItem(ID_APPLY_NOW)->GetSafeWidget(), Qt::LeftButton);
                TypeInto(page, IDC_LOC_NAME, renamed);
                TypeInto(page, IDC_LOC_DESCRIPTION, "moved");
                PickType(page, LOCATION_VOIP);
                name = Text(page, IDC_LOC_NAME);
                description = Text(page, IDC_LOC_DESCRIPTION);
                bUseTicked = Checked(page, c.nUse);
                bUseEnabled = page.GetDlgItem(c.nUse)->IsWindowEnabled();
                ClickOK(page);
            });
            EXPECT_FALSE(m_bStayedOpen);
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(name, CString::FromUtf8(renamed.toStdString()));
            EXPECT_EQ(description, CString(u"moved"));
            EXPECT_FALSE(bUseTicked);
            EXPECT_FALSE(bUseEnabled);
            EXPECT_EQ(Stored(record.m_nID, "LocationName"), renamed.toStdString());
            EXPECT_EQ(Stored(record.m_nID, "LocationType"), "4");
            // The soft phone stays stored as 1, and the use box the rule cleared is stored as 0.
            EXPECT_EQ(Stored(record.m_nID, bSupervisorPhone ? "SupervisorSoftPhone" : "CatiSoftPhone"), "1");
            EXPECT_EQ(Stored(record.m_nID, bSupervisorPhone ? "CatiUse" : "SupervisorUse"), "0");
        }
    }

    // Busy on calls is checked only where the type shows it; hidden, its value is stored as it is.
    TEST_P(LocPageTest, AHiddenBusyValueBlocksNothingAndIsStoredAsItIs)
    {
        // Each case is a new location or a stored one, a busy value that is typed or kept, and
        // then an optional step that hides the busy field.
        enum class Then { Nothing, RegularPhone, CatiSoftPhone };
        struct Case {
            const char* name;
            LONG nStoredType; // -1: a new location
            LONG nStoredBusy;
            const char* typedBusy; // typed after VOIP is picked, or null: the page as it opens
            Then then;
            const char* message; // "" for stored
            const char* storedBusy;
        };
        // Only the last case leaves the busy field shown, and there 20 is outside 0 to 10 and is
        // refused. A hidden 20 is stored as typed, a stored 15 is kept, and letters typed for VOIP
        // are stored as 0.
        const Case cases[] = {
            { "20 typed for VOIP, then Regular phone", -1, 0, "20", Then::RegularPhone, "", "20" },
            { "20 typed for VOIP, then a Cati soft phone", -1, 0, "20", Then::CatiSoftPhone, "", "20" },
            { "letters typed for VOIP, then Regular phone", -1, 0, "x", Then::RegularPhone, "", "0" },
            { "a stored 15 on a regular phone", LOCATION_REGULAR_PHONE, 15, nullptr, Then::Nothing, "", "15" },
            { "20 shown for VOIP", -1, 0, "20", Then::Nothing, "Please enter an integer between 0 and 10.", "" },
        };
        // Each case gets its own name, as in the type-switch test, so the duplicate-name check
        // never refuses it.
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m_messages.Clear();
            CLocObject record;
            record.m_strName = CString::FromUtf8("Busy " + std::to_string(++n));
            // A stored type of -1 marks a new location, which is not saved before the page opens.
            if (c.nStoredType >= 0) {
                record.m_nLocationType = c.nStoredType;
                record.m_nBusyOnCalls = c.nStoredBusy;
                ASSERT_TRUE(m_pApp->ApplyLocObject(record));
            }
            RunPage(record, [&](CLocPage& page) {
                if (c.typedBusy) {
                    PickType(page, LOCATION_VOIP);
                    TypeInto(page, IDC_LOC_BUSY_ON_CALLS, QString::fromLatin1(c.typedBusy));
                }
                if (c.then == Then::RegularPhone)
                    PickType(page, LOCATION_REGULAR_PHONE);
                else if (c.then == Then::CatiSoftPhone)
                    Tick(page, IDC_LOC_CATI_SOFT_PHONE);
                // Hiding the busy field produces no message before OK.
                EXPECT_TRUE(Messages().empty());
                TypeInto(page, IDC_LOC_DESCRIPTION, "edited");
                ClickOK(page);
            });
            // A refused OK stores nothing, so the stored-value checks are skipped for this case.
            if (*c.message) {
                EXPECT_TRUE(m_bStayedOpen);
                EXPECT_EQ(Messages(), std::vector<std::string> { c.message });
                continue;
            }
            EXPECT_FALSE(m_bStayedOpen);
            EXPECT_TRUE(Messages().empty());
            EXPECT_NE(record.m_nID, -1);
            EXPECT_EQ(Stored(record.m_nID, "Description"), "edited");
            EXPECT_EQ(Stored(record.m_nID, "BusyOnCalls"), c.storedBusy);
        }
    }

    INSTANTIATE_DATABASE_TEST(LocPageTest);

} // namespace
} // namespace appui
