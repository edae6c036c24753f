// The Tav page in a real sheet: the IP address between its stored text and the four-field control.
#include "app/PageResource.h"
#include "platform/ui/IPAddressCtrl.h"
#include "store/TavObject.h"
#include "tests/pages/PageFixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

namespace pagetest {
namespace {

class TavPageTest : public PageTest {
protected:
    LONG StoreTav(const CString& name, const CString& address)
    {
        CTavObject tav;
        tav.m_strName = name;
        tav.m_strIPAddress = address;
        tav.m_nApplicationID = 12;
        EXPECT_TRUE(m_app.ApplyTavObject(tav));
        return tav.m_nID;
    }
    static CIPAddressCtrl& AddressOf(CPropertyPage& page)
    {
        return *static_cast<CIPAddressCtrl*>(page.GetDlgItem(IDC_TAV_IP_ADDRESS));
    }
};

TEST_P(TavPageTest, AStoredAddressShowsInTheFieldsOnlyWhenItIsWellFormedAndReadsBack)
{
    struct Case {
        const char16_t* stored;
        bool bBlank;
        DWORD shown;
        const char16_t* storedAfter;
    };
    const Case cases[] = {
        { u"10.1.2.3", false, MAKEIPADDRESS(10, 1, 2, 3), u"10.1.2.3" },
        { u"300.1.2.3", true, 0, u"0.0.0.0" },
        { u"10.1.2", true, 0, u"0.0.0.0" },
        { u"", true, 0, u"0.0.0.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.stored).ToUtf8());
        const LONG nID = StoreTav(CString(u"Tav ") + c.stored, c.stored);
        bool bBlank = false;
        DWORD shown = 0xFFFFFFFF;
        CString applicationID;
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            bBlank = AddressOf(page).IsBlank() != FALSE;
            AddressOf(page).GetAddress(shown);
            applicationID = TextOf(page, IDC_TAV_APPLICATION_ID);
            Retype(page, IDC_TAV_DESCRIPTION, "changed");
            Click(sheet, IDOK);
        } });
        RunProperties(OVERVIEW_TAV, nID);
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_EQ(bBlank, c.bBlank);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(applicationID, CString(u"12"));
        EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_strIPAddress, CString(c.storedAfter));
        EXPECT_EQ(CTavObject::m_Map.GetAt(nID)->m_nApplicationID, 12);
    }
}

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

INSTANTIATE_DATABASE_TEST(TavPageTest);

} // namespace
} // namespace pagetest
