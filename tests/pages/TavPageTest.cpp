// The Tav page in a real sheet: the IP address between its stored text and the four-field control,
// the page from the keyboard and as a screen reader reads it.
#include "app/PageResource.h"
#include "platform/ui/IPAddressCtrl.h"
#include "store/TavObject.h"
#include "platform/ui/DataSourceDlg.h"
#include "tests/pages/PageFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {
namespace {

class TavPageTest : public PageTest {
protected:
    // Stores a Tav through ApplyTavObject with application id 12 and returns the id that the apply
    // left in tav; a failed apply is reported by EXPECT_TRUE and does not stop the test.
    LONG StoreTav(const CString& name, const CString& address)
    {
        CTavObject tav;
        tav.m_strName = name;
        tav.m_strIPAddress = address;
        tav.m_nApplicationID = 12;
        EXPECT_TRUE(m_app.ApplyTavObject(tav));
        return tav.m_nID;
    }
    // This assumes that the item IDC_TAV_IP_ADDRESS on the page is a CIPAddressCtrl.
    static CIPAddressCtrl& AddressOf(CPropertyPage& page)
    {
        return *static_cast<CIPAddressCtrl*>(page.GetDlgItem(IDC_TAV_IP_ADDRESS));
    }
};

// Each stored text is opened in the page, and the description is changed so that OK writes the
// record; only a well-formed dotted quad fills the four fields, and every other text must come
// back unchanged, except an empty one.
TEST_P(TavPageTest, AStoredAddressShowsInTheFieldsOnlyWhenItIsWellFormedAndReadsBack)
{
    // The stored text, whether the fields are blank, the value GetAddress reports, and the text
    // stored after OK.
    struct Case {
        const char16_t* stored;
        bool bBlank;
        DWORD shown;
        const char16_t* storedAfter;
    };
    const Case cases[] = {
        { u"10.1.2.3", false, MAKEIPADDRESS(10, 1, 2, 3), u"10.1.2.3" },
        // A text the fields cannot show stays as it is while the address is not edited.
        { u"300.1.2.3", true, 0, u"300.1.2.3" },
        { u"10.1.2", true, 0, u"10.1.2" },
        { u" 10.1.2.3", true, 0, u" 10.1.2.3" },
        { u"10.1.2.3:8080", true, 0, u"10.1.2.3:8080" },
        { u"tav1.example.com", true, 0, u"tav1.example.com" },
        { u"fe80::1", true, 0, u"fe80::1" },
        { u"", true, 0, u"0.0.0.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.stored).ToUtf8());
        // The stored text is made part of the name, so each case creates a record with its own
        // name.
        const LONG nID = StoreTav(CString(u"Tav ") + c.stored, c.stored);
        bool bBlank = false;
        // This starts as all ones, so the expected 0 for the blank cases proves that GetAddress
        // wrote 0 rather than leaving the value untouched.
        DWORD shown = 0xFFFFFFFF;
        CString applicationID;
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            bBlank = AddressOf(page).IsBlank() != FALSE;
            AddressOf(page).GetAddress(shown);
            applicationID = TextOf(page, IDC_TAV_APPLICATION_ID);
            // The description change gives the page something to save, so the address goes through
            // the write even when the address itself was not touched.
            Retype(page, IDC_TAV_DESCRIPTION, "changed");
            Click(sheet, IDOK);
        } });
        RunProperties(OVERVIEW_TAV, nID);
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_EQ(bBlank, c.bBlank);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(applicationID, CString(u"12"));
        EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_strIPAddress, CString(c.storedAfter));
        // The application id must survive the page's write as well as show as text.
        EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_nApplicationID, 12);
    }
}

// The record starts with no address, and only the address control is edited, so the Apply button
// and the stored text both depend on that control alone.
TEST_P(TavPageTest, AnAddressTypedIntoTheFieldsAloneMarksThePageAndIsStored)
{
    const LONG nID = StoreTav(u"North", u"");
    bool bApplyEnabled = false;
    WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
        // Leaving a changed field tells the page.
        Retype(page, IDC_TAV_IP_ADDRESS, "192.168.0.99");
        bApplyEnabled = ButtonOf(sheet, ID_APPLY_NOW)->isEnabled();
        Click(sheet, IDOK);
    } });
    RunProperties(OVERVIEW_TAV, nID);
    EXPECT_TRUE(bApplyEnabled);
    EXPECT_FALSE(m_bLeftOpen);
    EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_strIPAddress, CString(u"192.168.0.99"));
}

// A host name that the fields cannot show is replaced by the typed address; CountRows checks the
// [TAVs] row in the database as well as the object in memory.
TEST_P(TavPageTest, AnAddressTypedOverATextTheFieldsCannotShowReplacesIt)
{
    const LONG nID = StoreTav(u"North", u"tav1.example.com");
    WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
        Retype(page, IDC_TAV_IP_ADDRESS, "10.9.8.7");
        Click(sheet, IDOK);
    } });
    RunProperties(OVERVIEW_TAV, nID);
    EXPECT_FALSE(m_bLeftOpen);
    EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_strIPAddress, CString(u"10.9.8.7"));
    EXPECT_EQ(CountRows(u"[TAVs]", u"[TAVID]", nID, u"[IPAddress] = '10.9.8.7'"), 1);
}

// A screen reader must get the label as the name, the dotted text as the value, and one child for
// each of the four fields.
TEST_P(TavPageTest, TheAddressControlReadsWithItsLabelAndTheAddress)
{
    const LONG nID = StoreTav(u"North", u"10.1.2.3");
    QString name, value;
    int nFields = 0;
    WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(AddressOf(page).GetSafeWidget());
        name = iface->text(QAccessible::Name);
        value = iface->text(QAccessible::Value);
        nFields = iface->childCount();
    } });
    RunProperties(OVERVIEW_TAV, nID);
    EXPECT_EQ(name, QString("IP Address"));
    EXPECT_EQ(value, QString("10.1.2.3"));
    EXPECT_EQ(nFields, 4);
}

// The first entry is the control focused when the page opens, followed by one Tab for each of the
// other seven; the address control appears once, so a single Tab moves from it to IDC_TAV_DSN.
TEST_P(TavPageTest, TabRunsThroughTheTavPageInItsOrder)
{
    const LONG nID = StoreTav(u"North", u"10.1.2.3");
    const int order[] = { IDC_TAV_NAME, IDC_TAV_DESCRIPTION, IDC_TAV_APPLICATION_ID, IDC_TAV_MAX_LOGGED_IN,
        IDC_TAV_LCR_TABLE, IDC_TAV_IP_ADDRESS, IDC_TAV_DSN, IDC_TAV_CHOOSE_DSN };
    std::vector<int> visited;
    WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
        visited.push_back(FocusedControl(page));
        for (size_t i = 1; i < std::size(order); ++i) {
            // The key goes to whichever widget holds focus now, so each press continues from where
            // the last one left focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(FocusedControl(page));
        }
    } });
    RunProperties(OVERVIEW_TAV, nID);
    EXPECT_EQ(visited, std::vector<int>(std::begin(order), std::end(order)));
}

TEST_P(TavPageTest, EnterRightAfterAnAddressFieldIsChangedStoresTheAddress)
{
    const LONG nID = StoreTav(u"North", u"10.1.2.3");
    WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
        // Index 3 is taken to be the fourth, last field of the control.
        QLineEdit* last = AddressOf(page).GetSafeWidget()->findChildren<QLineEdit*>().at(3);
        QTest::mouseClick(last, Qt::LeftButton);
        last->selectAll();
        QTest::keyClicks(last, "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } });
    RunProperties(OVERVIEW_TAV, nID);
    EXPECT_FALSE(m_bLeftOpen);
    EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_strIPAddress, CString(u"10.1.2.9"));
    EXPECT_EQ(CountRows(u"[TAVs]", u"[TAVID]", nID, u"[IPAddress] = '10.1.2.9'"), 1);
}

// "..." against a driver manager configuration of the test's own: one user and one system data
// source on the SQLite driver.
class TavDataSourceTest : public TavPageTest {
protected:
    // Gives each test driver manager files of its own: the machine's driver list, a system source
    // SystemBooks and a user source UserBooks, each on its own SQLite file; the old environment
    // values are kept for TearDown.
    void SetUp() override
    {
        TavPageTest::SetUp();
        // One folder for the whole run: the driver manager keeps what it read of the files.
        static testsupport::TempDir s_dir;
        // The machine's odbcinst.ini is copied so that Driver=SQLite3 below resolves to the
        // installed driver.
        testsupport::WriteFileBytes(s_dir.File("odbcinst.ini"), testsupport::ReadFileBytes("/etc/odbcinst.ini"));
        testsupport::WriteFileBytes(s_dir.File("odbc.ini"),
            "[SystemBooks]\nDriver=SQLite3\nDatabase=" + s_dir.File("system.db") + "\n");
        testsupport::WriteFileBytes(s_dir.File("user.ini"),
            "[UserBooks]\nDriver=SQLite3\nDatabase=" + s_dir.File("user.db") + "\n");
        // ODBCSYSINI names the folder where unixODBC looks for odbc.ini and odbcinst.ini, and
        // ODBCINI names the user file.
        Save("ODBCSYSINI", s_dir.Path());
        Save("ODBCINI", s_dir.File("user.ini"));
    }
    void TearDown() override
    {
        // Each variable gets its old value back, or is removed when it was not set before SetUp.
        for (const auto& [name, value] : m_saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        TavPageTest::TearDown();
    }
    void Save(const char* name, const std::string& value)
    {
        const char* old = getenv(name);
        // An unset variable is kept as nullopt, so TearDown can tell it apart from one set to an
        // empty string.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// The chooser either picks UserBooks, which must reach the field and the stored DSN as one new
// action, or is cancelled, which leaves OldDb and records nothing; no message may appear either
// way.
TEST_P(TavDataSourceTest, TheChosenDataSourceGoesIntoTheFieldByNameAndACancelLeavesIt)
{
    struct Case {
        const char* name;
        bool bChoose;
        const char16_t* shown;
    };
    const Case cases[] = {
        { "a data source chosen", true, u"UserBooks" },
        { "the chooser cancelled", false, u"OldDb" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTavObject tav;
        // The case text becomes the name, so each pass stores a new Tav.
        tav.m_strName = CString::FromUtf8(c.name);
        tav.m_strDSN = u"OldDb";
        ASSERT_TRUE(m_app.ApplyTavObject(tav));
        const size_t nActions = m_app.m_arrActions.size();
        // The count is reset so that each pass must open the chooser exactly once.
        m_nChoosers = 0;
        CString shown;
        if (c.bChoose)
            WhenChooser([](CDialog& dlg) { ChooseRow(dlg, u"UserBooks", IDC_DATA_SOURCE_LIST); });
        else
            WhenChooser([](CDialog& dlg) { Click(dlg, IDCANCEL); });
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            Click(page, IDC_TAV_CHOOSE_DSN);
            shown = TextOf(page, IDC_TAV_DSN);
            Click(sheet, IDOK);
        } });
        RunProperties(OVERVIEW_TAV, tav.m_nID);
        EXPECT_EQ(m_nChoosers, 1);
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_TRUE(Texts(m_messages).empty());
        EXPECT_EQ(shown, CString(c.shown));
        EXPECT_EQ(CTavObject::m_Map.GetAt(tav.m_nID)->m_strDSN, CString(c.shown));
        EXPECT_EQ(m_app.m_arrActions.size(), nActions + (c.bChoose ? 1 : 0));
    }
}

INSTANTIATE_DATABASE_TEST(TavPageTest);
INSTANTIATE_DATABASE_TEST(TavDataSourceTest);

} // namespace
} // namespace pagetest
