// The record pages as a screen reader and the keyboard use them: every field named by its label,
// the DID limit box ticked through its accessible action, and one-line labels on one line.
#include "app/PageResource.h"
#include "store/DIDObject.h"
#include "tests/pages/PageFixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>

namespace pagetest {
namespace {

    // Adds a lookup of a page control's accessibility interface to the page fixture.
    class PageAccessTest : public PageTest {
    protected:
        static QAccessibleInterface* AccessibleOf(CWnd& page, int nID)
        {
            // Asks Qt's accessibility layer for the interface of the widget behind control nID.
            // This is where a screen reader gets the field's name and actions.
            return QAccessible::queryAccessibleInterface(page.GetDlgItem(nID)->GetSafeWidget());
        }
    };

    TEST_P(PageAccessTest, EveryFieldIsNamedByItsLabel)
    {
        struct Case {
            OverviewKind kind;
            int nID;
            const char* name;
        };
        // Each case gives a sheet kind, a control on its first page and the accessible name
        // expected for it, which comes from the field's label.
        const Case cases[] = {
            { OVERVIEW_DID, IDC_DID_NUMBER, "DID Number" },
            { OVERVIEW_DID, IDC_TAV_SHOWN, "TAV" },
            { OVERVIEW_DID, IDC_DID_MAX_CALLS, "Limit Maximum Number Of Incomming Calls To" },
            { OVERVIEW_EXT_LENGTH, IDC_EXT_LENGTH_MIN, "Minimum Length" },
            { OVERVIEW_EXT_LENGTH, IDC_EXT_LENGTH_MAX, "Maximum Length" },
            { OVERVIEW_INT_NR, IDC_INT_NR_NUMBER, "Internal Number" },
            { OVERVIEW_MAILBOX, IDC_RECORD_PASSWORD, "Mailbox Password" },
            { OVERVIEW_EXTERNAL_DIALLER, IDC_DIALLER_PORT, "Port" },
            { OVERVIEW_WEB_BOX, IDC_WEB_BOX_SUBJECT, "Subject" },
            { OVERVIEW_WEB_BOX_VAR_DID, IDC_WEB_BOX_INTERNAL_DID, "Internal Did" },
            { OVERVIEW_TAV, IDC_TAV_DESCRIPTION, "Description" },
            { OVERVIEW_TAV, IDC_TAV_APPLICATION_ID, "Application ID" },
        };
        // Each case opens its own New sheet. WhenSheet arms the hook again every time, and
        // SCOPED_TRACE tags any failure with the case's name.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QString name;
            WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
                // The name is read inside the modal loop while the page exists. The sheet is then
                // still open, so the hook cancels it.
                name = AccessibleOf(page, c.nID)->text(QAccessible::Name);
            } });
            RunNew(c.kind);
            EXPECT_EQ(name, QString(c.name));
        }
    }

    TEST_P(PageAccessTest, TheLimitBoxTickedByItsAccessibleActionEnablesTheLimitAndStoresIt)
    {
        bool bEnabled = false;
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            Retype(page, IDC_DID_NUMBER, "43");
            QAccessibleActionInterface* actions = AccessibleOf(page, IDC_DID_LIMIT_CALLS)->actionInterface();
            ASSERT_NE(actions, nullptr);
            // The box is toggled through the accessibility action rather than a mouse click, and
            // the limit edit must become enabled as a result.
            actions->doAction(QAccessibleActionInterface::toggleAction());
            bEnabled = EditOf(page, IDC_DID_MAX_CALLS)->isEnabled();
            Retype(page, IDC_DID_MAX_CALLS, "7");
            Click(sheet, IDOK);
        } });
        RunNew(OVERVIEW_DID);
        EXPECT_TRUE(bEnabled);
        EXPECT_FALSE(m_bLeftOpen);
        CDIDObject* pDID = FindByKey<CDIDObject>(u"43");
        ASSERT_NE(pDID, nullptr);
        EXPECT_TRUE(pDID->m_bIsMaxDID);
        EXPECT_EQ(pDID->m_nMaxDID, 7);
        // Checks the database row as well as the cache: the ticked flag and the limit must both be
        // in the table.
        EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", pDID->m_nID, u"[IsMaxDID] = 1 AND [MaxDID] = 7"), 1);
    }

    TEST_P(PageAccessTest, TheLengthLabelsStayOnOneLine)
    {
        std::vector<std::pair<QString, bool>> shown;
        WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
            // Collects every label whose text ends in "Length". Each label counts as on one line
            // when word wrap is off and its width is at least the advance of its text.
            for (QLabel* label : page.GetSafeWidget()->findChildren<QLabel*>())
                if (label->text().endsWith("Length"))
                    shown.emplace_back(label->text(),
                        !label->wordWrap() && label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        } });
        RunNew(OVERVIEW_EXT_LENGTH);
        // Exactly the two length labels, in this order, each fitting on one line.
        EXPECT_EQ(
            shown, (std::vector<std::pair<QString, bool>> { { "Minimum Length", true }, { "Maximum Length", true } }));
    }

    // Runs every test of the fixture once for each database engine.
    INSTANTIATE_DATABASE_TEST(PageAccessTest);

} // namespace
} // namespace pagetest
