// The data-source chooser against a driver manager configuration of its own: one user and one
// system data source on the SQLite driver.
#include "platform/ui/DataSourceDlg.h"
#include "platform/db/Database.h"
#include "platform/db/DataSources.h"
#include "platform/db/DBException.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QTest>

#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

class DataSourceDlgTest : public ::testing::Test {
protected:
    // The driver manager keeps the system folder it first read for the whole process: one
    // configuration folder for the process, however often the suite runs.
    static void SetUpTestSuite()
    {
        static testsupport::TempDir dir;
        s_dir = &dir;
        // The drivers as installed, the data sources our own.
        testsupport::WriteFileBytes(s_dir->File("odbcinst.ini"), testsupport::ReadFileBytes("/etc/odbcinst.ini"));
        testsupport::WriteFileBytes(s_dir->File("odbc.ini"),
            "[SystemBooks]\nDescription=System books\nDriver=SQLite3\nDatabase=" + s_dir->File("system.db") + "\n");
        testsupport::WriteFileBytes(s_dir->File("user.ini"),
            "[UserBooks]\nDescription=User books\nDriver=SQLite3\nDatabase=" + s_dir->File("user.db") + "\n");
        setenv("ODBCSYSINI", s_dir->Path().c_str(), 1);
        setenv("ODBCINI", s_dir->File("user.ini").c_str(), 1);
    }
    static void TearDownTestSuite() { s_dir = nullptr; }
    void SetUp() override
    {
        // Each test starts before any connection made the data sources' files.
        std::remove(s_dir->File("system.db").c_str());
        std::remove(s_dir->File("user.db").c_str());
        m_previous = SetDataSourcePrompt(nullptr);
        InstallDataSourcePrompt();
    }
    void TearDown() override
    {
        CDialog::SetModalHook(nullptr);
        SetDataSourcePrompt(m_previous);
        if (m_owner.GetSafeHwnd())
            m_owner.DestroyWindow();
    }
    // A window of the program that the chooser can belong to.
    void ShowOwner()
    {
        ASSERT_TRUE(m_owner.CreateModeless(nullptr));
        testui::ShowActive(m_owner.GetSafeWidget());
    }
    // Acts on the chooser once it runs; counts how often it ran.
    void WhenChooser(std::function<void(CDialog&, CListCtrl&)> action)
    {
        CDialog::SetModalHook([this, action](CDialog& dlg) {
            ++m_nShown;
            CDialog* p = &dlg;
            dlg.PostCall([p, action] {
                action(*p, *static_cast<CListCtrl*>(p->GetDlgItem(IDC_DATA_SOURCE_LIST)));
                // A test whose action left the chooser open ends it rather than wait.
                if (p->GetSafeWidget()->isVisible()) {
                    ADD_FAILURE() << "the chooser is still open";
                    p->EndDialog(IDCANCEL);
                }
            });
        });
    }
    static void ClickRow(CListCtrl& list, int row, bool dbl = false)
    {
        RECT rc {};
        list.GetItemRect(row, &rc, LVIR_LABEL);
        QWidget* viewport = static_cast<QAbstractScrollArea*>(list.GetSafeWidget())->viewport();
        // Client coordinates start above the header; the viewport below it.
        POINT pt { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
        list.ClientToScreen(&pt);
        QPoint at = viewport->mapFromGlobal(QPoint(pt.x, pt.y));
        if (dbl)
            QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }
    static void Press(CDialog& dlg, int id)
    {
        QTest::mouseClick(static_cast<QAbstractButton*>(dlg.GetDlgItem(id)->GetSafeWidget()), Qt::LeftButton);
    }

    static testsupport::TempDir* s_dir;
    testsupport::RecordingMessageSink m_sink;
    DataSourcePrompt m_previous;
    CDialog m_owner { testui::FixtureDialog(300) };
    int m_nShown = 0;
};

testsupport::TempDir* DataSourceDlgTest::s_dir = nullptr;

} // namespace

TEST_F(DataSourceDlgTest, ListsTheUserThenTheSystemDataSources)
{
    std::vector<CDataSourceInfo> sources = GetDataSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].strName, CString(u"UserBooks"));
    EXPECT_EQ(sources[0].strDriver, CString(u"SQLite3"));
    EXPECT_FALSE(sources[0].bSystem);
    EXPECT_EQ(sources[1].strName, CString(u"SystemBooks"));
    EXPECT_TRUE(sources[1].bSystem);
}

TEST_F(DataSourceDlgTest, ChoosingOneConnectsWithItsName)
{
    ShowOwner();
    std::vector<CString> shown;
    WhenChooser([&](CDialog& dlg, CListCtrl& list) {
        for (int i = 0; i < list.GetItemCount(); ++i)
            shown.push_back(list.GetItemText(i, 0) + u"|" + list.GetItemText(i, 1) + u"|" + list.GetItemText(i, 2));
        ClickRow(list, 1);
        Press(dlg, IDOK);
    });
    CDatabase db;
    EXPECT_TRUE(db.OpenEx(CString(), 0));
    EXPECT_EQ(m_nShown, 1);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetConnect(), CString(u"DSN=SystemBooks;"));
    EXPECT_EQ(db.GetDialect(), DBDialect::SQLite);
    EXPECT_EQ(shown, (std::vector<CString> { u"UserBooks|SQLite3|User", u"SystemBooks|SQLite3|System" }));
    // The data source's own database was opened.
    db.Close();
    EXPECT_TRUE(testsupport::FileExists(s_dir->File("system.db")));
}

TEST_F(DataSourceDlgTest, DoubleClickChoosesAndOkWithoutAChoiceAsks)
{
    ShowOwner();
    WhenChooser([&](CDialog& dlg, CListCtrl& list) {
        Press(dlg, IDOK);
        ClickRow(list, 0, true);
    });
    CDatabase db;
    EXPECT_TRUE(db.OpenEx(u"ODBC;", 0));
    EXPECT_EQ(db.GetConnect(), CString(u"DSN=UserBooks;"));
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_EQ(m_sink.Messages()[0].text, CString(u"Please select a data source"));
}

TEST_F(DataSourceDlgTest, CancelOpensNothing)
{
    ShowOwner();
    WhenChooser([&](CDialog& dlg, CListCtrl& list) {
        ClickRow(list, 0);
        Press(dlg, IDCANCEL);
    });
    CDatabase db;
    EXPECT_FALSE(db.OpenEx(CString(), 0));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.GetConnect().IsEmpty());
}

// Only an empty connect string without noOdbcDialog and with a window asks; every other open
// goes straight to the driver manager.
TEST_F(DataSourceDlgTest, NoOtherOpenPrompts)
{
    WhenChooser([&](CDialog& dlg, CListCtrl&) { dlg.EndDialog(IDCANCEL); });
    CDatabase db;
    // No window to prompt from.
    EXPECT_THROW(db.OpenEx(CString(), 0), CDBException);
    ShowOwner();
    EXPECT_THROW(db.OpenEx(CString(), CDatabase::noOdbcDialog), CDBException);
    EXPECT_TRUE(db.OpenEx(u"DSN=UserBooks", 0));
    EXPECT_EQ(db.GetConnect(), CString(u"DSN=UserBooks"));
    EXPECT_EQ(m_nShown, 0);
}
