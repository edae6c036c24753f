/*
 * Checks each overview record type's key rule and two small text parsers. CheckRecordKey<T>
 * answers a message id, which KeyCheck turns into text so that each type in kTypes can be compared
 * against its own empty and duplicate texts. The database tests store records through the fixture,
 * rename them through the type's apply function, and follow the key through undo, redo, deletion
 * and a cache reload. LimitFromText and ParseIPAddressText are checked on their own, the address
 * also through FormatIPAddressText and back.
 */
#include "app/records/IPAddressText.h"
#include "app/records/LimitText.h"
#include "app/records/RecordKeyRule.h"
#include "res/StringTable.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/app/OverviewFixture.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace {

// The text of the message CheckRecordKey<T> answers, "" when the key is accepted.
template <class T> CString KeyCheck(const CString& key, LONG nOwnID)
{
    // Zero means the key is accepted; any other id is a string resource, so the tests compare the
    // texts a user would see rather than the ids.
    const UINT nID = CheckRecordKey<T>(key, nOwnID);
    return nID ? LoadResString(nID) : CString();
}

// Gives record nID of T the key through the type's apply function, as its page does.
template <class T, bool (CMerivaneApp::*Apply)(T&)> bool Rename(CMerivaneApp& app, LONG nID, const CString& key)
{
    // A copy of the stored record, so the new key reaches the map only through Apply, the path
    // that the undo and redo checks below go through.
    T record = *T::m_Map.GetAt(nID);
    // pKey is a member pointer to the type's key field, so one template renames every type.
    record.*GetKeyRule<T>().pKey = key;
    return (app.*Apply)(record);
}

// One record type with its own message texts; bIgnoreCase says whether "ALPHA" collides with
// "Alpha".
struct KeyType {
    const char* name;
    OverviewKind kind;
    CString (*check)(const CString& key, LONG nOwnID);
    const char16_t* empty;
    const char16_t* duplicate;
    bool bIgnoreCase;
    bool (*rename)(CMerivaneApp& app, LONG nID, const CString& key);
};

// The texts must match the resources character for character, including the trailing spaces and
// the double space in the last one.
const KeyType kTypes[] = {
    { "Tav", OVERVIEW_TAV, &KeyCheck<CTavObject>, u"Please enter a name", u"A TAV with the same name exists already",
        false, &Rename<CTavObject, &CMerivaneApp::ApplyTavObject> },
    { "DID", OVERVIEW_DID, &KeyCheck<CDIDObject>, u"Please enter a DID number",
        u"A DID with the same DID number exists already", false, &Rename<CDIDObject, &CMerivaneApp::ApplyDIDObject> },
    { "external number length", OVERVIEW_EXT_LENGTH, &KeyCheck<CExtLengthObject>, u"Please enter a prefix",
        u"A External Number Length record with the same prefix exists already", false,
        &Rename<CExtLengthObject, &CMerivaneApp::ApplyExtLengthObject> },
    { "internal number", OVERVIEW_INT_NR, &KeyCheck<CIntNrObject>, u"Please enter an Internal Number",
        u"An Internal Number record with the same number exists already", false,
        &Rename<CIntNrObject, &CMerivaneApp::ApplyIntNrObject> },
    { "mailbox", OVERVIEW_MAILBOX, &KeyCheck<CMailboxObject>, u"Please enter a name",
        u"A Mailbox with the same name exists already", false,
        &Rename<CMailboxObject, &CMerivaneApp::ApplyMailboxObject> },
    { "external dialler", OVERVIEW_EXTERNAL_DIALLER, &KeyCheck<CExternalDiallerObject>, u"Please enter a name",
        u"An External Dialler with the same name is already in use.", false,
        &Rename<CExternalDiallerObject, &CMerivaneApp::ApplyExternalDiallerObject> },
    { "web contact", OVERVIEW_WEB_BOX, &KeyCheck<CWebBoxObject>, u"Please enter Subject",
        u"There is already a Web Contact with the same Subject in use. ", true,
        &Rename<CWebBoxObject, &CMerivaneApp::ApplyWebBoxObject> },
    { "web contact variable DID", OVERVIEW_WEB_BOX_VAR_DID, &KeyCheck<CWebBoxVarDidObject>,
        u"Please enter External DID", u"There  is already a Web Contact Variable DID with same External DID in use. ",
        true, &Rename<CWebBoxVarDidObject, &CMerivaneApp::ApplyWebBoxVarDidObject> },
};

class RecordKeyRuleTest : public OverviewTest {};

TEST_P(RecordKeyRuleTest, EachTypeRefusesEmptyAndDuplicateKeysWithItsOwnTexts)
{
    for (const KeyType& t : kTypes) {
        SCOPED_TRACE(t.name);
        // "Gone" is stored and then deleted, so that the case list can check that a deleted
        // record's key is free.
        const LONG nAlpha = StoreRecord(t.kind, u"Alpha");
        const LONG nGone = StoreRecord(t.kind, u"Gone");
        StoreDeletion(t.kind, nGone);
        const CString duplicate(t.duplicate);
        // Where case is ignored, "ALPHA" gets the duplicate text; elsewhere the empty CString
        // means it is accepted.
        const CString caseDuplicate = t.bIgnoreCase ? duplicate : CString();
        // An nOwnID of -1 checks a key for a new record; a record's own id leaves that record out
        // of the duplicate search.
        struct Case {
            const char16_t* key;
            LONG nOwnID;
            CString expected;
        } cases[] = {
            { u"", -1, t.empty }, // empty: the type's own text
            { u"", nAlpha, t.empty },
            { u"Alpha", -1, duplicate }, // another record has it
            { u"Alpha", nAlpha, u"" }, // the record keeps its own key
            { u"ALPHA", -1, caseDuplicate }, // case counts only where the type says so
            { u"Gone", -1, u"" }, // a deleted record never blocks its key
            { u"Alpha ", -1, u"" }, // the key is taken as typed, not trimmed
            { u"Beta", -1, u"" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(t.check(c.key, c.nOwnID), c.expected) << CString(c.key) << " own " << c.nOwnID;
    }
}

TEST_P(RecordKeyRuleTest, AKeyFollowsItsRecordThroughRenamesUndoRedoDeletionAndReload)
{
    for (const KeyType& t : kTypes) {
        SCOPED_TRACE(t.name);
        const CString duplicate(t.duplicate);
        const LONG nID = StoreRecord(t.kind, u"Alpha");
        // The key as the record has it now: refused for any other record, the old one free.
        auto expectKey = [&](const char16_t* taken, const char16_t* free) {
            // The key held by nID is refused for any other record but accepted for nID itself, and
            // the other key is free.
            EXPECT_EQ(t.check(taken, -1), duplicate) << CString(taken);
            EXPECT_EQ(t.check(taken, nID), CString()) << CString(taken);
            EXPECT_EQ(t.check(free, -1), CString()) << CString(free);
        };
        expectKey(u"Alpha", u"Omega");
        ASSERT_TRUE(t.rename(m_app, nID, u"Omega"));
        expectKey(u"Omega", u"Alpha");
        // Undo puts "Alpha" back on the record, so "Omega" is free again.
        m_app.OnEditUndo();
        expectKey(u"Alpha", u"Omega");
        m_app.OnEditRedo();
        expectKey(u"Omega", u"Alpha");
        // Re-read from the database: the key must come from the stored record, not from what undo
        // and redo left in memory.
        ReloadCaches();
        expectKey(u"Omega", u"Alpha");
        StoreDeletion(t.kind, nID);
        // Once the record is deleted its key no longer blocks; undoing the deletion takes it back.
        EXPECT_EQ(t.check(u"Omega", -1), CString());
        m_app.OnEditUndo();
        expectKey(u"Omega", u"Alpha");
        // Another record taking the key the first one gave up.
        const LONG nOther = StoreRecord(t.kind, u"Alpha");
        // "Alpha" now belongs to nOther, so nID may not take it back.
        EXPECT_EQ(t.check(u"Alpha", nID), duplicate);
        EXPECT_EQ(t.check(u"Alpha", nOther), CString());
    }
    // Across all types, none of the steps reported an error.
    EXPECT_TRUE(m_messages.Messages().empty());
}

INSTANTIATE_DATABASE_TEST(RecordKeyRuleTest);

TEST(LimitTextTest, ReadsTheLeadingNumberAndRefusesWhatLeaves32Bits)
{
    struct Case {
        const char16_t* text;
        bool bOk;
        LONG expected;
    } cases[] = {
        { u"25", true, 25 },
        { u"", true, 0 },
        { u"abc", true, 0 },
        { u"12a", true, 12 },
        { u"  7", true, 7 },
        { u"-3", true, -3 },
        { u"2147483647", true, INT32_MAX },
        { u"-2147483648", true, INT32_MIN },
        { u"2147483648", false, 0 },
        { u"99999999999", false, 0 },
        { u"-2147483649", false, 0 },
        { u"000000000000000000042", true, 42 },
    };
    for (const Case& c : cases) {
        // -99 shows that a refused text leaves n untouched.
        LONG n = -99;
        EXPECT_EQ(LimitFromText(c.text, n), c.bOk) << CString(c.text);
        // A text that fails gives false; a text without digits gives 0 with success. Leading zeros
        // do not count towards the 32-bit limit, so the 21-digit text reads as 42.
        EXPECT_EQ(n, c.bOk ? c.expected : -99) << CString(c.text);
    }
}

TEST(IPAddressTextTest, OnlyFourFieldsOfAByteEachAreAnAddress)
{
    struct Case {
        const char16_t* text;
        bool bOk;
        DWORD address;
    } cases[] = {
        { u"10.1.2.3", true, 0x0A010203 },
        { u"0.0.0.0", true, 0 },
        { u"255.255.255.255", true, 0xFFFFFFFF },
        { u"010.001.2.3", true, 0x0A010203 },
        { u"300.1.2.3", false, 0 },
        { u"-1.1.2.3", false, 0 },
        { u"1.2.3", false, 0 },
        { u"1.2.3.4.5", false, 0 },
        { u"1.2.3.4 ", false, 0 },
        { u" 1.2.3.4", false, 0 },
        { u"1..3.4", false, 0 },
        { u"0001.2.3.4", false, 0 },
        { u"1.2.3.x", false, 0 },
        { u"", false, 0 },
    };
    for (const Case& c : cases) {
        // The sentinel shows that a refused text leaves the address unchanged.
        DWORD address = 0xDEADBEEF;
        EXPECT_EQ(ParseIPAddressText(c.text, address), c.bOk) << CString(c.text);
        EXPECT_EQ(address, c.bOk ? c.address : 0xDEADBEEF) << CString(c.text);
        if (c.bOk) {
            // Every accepted address must survive formatting and parsing again unchanged.
            EXPECT_EQ(ParseIPAddressText(FormatIPAddressText(c.address), address) && address == c.address, true);
        }
    }
    // Formatting drops the leading zeros that parsing accepted.
    EXPECT_EQ(FormatIPAddressText(0x0A010203), CString(u"10.1.2.3"));
}

} // namespace
