// Every record page in a real sheet: what the user types reaches the stored record field by
// field, the key rules with their messages, and number fields the data exchange refuses.
#include "app/PageResource.h"
#include "app/records/RecordKeyRule.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/pages/PageFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <utility>

namespace pagetest {
namespace {

using Typing = std::vector<std::pair<int, QString>>;

// Adds to the page fixture a way to open each record type's sheet and a step that types a list of
// texts and then confirms.
class RecordPagesTest : public PageTest {
protected:
    // Opens the type's sheet: Properties of a stored record "Old" for an external dialler (its New
    // needs the dialler setting), New for the others.
    void Open(OverviewKind kind)
    {
        // The stored "Old" record is edited in place, so after a rename its old key is gone from
        // the cache.
        if (kind == OVERVIEW_EXTERNAL_DIALLER)
            RunProperties(kind, StoreRecord(kind, u"Old"));
        else
            RunNew(kind);
    }
    // Types each text into its control, then OK.
    void TypeAndConfirm(const Typing& typing)
    {
        // The typing is captured by value because the step runs after TypeAndConfirm has returned.
        // The texts are typed in list order, then OK is clicked.
        WhenSheet({ [typing](CPropertySheet& sheet, CPropertyPage& page) {
            for (const auto& [nID, text] : typing)
                Retype(page, nID, text);
            Click(sheet, IDOK);
        } });
    }
};

TEST_P(RecordPagesTest, EachPageStoresWhatIsTypedIntoItsFields)
{
    struct Case {
        const char* name;
        OverviewKind kind;
        Typing typing;
        std::function<void()> check;
    };
    // Each case types into one record type's page and then checks the record found by its key.
    // Records from earlier cases stay in the database.
    const Case cases[] = {
        { "external number length", OVERVIEW_EXT_LENGTH,
            { { IDC_EXT_LENGTH_PREFIX, "0031" }, { IDC_EXT_LENGTH_MIN, "12" }, { IDC_EXT_LENGTH_MAX, "9" } },
            [] {
                CExtLengthObject* p = FindByKey<CExtLengthObject>(u"0031");
                ASSERT_NE(p, nullptr);
                // A minimum above the maximum is stored as entered.
                EXPECT_EQ(p->m_nMinLength, 12);
                EXPECT_EQ(p->m_nMaxLength, 9);
            } },
        { "internal number", OVERVIEW_INT_NR, { { IDC_INT_NR_NUMBER, "201" } },
            [] {
                CIntNrObject* p = FindByKey<CIntNrObject>(u"201");
                ASSERT_NE(p, nullptr);
                // No Tav was chosen, so the stored Tav ID is -1.
                EXPECT_EQ(p->m_nTavID, -1);
            } },
        { "mailbox", OVERVIEW_MAILBOX, { { IDC_RECORD_NAME, "Sales" }, { IDC_RECORD_PASSWORD, "s3cr et" } },
            [] {
                CMailboxObject* p = FindByKey<CMailboxObject>(u"Sales");
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_strPassword, CString(u"s3cr et"));
            } },
        { "external dialler", OVERVIEW_EXTERNAL_DIALLER,
            { { IDC_RECORD_NAME, "Dialler" }, { IDC_DIALLER_SERVER, "host.example" }, { IDC_DIALLER_PORT, "8443" },
                { IDC_DIALLER_TENANT, "t1" }, { IDC_DIALLER_USER, "agent" }, { IDC_RECORD_PASSWORD, "pw" } },
            [] {
                CExternalDiallerObject* p = FindByKey<CExternalDiallerObject>(u"Dialler");
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_strServer, CString(u"host.example"));
                EXPECT_EQ(p->m_nPort, 8443);
                EXPECT_EQ(p->m_strTenant, CString(u"t1"));
                EXPECT_EQ(p->m_strUser, CString(u"agent"));
                EXPECT_EQ(p->m_strPassword, CString(u"pw"));
                // The Properties sheet renamed the stored dialler rather than adding another one.
                EXPECT_EQ(FindByKey<CExternalDiallerObject>(u"Old"), nullptr);
            } },
        { "web contact", OVERVIEW_WEB_BOX, { { IDC_WEB_BOX_SUBJECT, "Orders" } },
            [] { EXPECT_NE(FindByKey<CWebBoxObject>(u"Orders"), nullptr); } },
        { "web contact variable DID", OVERVIEW_WEB_BOX_VAR_DID, { { IDC_WEB_BOX_EXTERNAL_DID, "0800" } },
            [] {
                // An empty internal DID is stored.
                CWebBoxVarDidObject* p = FindByKey<CWebBoxVarDidObject>(u"0800");
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(p->m_strInternalDID.IsEmpty());
            } },
        { "Tav", OVERVIEW_TAV,
            { { IDC_TAV_NAME, "North" }, { IDC_TAV_DESCRIPTION, "first floor" }, { IDC_TAV_MAX_LOGGED_IN, "40" },
                { IDC_TAV_LCR_TABLE, "7" }, { IDC_TAV_DSN, "NorthDb" } },
            [] {
                CTavObject* p = FindByKey<CTavObject>(u"North");
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_strDescription, CString(u"first floor"));
                EXPECT_EQ(p->m_nMaxLoggedIn, 40);
                EXPECT_EQ(p->m_nLCRTable, 7);
                EXPECT_EQ(p->m_strDSN, CString(u"NorthDb"));
                // A blank address control stores four zeros.
                EXPECT_EQ(p->m_strIPAddress, CString(u"0.0.0.0"));
            } },
    };
    // The messages are cleared for each case, and the steps are armed before Open because the hook
    // must be in place before the sheet's modal loop starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        TypeAndConfirm(c.typing);
        Open(c.kind);
        // OK closed the sheet without any message box.
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_TRUE(Texts(m_messages).empty());
        c.check();
    }
}

TEST_P(RecordPagesTest, PasswordsAreTypedIntoHiddenFields)
{
    for (OverviewKind kind : { OVERVIEW_MAILBOX, OVERVIEW_EXTERNAL_DIALLER }) {
        // Starts as Normal so that a step that never ran fails the check.
        QLineEdit::EchoMode mode = QLineEdit::Normal;
        WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) { mode = EditOf(page, IDC_RECORD_PASSWORD)->echoMode(); } });
        Open(kind);
        EXPECT_EQ(mode, QLineEdit::Password) << kind;
    }
}

TEST_P(RecordPagesTest, KeysAreCheckedOnOkWithTheTypesRulesAndTexts)
{
    struct Case {
        const char* name;
        OverviewKind kind;
        const char16_t* stored; // a record of the type stored first
        bool bDeleteStored;
        bool bEditStored; // Properties of the stored record instead of New
        const char16_t* typed; // null: the key is left as it is
        const char16_t* message; // null: accepted, the sheet closes
    };
    const Case cases[] = {
        { "a deleted record never blocks a key", OVERVIEW_DID, u"100", true, false, u"100", nullptr },
        { "a key another record has", OVERVIEW_DID, u"100", false, false, u"100",
            u"A DID with the same DID number exists already" },
        { "mailbox names differing in case", OVERVIEW_MAILBOX, u"Sales", false, false, u"sales", nullptr },
        { "web contact subjects differing in case", OVERVIEW_WEB_BOX, u"Sales", false, false, u"SALES",
            u"There is already a Web Contact with the same Subject in use. " },
        { "a record keeping its own key", OVERVIEW_INT_NR, u"200", false, true, nullptr, nullptr },
        { "an empty Tav name", OVERVIEW_TAV, nullptr, false, false, u"", u"Please enter a name" },
        { "an empty external DID", OVERVIEW_WEB_BOX_VAR_DID, nullptr, false, false, u"",
            u"Please enter External DID" },
        { "an empty prefix", OVERVIEW_EXT_LENGTH, nullptr, false, false, u"", u"Please enter a prefix" },
    };
    // The key control for each kind, indexed by the kind's value. Entries of 0 belong to kinds
    // that no case here uses.
    const int kKeyControl[OVERVIEW_COUNT] = { IDC_TAV_NAME, IDC_DID_NUMBER, IDC_EXT_LENGTH_PREFIX, IDC_INT_NR_NUMBER, 0,
        0, IDC_RECORD_NAME, IDC_RECORD_NAME, IDC_WEB_BOX_SUBJECT, IDC_WEB_BOX_EXTERNAL_DID };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        LONG nStored = -1;
        // The record is stored first, and marked deleted when the case asks for it.
        if (c.stored) {
            nStored = StoreRecord(c.kind, c.stored);
            if (c.bDeleteStored)
                StoreDeletion(c.kind, nStored);
        }
        // The baseline is taken after the stored record, so only what the sheet stores is counted.
        const size_t nActions = m_app.m_arrActions.size();
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            // With no typed key, the page keeps the key it loaded.
            if (c.typed)
                Retype(page, kKeyControl[c.kind], QString::fromUtf16(c.typed));
            Click(sheet, IDOK);
        } });
        if (c.bEditStored)
            RunProperties(c.kind, nStored);
        else
            RunNew(c.kind);
        // A refusal shows a message and keeps the sheet open, so the hook has to cancel it.
        EXPECT_EQ(m_bLeftOpen, c.message != nullptr);
        if (c.message)
            EXPECT_EQ(Texts(m_messages), std::vector<CString> { c.message });
        else
            EXPECT_TRUE(Texts(m_messages).empty());
        // Only an accepted new record is stored; an accepted unchanged one stores nothing.
        EXPECT_EQ(m_app.m_arrActions.size(), nActions + (!c.message && !c.bEditStored ? 1 : 0));
        // Rebuilds the caches from the database so the next case starts from what is stored.
        ReloadCaches();
    }
}

TEST_P(RecordPagesTest, WebContactKeysDifferingOnlyInCaseAreRefusedInEveryScript)
{
    struct Case {
        const char* name;
        OverviewKind kind;
        const char16_t* stored;
        const char16_t* typed;
    };
    // In each case the typed key differs from the stored key only in letter case.
    const Case cases[] = {
        { "accented Greek capitals", OVERVIEW_WEB_BOX, u"ΣΟΦΊΑ", u"Σοφία" },
        { "Latin Extended-B", OVERVIEW_WEB_BOX, u"ǄAMA", u"ǆama" },
        { "Latin Extended Additional", OVERVIEW_WEB_BOX, u"ẠN", u"ạn" },
        { "a variable DID", OVERVIEW_WEB_BOX_VAR_DID, u"ỸA0800", u"ỹa0800" },
    };
    // Both tables are indexed by kind, and only the two web contact kinds are filled.
    const int kKeyControl[OVERVIEW_COUNT]
        = { 0, 0, 0, 0, 0, 0, 0, 0, IDC_WEB_BOX_SUBJECT, IDC_WEB_BOX_EXTERNAL_DID };
    const CString kDuplicate[OVERVIEW_COUNT] = { u"", u"", u"", u"", u"", u"", u"", u"",
        u"There is already a Web Contact with the same Subject in use. ",
        u"There  is already a Web Contact Variable DID with same External DID in use. " };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        StoreRecord(c.kind, c.stored);
        const size_t nActions = m_app.m_arrActions.size();
        CString shown;
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            Retype(page, kKeyControl[c.kind], QString::fromUtf16(c.typed));
            // The field is read back before OK, so the check proves the page held the typed text
            // unchanged. A refusal therefore cannot come from characters lost while typing.
            shown = TextOf(page, kKeyControl[c.kind]);
            Click(sheet, IDOK);
        } });
        RunNew(c.kind);
        // The whole text arrived, the sheet stayed open, the duplicate message was shown once, and
        // nothing was stored.
        EXPECT_EQ(shown, CString(c.typed));
        EXPECT_TRUE(m_bLeftOpen);
        EXPECT_EQ(Texts(m_messages), std::vector<CString> { kDuplicate[c.kind] });
        EXPECT_EQ(m_app.m_arrActions.size(), nActions);
    }
}

TEST_P(RecordPagesTest, ANumberThatDoesNotConvertIsRefusedWithTheFocusBackBeforeTheKeyIsTested)
{
    struct Case {
        const char* name;
        OverviewKind kind;
        int nControl;
        const char16_t* text;
    };
    // Each text either holds letters or exceeds the signed 32-bit range; 2147483648 is one above
    // 2147483647, its largest value.
    const Case cases[] = {
        { "letters in a length", OVERVIEW_EXT_LENGTH, IDC_EXT_LENGTH_MIN, u"12a" },
        { "a length beyond 32 bits", OVERVIEW_EXT_LENGTH, IDC_EXT_LENGTH_MAX, u"99999999999" },
        { "letters in a port", OVERVIEW_EXTERNAL_DIALLER, IDC_DIALLER_PORT, u"12a" },
        { "a limit beyond 32 bits", OVERVIEW_DID, IDC_DID_MAX_CALLS, u"99999999999" },
        { "a Tav number just beyond 32 bits", OVERVIEW_TAV, IDC_TAV_LCR_TABLE, u"2147483648" },
    };
    const int kKeyControl[OVERVIEW_COUNT] = { IDC_TAV_NAME, IDC_DID_NUMBER, IDC_EXT_LENGTH_PREFIX, 0, 0, 0, 0,
        IDC_RECORD_NAME, 0, 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        const size_t nActions = m_app.m_arrActions.size();
        int nFocus = 0;
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            // An empty key: a key test would speak of it.
            Retype(page, kKeyControl[c.kind], "");
            // The limit edit only accepts typing after its box is ticked.
            if (c.kind == OVERVIEW_DID)
                Click(page, IDC_DID_LIMIT_CALLS);
            Retype(page, c.nControl, QString::fromUtf16(c.text));
            Click(sheet, IDOK);
            // The focus is read after the refused OK: the data exchange has put it back on the
            // number field that failed.
            nFocus = FocusedControl(page);
        } });
        Open(c.kind);
        EXPECT_TRUE(m_bLeftOpen);
        // Only the integer message appears, although the key was left empty: the number is refused
        // before any key test runs.
        EXPECT_EQ(Texts(m_messages), std::vector<CString> { u"Please enter an integer." });
        EXPECT_EQ(nFocus, c.nControl);
        // The extra action for the dialler comes from Open storing "Old" after the baseline was
        // taken, not from the sheet.
        EXPECT_EQ(m_app.m_arrActions.size(), nActions + (c.kind == OVERVIEW_EXTERNAL_DIALLER ? 1 : 0));
    }
}

// Runs every test of the fixture once for each database engine.
INSTANTIATE_DATABASE_TEST(RecordPagesTest);

} // namespace
} // namespace pagetest
