/*
 * Tests the location page's rules in CLocPageRules as plain functions, with no window: the shown
 * and enabled controls per location type, the VOIP number split into number and IP address and
 * back, the checks that OK runs, the computer-name list, and the Tav, restriction and dialler
 * references. Layouts are compared as letter strings built by Letters over fixed control lists, so
 * each case reads as one row. The check and reference fixtures fill the static caches such as
 * CLocObject::m_Map directly and call ClearCaches before and after each test, so each test starts
 * from empty caches.
 */
#include "app/records/LocPageRules.h"
#include "store/ExternalDiallerObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace apptest {
namespace {

    // The layout as letters over the controls in a fixed order: S shown, H hidden, - not touched;
    // then E enabled, D disabled, - not touched.
    constexpr int kControls[] = { IDC_LOC_NUMBER, IDC_LOC_IP_ADDRESS, IDC_LOC_GW_LABEL, IDC_LOC_CATI_SOFT_PHONE,
        IDC_LOC_SUPERVISOR_SOFT_PHONE, IDC_LOC_BUSY_LABEL, IDC_LOC_BUSY_ON_CALLS, IDC_LOC_CATI_DIALS_QUORVEX,
        IDC_LOC_SUPERVISOR_DIALS_QUORVEX, IDC_LOC_EXTERNAL_DIALLER, IDC_LOC_SELECT_EXTERNAL_DIALLER };
    // The controls whose enabled state is checked, in the order of a case's enabled letters. Like
    // kControls for the shown letters, each expected string must have one letter per entry: eight
    // here and eleven there.
    constexpr int kEnabled[] = { IDC_LOC_CLI, IDC_LOC_NUMBER, IDC_LOC_IP_ADDRESS, IDC_LOC_BUSY_ON_CALLS,
        IDC_LOC_CATI_SOFT_PHONE, IDC_LOC_SUPERVISOR_SOFT_PHONE, IDC_LOC_CATI_USE, IDC_LOC_SUPERVISOR_USE };

    // Gives one letter per id through CLocTypeLayout::Find. A negative result means the layout
    // leaves the control untouched, giving '-'; otherwise a non-zero result gives on and zero
    // gives off. For example, ids {A, B} with A found as 1 and B not found give "S-" when on is
    // 'S'.
    std::string Letters(
        const std::vector<CLocTypeLayout::ControlState>& states, const int* ids, size_t count, char on, char off)
    {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            const int n = CLocTypeLayout::Find(states, ids[i]);
            text += n < 0 ? '-' : n ? on : off;
        }
        return text;
    }

    // One row of the layout table: the inputs passed to GetTypeLayout and everything it must
    // return.
    struct LayoutCase {
        LONG nType;
        BOOL bCatiSoft, bSupervisorSoft, bAllowSupervisor;
        UINT nNumberLabel, nBusyLabel;
        const char* shown; // over kControls
        const char* enabled; // over kEnabled
        // Whether the layout tells the page to clear the Cati use and Supervisor use checks.
        bool bClearCati, bClearSupervisor;
    };

    TEST(LocPageRulesTest, TypeLayoutOverTheEightTypesAndTheSoftPhones)
    {
        // Worked row: type 4 with only the Cati soft phone and no permission gives shown
        // "SSSSSHHSHHH". Number, IP, gateway label and both soft-phone checks are shown; the busy
        // label and busy calls are hidden; Cati dials Quorvex is shown. Enabled "DDDDEDED"
        // disables CLI, number, IP, busy calls, the Supervisor soft phone and Supervisor use.
        const LayoutCase cases[] = {
            { 0, FALSE, FALSE, FALSE, IDS_LABEL_MSI_PORT, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            { 1, FALSE, FALSE, FALSE, IDS_LABEL_MSI_PORT, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            { 2, FALSE, FALSE, FALSE, IDS_LABEL_PHONE_NUMBER, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            { 3, FALSE, FALSE, FALSE, IDS_LABEL_PHONE_NUMBER, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            { 5, FALSE, FALSE, FALSE, IDS_LABEL_TAPI_LINE, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            { 6, FALSE, FALSE, FALSE, IDS_LABEL_CSTA_DEVICE, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            // The soft phones count only for VOIP.
            { 2, TRUE, TRUE, FALSE, IDS_LABEL_PHONE_NUMBER, 0, "SHHHHHHHHHH", "EE----EE", false, false },
            { 7, FALSE, FALSE, FALSE, IDS_LABEL_PHONE_NUMBER, IDS_LABEL_EXTERNAL_DIALLER, "SHHHHSHHHSS", "EE----EE",
                false, false },
            { 4, FALSE, FALSE, FALSE, IDS_LABEL_IP_OR_NUMBER, IDS_LABEL_BUSY_ON_CALLS, "SSSSSSSHHHH", "EEEEEEEE", false,
                false },
            // Cati soft phone: busy calls hidden, the line fields disabled, "Cati dials Quorvex"
            // shown, Supervisor cleared and disabled unless setting 31 allows it.
            { 4, TRUE, FALSE, FALSE, IDS_LABEL_IP_OR_NUMBER, IDS_LABEL_BUSY_ON_CALLS, "SSSSSHHSHHH", "DDDDEDED", false,
                true },
            { 4, TRUE, FALSE, TRUE, IDS_LABEL_IP_OR_NUMBER, IDS_LABEL_BUSY_ON_CALLS, "SSSSSHHSHHH", "DDDDEDEE", false,
                false },
            // Supervisor soft phone: Cati use cleared and disabled.
            { 4, FALSE, TRUE, FALSE, IDS_LABEL_IP_OR_NUMBER, IDS_LABEL_BUSY_ON_CALLS, "SSSSSHHHSHH", "DDDDDEDE", true,
                false },
            { 4, TRUE, TRUE, FALSE, IDS_LABEL_IP_OR_NUMBER, IDS_LABEL_BUSY_ON_CALLS, "SSSSSHHSSHH", "DDDDDDDD", true,
                true },
            // Outside the list: nothing changes, the label keeps its text.
            { -1, FALSE, FALSE, FALSE, 0, 0, "-----------", "--------", false, false },
            { 8, TRUE, TRUE, FALSE, 0, 0, "-----------", "--------", false, false },
        };
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE("type " + std::to_string(c.nType) + " cati " + std::to_string(c.bCatiSoft) + " supervisor "
                + std::to_string(c.bSupervisorSoft) + " allow " + std::to_string(c.bAllowSupervisor));
            // The fourth and fifth arguments are TRUE here, so the clear flags depend only on the
            // soft phones and the permission. The next test passes FALSE for them.
            const CLocTypeLayout layout
                = CLocPageRules::GetTypeLayout(c.nType, c.bCatiSoft, c.bSupervisorSoft, TRUE, TRUE, c.bAllowSupervisor);
            EXPECT_EQ(layout.nNumberLabelID, c.nNumberLabel);
            EXPECT_EQ(layout.nBusyLabelID, c.nBusyLabel);
            // std::size ties the letter count to the lists, so an expectation of the wrong length
            // fails instead of being cut short.
            EXPECT_EQ(Letters(layout.shown, kControls, std::size(kControls), 'S', 'H'), c.shown);
            EXPECT_EQ(Letters(layout.enabled, kEnabled, std::size(kEnabled), 'E', 'D'), c.enabled);
            EXPECT_EQ(layout.bClearCatiUse, c.bClearCati);
            EXPECT_EQ(layout.bClearSupervisorUse, c.bClearSupervisor);
        }
    }

    TEST(LocPageRulesTest, UsesAlreadyClearAreNotClearedAgain)
    {
        // Both soft phones would clear both uses, as the last VOIP row of the table shows. With
        // the two use arguments FALSE, neither clear flag is raised.
        const CLocTypeLayout layout = CLocPageRules::GetTypeLayout(4, TRUE, TRUE, FALSE, FALSE, FALSE);
        EXPECT_FALSE(layout.bClearCatiUse);
        EXPECT_FALSE(layout.bClearSupervisorUse);
    }

    TEST(LocPageRulesTest, VoipNumberSplitAndJoin)
    {
        // bSplit is what SplitVoipNumber returns. The address is seeded with 9s, so a case that
        // expects zeros proves the function writes all four bytes even when it does not split.
        struct Case {
            const char16_t* stored;
            const char16_t* number;
            BYTE address[4];
            bool bSplit;
        };
        // A stored number is split only when the text after a single '@' is four dotted fields,
        // each from 0 to 255; in every other case the whole text is returned as the number.
        const Case cases[] = {
            { u"1234@10.1.2.3", u"1234", { 10, 1, 2, 3 }, true },
            { u"1234", u"1234", { 0, 0, 0, 0 }, false },
            { u"", u"", { 0, 0, 0, 0 }, false },
            { u"@10.1.2.3", u"", { 10, 1, 2, 3 }, true },
            // Not written by the page: kept whole, so OK does not cut the text.
            { u"1234@host", u"1234@host", { 0, 0, 0, 0 }, false },
            { u"1234@10.1.2", u"1234@10.1.2", { 0, 0, 0, 0 }, false },
            { u"1234@300.1.2.3", u"1234@300.1.2.3", { 0, 0, 0, 0 }, false },
            { u"1234@-1.1.2.3", u"1234@-1.1.2.3", { 0, 0, 0, 0 }, false },
            { u"1@2@3.4.5.6", u"1@2@3.4.5.6", { 0, 0, 0, 0 }, false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(CString(c.stored).ToUtf8());
            CString number;
            BYTE address[4] = { 9, 9, 9, 9 };
            EXPECT_EQ(CLocPageRules::SplitVoipNumber(c.stored, number, address), c.bSplit);
            EXPECT_EQ(number.ToUtf8(), CString(c.number).ToUtf8());
            EXPECT_EQ(std::vector<BYTE>(address, address + 4), std::vector<BYTE>(c.address, c.address + 4));
            // The round trip is checked only where the join can give the text back: JoinVoipNumber
            // drops an address whose first field is 0.
            if (c.bSplit && address[0] != 0) {
                EXPECT_EQ(CLocPageRules::JoinVoipNumber(number, address).ToUtf8(), CString(c.stored).ToUtf8());
            }
        }
        const BYTE blank[4] = { 0, 0, 0, 0 };
        EXPECT_EQ(CLocPageRules::JoinVoipNumber(u"1234", blank).ToUtf8(), "1234");
        // A first field of 0 counts as blank: the rest is not stored.
        const BYTE zeroFirst[4] = { 0, 1, 2, 3 };
        EXPECT_EQ(CLocPageRules::JoinVoipNumber(u"1234", zeroFirst).ToUtf8(), "1234");
        const BYTE full[4] = { 255, 255, 0, 7 };
        // An empty number still gets the '@' and the address, and later fields of 0 are kept.
        EXPECT_EQ(CLocPageRules::JoinVoipNumber(u"", full).ToUtf8(), "@255.255.0.7");
    }

    // Fills only the location cache and opens no database, so CheckEntries is judged on the rows a
    // test puts in CLocObject::m_Map.
    class LocPageCheckTest : public ::testing::Test {
    protected:
        void SetUp() override { ClearCaches(); }
        void TearDown() override { ClearCaches(); }

        // Puts a location straight into CLocObject::m_Map and returns the given id. The pointer is
        // handed to the map and not deleted here; ClearCaches in TearDown empties the map.
        LONG Cache(LONG nID, const char16_t* name, const char16_t* number, const char16_t* cli, LONG nType,
            bool bDeleted = false)
        {
            auto* pLoc = new CLocObject;
            pLoc->m_nID = nID;
            pLoc->m_strName = name;
            pLoc->m_strNumber = number;
            pLoc->m_strCLI = cli;
            pLoc->m_nLocationType = nType;
            pLoc->m_bDeleted = bDeleted;
            CLocObject::m_Map.Add(pLoc);
            return nID;
        }
    };

    TEST_F(LocPageCheckTest, TheChecksOfOkInTheirOrder)
    {
        // Location 2 is VOIP with an address in its number; 4 and 5 are types 2 and 3 with CLIs
        // 555 and empty; 7 is deleted.
        Cache(1, u"Desk", u"100", u"", 0);
        Cache(2, u"Voip", u"200@10.0.0.1", u"", 4);
        Cache(3, u"VoipBare", u"300", u"", 4);
        Cache(4, u"Ext2", u"", u"555", 2);
        Cache(5, u"Ext3", u"", u"", 3);
        Cache(6, u"Regular", u"", u"777", 0);
        Cache(7, u"Gone", u"900", u"888", 2, true);

        struct Case {
            LONG nID;
            LONG nType;
            const char16_t* name;
            const char16_t* number;
            const char16_t* cli;
            UINT nMessage;
            const char* trimmedCLI;
        };
        // Each row gives the id (-1 for a new location, or the id of the row being edited, which
        // then does not conflict with itself), the type, name, number and CLI as typed, the
        // expected message (0 for none) and the CLI afterwards. The first failing check wins: an
        // empty name is reported before a wrong CLI. Names are compared case by case, so 'desk'
        // passes. A CLI with letters fails except on type 4, and an inner space fails.
        const Case cases[] = {
            { -1, 0, u"", u"100", u"x", IDS_ENTER_NAME, "x" },
            { -1, 0, u"Desk", u"100", u"12a", IDS_WRONG_CLI, "12a" },
            { -1, 5, u"New", u"", u" 1 2", IDS_WRONG_CLI, "1 2" },
            { -1, 4, u"New", u"", u"sip12a", 0, "sip12a" },
            { -1, 0, u"New", u"", u"  0123 \t", 0, "0123" },
            { -1, 0, u"New", u"", u"", 0, "" },
            // The name before the number.
            { -1, 0, u"Desk", u"100", u"", IDS_LOC_NAME_EXISTS, "" },
            { 1, 0, u"Desk", u"100", u"", 0, "" },
            { -1, 0, u"desk", u"", u"", 0, "" },
            { -1, 0, u"New", u"100", u"", IDS_LOC_NUMBER_EXISTS, "" },
            { -1, 4, u"New", u"100", u"", IDS_LOC_NUMBER_EXISTS, "" },
            // Empty numbers never conflict; a VOIP location's number never conflicts.
            { -1, 0, u"New", u"", u"", 0, "" },
            { -1, 0, u"New", u"300", u"", 0, "" },
            { -1, 0, u"New", u"200@10.0.0.1", u"", 0, "" },
            // The CLI only between types 2 and 3; two empty CLIs conflict.
            { -1, 3, u"New", u"", u" 555 ", IDS_LOC_CLI_EXISTS, "555" },
            { -1, 2, u"New", u"", u"", IDS_LOC_CLI_EXISTS, "" },
            { 5, 3, u"Ext3", u"", u"", 0, "" },
            { -1, 2, u"New", u"", u"777", 0, "777" },
            { -1, 0, u"New", u"", u"555", 0, "555" },
            { -1, 7, u"New", u"", u"555", 0, "555" },
            // Deleted locations block nothing.
            { -1, 2, u"Gone", u"900", u"888", 0, "888" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(CString(c.name).ToUtf8() + " type " + std::to_string(c.nType) + " number "
                + CString(c.number).ToUtf8() + " CLI '" + CString(c.cli).ToUtf8() + "'");
            // CheckEntries takes the CLI by reference and trims spaces and tabs in place, even
            // when it returns a message, so the copy is compared after the call.
            CString cli(c.cli);
            EXPECT_EQ(CLocPageRules::CheckEntries(c.nID, c.nType, c.name, c.number, cli), c.nMessage);
            EXPECT_EQ(cli.ToUtf8(), c.trimmedCLI);
        }
    }

    TEST(LocPageRulesTest, ComputerNameEntries)
    {
        struct Case {
            const char16_t* names;
            const char16_t* stored;
            std::vector<std::string> entries;
            const char* selected;
        };
        // '(None)' leads the list in every case here. A stored name the list lacks is appended and
        // selected, and an empty stored name selects '(None)'.
        const Case cases[] = {
            { u"PC2;PC1;", u"PC1", { "(None)", "PC2", "PC1" }, "PC1" },
            { u"PC2;PC1;", u"", { "(None)", "PC2", "PC1" }, "(None)" },
            // Case counts; a name the network did not announce is kept.
            { u"PC2;PC1;", u"pc1", { "(None)", "PC2", "PC1", "pc1" }, "pc1" },
            { u"", u"Desk7", { "(None)", "Desk7" }, "Desk7" },
            { u"", u"", { "(None)" }, "(None)" },
            // Empty parts of the list are no names.
            { u";PC1;;", u"", { "(None)", "PC1" }, "(None)" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(CString(c.names).ToUtf8() + " / " + CString(c.stored).ToUtf8());
            CString selected;
            std::vector<std::string> entries;
            for (const CString& entry : CLocPageRules::GetComputerNameEntries(c.names, c.stored, selected))
                entries.push_back(entry.ToUtf8());
            EXPECT_EQ(entries, c.entries);
            EXPECT_EQ(selected.ToUtf8(), c.selected);
        }
        // On the way back, '(None)' and empty both store as empty, and spaces around a name are
        // trimmed.
        EXPECT_EQ(CLocPageRules::GetStoredComputerName(u"(None)").ToUtf8(), "");
        EXPECT_EQ(CLocPageRules::GetStoredComputerName(u"").ToUtf8(), "");
        EXPECT_EQ(CLocPageRules::GetStoredComputerName(u" PC1 ").ToUtf8(), "PC1");
    }

    class LocPageReferenceTest : public ::testing::Test {
    protected:
        // Caches for the reference lookups: Tavs 3 and 5 active and Tav 8 deleted, restriction 11
        // active, and external dialler 21 deleted.
        void SetUp() override
        {
            ClearCaches();
            AddTav(3, u"North", false);
            AddTav(5, u"South", false);
            AddTav(8, u"Closed", true);
            auto* pRes = new CLocResObject;
            pRes->m_nID = 11;
            pRes->m_strName = u"Local only";
            CLocResObject::m_Map.Add(pRes);
            auto* pDialler = new CExternalDiallerObject;
            pDialler->m_nID = 21;
            pDialler->m_strName = u"Dialler";
            pDialler->m_bDeleted = true;
            CExternalDiallerObject::m_Map.Add(pDialler);
        }
        void TearDown() override { ClearCaches(); }

        static void AddTav(LONG nID, const char16_t* name, bool bDeleted)
        {
            auto* pTav = new CTavObject;
            pTav->m_nID = nID;
            pTav->m_strName = name;
            pTav->m_bDeleted = bDeleted;
            CTavObject::m_Map.Add(pTav);
        }
    };

    TEST_F(LocPageReferenceTest, TavListsKeepEveryIdAndShowTheActiveNames)
    {
        // 8 is deleted and 42 no longer exists: kept, not shown; stored again with ", ".
        const CDWordArray ids = CLocPageRules::SplitTavIDs(u"3,8,42,5");
        // The ids come back in the order given, joined by ", ", whether or not a Tav is active or
        // exists. GetTavNames lists the active ones only.
        EXPECT_EQ(CLocPageRules::JoinTavIDs(ids).ToUtf8(), "3, 8, 42, 5");
        EXPECT_EQ(CLocPageRules::GetTavNames(ids).ToUtf8(), "North, South");
        // IsSameIDs compares order and length: the same ids reordered, or one id short, count as
        // different.
        EXPECT_TRUE(CLocPageRules::IsSameIDs(ids, CLocPageRules::SplitTavIDs(u"3, 8, 42, 5")));
        EXPECT_FALSE(CLocPageRules::IsSameIDs(ids, CLocPageRules::SplitTavIDs(u"3, 8, 5, 42")));
        EXPECT_FALSE(CLocPageRules::IsSameIDs(ids, CLocPageRules::SplitTavIDs(u"3, 8, 42")));
        // An empty list splits to no ids and joins back to empty text.
        EXPECT_EQ(CLocPageRules::JoinTavIDs(CLocPageRules::SplitTavIDs(u"")).ToUtf8(), "");
    }

    TEST_F(LocPageReferenceTest, ReferencesNoLongerActiveShowEmptyAndBecomeMinusOne)
    {
        struct Case {
            // One of the static lookups, each taking the id by reference because it may rewrite
            // it.
            CString (*get)(LONG&);
            LONG nID;
            const char* name;
            LONG nAfter;
        };
        // An active row gives its name and keeps its id. A deleted row, an id not in the cache, or
        // -1 gives an empty name and sets the id to -1. Restriction 3 does not exist, since 3 is
        // only a Tav id.
        const Case cases[] = {
            { &CLocPageRules::GetActiveTavName, 3, "North", 3 },
            { &CLocPageRules::GetActiveTavName, 8, "", -1 },
            { &CLocPageRules::GetActiveTavName, 42, "", -1 },
            { &CLocPageRules::GetActiveTavName, -1, "", -1 },
            { &CLocPageRules::GetActiveRestrictionName, 11, "Local only", 11 },
            { &CLocPageRules::GetActiveRestrictionName, 3, "", -1 },
            { &CLocPageRules::GetActiveExternalDiallerName, 21, "", -1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nID);
            // A copy, because the lookup writes to it.
            LONG nID = c.nID;
            EXPECT_EQ(c.get(nID).ToUtf8(), c.name);
            EXPECT_EQ(nID, c.nAfter);
        }
        // The selections name what they were given, deleted or not.
        EXPECT_EQ(CLocPageRules::GetTavName(8).ToUtf8(), "Closed");
        EXPECT_EQ(CLocPageRules::GetExternalDiallerName(21).ToUtf8(), "Dialler");
        // -1, the id used for none, names nothing.
        EXPECT_EQ(CLocPageRules::GetRestrictionName(-1).ToUtf8(), "");
    }

} // namespace
} // namespace apptest
