// The database layer on a real database (SQLite and PostgreSQL) with the program's own schema:
// every record type saved, reloaded and compared, keys read back, soft deletes, reference checks,
// the forbidden destination merge, the version check, settings, and failures with their messages.
#include "StoreTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DBStatement.h"
#include "res/StringTable.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using testsupport::RecordingMessageSink;
using testsupport::TestEngine;

namespace {

// Runs the store layer against a fresh, empty main schema on each database engine and checks what
// its saves and loads leave in the tables and in the static per-class caches (m_Map). SetUp opens
// a second, raw CDatabase connection with the same connect string, and Query and Sql use it to
// seed rows and read them back without going through CDBase. Each test builds its own CDBase
// instances, which connect as they are constructed. Every message CDBase shows lands in m_sink, so
// tests can count the messages and check their text and flags. IsDatabaseError accepts a message
// by its fixed start and end only, so the driver's own wording in between never decides a test.
bool IsDatabaseError(const CString& text, const char16_t* context)
{
    // The message must begin with the 16-character prefix and end with "' in " (5 characters) plus
    // the context. For example, the context u"CDBase::SaveLocObject" has 21 characters, so the
    // last 26 characters are compared. The driver text between the quotes is not checked.
    return text.Left(16) == u"Database error '"
        && text.Right(CString(context).GetLength() + 5) == CString(u"' in ") + context;
}

class DBaseTest : public EmptyMainSchemaTest {
protected:
    // The base fixture's SetUp runs first because it prepares the empty schema and may mark the
    // test as skipped.
    void SetUp() override
    {
        EmptyMainSchemaTest::SetUp();
        // A skipped test has no test database, so there is nothing to open.
        if (IsSkipped())
            return;
        // The raw connection uses the connect string the base fixture set up, so it sees the same
        // tables the CDBase instances write.
        m_db.OpenEx(ConnectString());
    }
    void TearDown() override
    {
        // The raw connection is closed before the base fixture's own teardown runs.
        m_db.Close();
        EmptyMainSchemaTest::TearDown();
    }

    // One value of a query with parameters.
    CDBValue Query(const CString& sql, const std::vector<CDBValue>& params = {})
    {
        // QuoteNames turns the bracketed names into the engine's own quoting, so one SQL text
        // serves both engines.
        CDBStatement s(m_db);
        s.Execute(m_db.QuoteNames(sql), params);
        // With no row, a typed null text comes back, so callers can still call AsText or IsNull on
        // the result. Only the first column of the first row is ever read.
        if (!s.Fetch())
            return CDBValue::Null(CDBValue::NullText);
        return s.GetValue(0);
    }
    // This runs a statement that takes no parameters and returns no result, for seeding rows and
    // changing the schema.
    void Sql(const CString& sql) { m_db.ExecuteSQL(m_db.QuoteNames(sql)); }

    // The eleven loads in start-up order.
    bool LoadAll(CDBase& db)
    {
        // The results are combined with &= rather than &&, so every load runs even after one
        // fails, and each load's messages reach the sink. The != FALSE turns the BOOL results into
        // bool.
        bool ok = true;
        ok &= db.GetTavObjectList() != FALSE;
        ok &= db.GetDIDObjectList() != FALSE;
        ok &= db.GetExtLengthObjectList() != FALSE;
        ok &= db.GetIntNrObjectList() != FALSE;
        ok &= db.GetLocResObjectList() != FALSE;
        ok &= db.GetExternalDiallerObjectList() != FALSE;
        ok &= db.GetLocObjectList() != FALSE;
        ok &= db.GetMailboxObjectList() != FALSE;
        ok &= db.GetGeneralSettingsMap() != FALSE;
        ok &= db.GetWebBoxObjectList() != FALSE;
        ok &= db.GetWebBoxVarDidObjectList() != FALSE;
        return ok;
    }

    // This catches every message CDBase shows during the test, together with its box flags.
    RecordingMessageSink m_sink;
    // This is a direct connection to the test database, kept apart from the code under test and
    // used only by Query and Sql.
    CDatabase m_db;
};

// Saves run in two rounds. The Tav, dialler and restriction go first because later records refer
// to their keys. Each CDBase lives in its own block so that it is gone before the next one
// connects. The values are chosen to stress the round trip: non-ASCII text, a DSN of more than 200
// characters, a negative application id, and a password holding a quote, a semicolon and a comment
// marker.
TEST_P(DBaseTest, EveryRecordTypeRoundTrips)
{
    CTavObject tav;
    tav.m_strName = u"Tav Nord";
    tav.m_strDescription = u"Zentrale ä€";
    tav.m_strDSN = CString(u"Driver=X;Server=") + CString(u'h', 200);
    tav.m_strIPAddress = u"10.1.2.3";
    tav.m_nMaxLoggedIn = 120;
    tav.m_nApplicationID = -5;
    tav.m_nLCRTable = 3;
    CExternalDiallerObject dialler;
    dialler.m_strName = u"Dialler";
    dialler.m_strServer = u"dial.example";
    dialler.m_nPort = 5060;
    dialler.m_strTenant = u"t1";
    dialler.m_strUser = u"admin";
    // This text must come back unchanged after the reload.
    dialler.m_strPassword = u"pa'ss;--";
    CLocResObject res;
    res.m_strName = u"Internal Only";
    res.m_bInternalCalls = TRUE;
    res.m_bExternalCalls = FALSE;
    res.m_bInternationalCalls = TRUE;
    // Both destinations start without a key. The save must give each one a key of its own, which
    // the loop after the save checks.
    for (const char16_t* dest : { u"0900", u"00" }) {
        auto* d = new CForbiddenDestination;
        d->m_strDestination = dest;
        d->m_strDestinationDescription = CString(u"no ") + dest;
        res.AddForbiddenDestination(d);
    }
    {
        CDBase db;
        // If the constructor failed to connect, every save below would fail, so the test stops
        // here.
        ASSERT_TRUE(db.m_bOpen);
        ASSERT_TRUE(db.SaveTavObject(tav));
        ASSERT_TRUE(db.SaveExternalDiallerObject(dialler));
        ASSERT_TRUE(db.SaveLocResObject(res));
    }
    // A key of -1 marks an unsaved record. A successful save writes the new key back into the
    // object.
    ASSERT_NE(tav.m_nID, -1);
    ASSERT_NE(dialler.m_nID, -1);
    ASSERT_NE(res.m_nID, -1);
    for (INT_PTR i = 0; i < res.GetForbiddenDestinationCount(); ++i)
        EXPECT_NE(res.GetForbiddenDestination(static_cast<int>(i))->m_nDestinationID, -1);

    CDIDObject did;
    did.m_strDID = u"+4930123";
    did.m_nTavID = tav.m_nID;
    did.m_bIsMaxDID = true;
    did.m_nMaxDID = 7;
    CExtLengthObject ext;
    ext.m_strPrefix = u"01";
    ext.m_nMinLength = 3;
    ext.m_nMaxLength = 12;
    CIntNrObject intNr;
    intNr.m_strNumber = u"200";
    intNr.m_nTavID = tav.m_nID;
    CLocObject loc;
    loc.m_strName = u"Desk 1";
    loc.m_strComputerName = u"PC-01";
    loc.m_strDescription = u"by the window";
    loc.m_nLocationType = 2;
    loc.m_strNumber = u"301";
    // The location refers to the restriction, the Tav and the dialler saved in the first round, so
    // each reference exists when the reload checks it.
    loc.m_nRestrictionID = res.m_nID;
    loc.m_nNumberOfRings = 4;
    loc.m_strCLI = CString(u'9', 20);
    loc.m_nTavIDToStoreStats = tav.m_nID;
    loc.m_bRecord = TRUE;
    loc.m_bCatiSoftPhone = TRUE;
    loc.m_bSupervisorSoftPhone = FALSE;
    loc.m_nBusyOnCalls = 2;
    loc.m_bCatiUse = TRUE;
    loc.m_bSupervisorUse = TRUE;
    // A single existing Tav id is used because the loader keeps only ids of Tavs that exist, so
    // the reloaded text can be compared exactly.
    loc.m_strTavIDs.Format(u"%d", tav.m_nID);
    loc.m_bCatiDialsQuorvex = TRUE;
    loc.m_bSupervisorDialsQuorvex = FALSE;
    loc.m_nExternalDiallerID = dialler.m_nID;
    CMailboxObject mailbox;
    mailbox.m_strName = u"Box";
    mailbox.m_strPassword = u"1234";
    mailbox.m_nTavID = tav.m_nID;
    CWebBoxObject web;
    web.m_strSubject = u"Callback";
    web.m_nTavID = tav.m_nID;
    CWebBoxVarDidObject var;
    var.m_strExternalDID = u"0800";
    var.m_strInternalDID = u"12";
    {
        CDBase db;
        ASSERT_TRUE(db.SaveDIDObject(did));
        ASSERT_TRUE(db.SaveExtLengthObject(ext));
        ASSERT_TRUE(db.SaveIntNrObject(intNr));
        ASSERT_TRUE(db.SaveLocObject(loc));
        ASSERT_TRUE(db.SaveMailboxObject(mailbox));
        ASSERT_TRUE(db.SaveWebBoxObject(web));
        ASSERT_TRUE(db.SaveWebBoxVarDidObject(var));
    }
    for (LONG id : { did.m_nID, ext.m_nID, intNr.m_nID, loc.m_nID, mailbox.m_nID, web.m_nID, var.m_nID })
        EXPECT_NE(id, -1);

    // A fresh CDBase reloads everything into the static m_Map caches. Each cached object is then
    // compared with the object that was saved.
    CDBase db;
    ASSERT_TRUE(LoadAll(db));
    // A clean load shows no message at all.
    EXPECT_TRUE(m_sink.Messages().empty());

    // GetAt gives null when the key is missing. The ASSERT_TRUE stops the test before that null is
    // dereferenced.
    CTavObject* t = CTavObject::m_Map.GetAt(tav.m_nID);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_strName, tav.m_strName);
    EXPECT_EQ(t->m_strDescription, tav.m_strDescription);
    EXPECT_EQ(t->m_strDSN, tav.m_strDSN);
    EXPECT_EQ(t->m_strIPAddress, tav.m_strIPAddress);
    EXPECT_EQ(t->m_nMaxLoggedIn, tav.m_nMaxLoggedIn);
    EXPECT_EQ(t->m_nApplicationID, tav.m_nApplicationID);
    EXPECT_EQ(t->m_nLCRTable, tav.m_nLCRTable);
    EXPECT_FALSE(t->m_bDeleted);

    CExternalDiallerObject* x = CExternalDiallerObject::m_Map.GetAt(dialler.m_nID);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->m_strName, dialler.m_strName);
    EXPECT_EQ(x->m_strServer, dialler.m_strServer);
    EXPECT_EQ(x->m_nPort, dialler.m_nPort);
    EXPECT_EQ(x->m_strTenant, dialler.m_strTenant);
    EXPECT_EQ(x->m_strUser, dialler.m_strUser);
    EXPECT_EQ(x->m_strPassword, dialler.m_strPassword);

    CLocResObject* r = CLocResObject::m_Map.GetAt(res.m_nID);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_strName, res.m_strName);
    EXPECT_EQ(r->m_bInternalCalls, res.m_bInternalCalls);
    EXPECT_EQ(r->m_bExternalCalls, res.m_bExternalCalls);
    EXPECT_EQ(r->m_bInternationalCalls, res.m_bInternationalCalls);
    // The destinations are compared by index, so this relies on the loader returning them in the
    // order in which they were added.
    ASSERT_EQ(r->GetForbiddenDestinationCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CForbiddenDestination* a = r->GetForbiddenDestination(i);
        const CForbiddenDestination* b = res.GetForbiddenDestination(i);
        EXPECT_EQ(a->m_nDestinationID, b->m_nDestinationID);
        EXPECT_EQ(a->m_strDestination, b->m_strDestination);
        EXPECT_EQ(a->m_strDestinationDescription, b->m_strDestinationDescription);
        EXPECT_FALSE(a->m_bDestinationDeleted);
    }

    CDIDObject* d = CDIDObject::m_Map.GetAt(did.m_nID);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_strDID, did.m_strDID);
    EXPECT_EQ(d->m_nTavID, did.m_nTavID);
    EXPECT_EQ(d->m_bIsMaxDID, did.m_bIsMaxDID);
    EXPECT_EQ(d->m_nMaxDID, did.m_nMaxDID);

    CExtLengthObject* e = CExtLengthObject::m_Map.GetAt(ext.m_nID);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_strPrefix, ext.m_strPrefix);
    EXPECT_EQ(e->m_nMinLength, ext.m_nMinLength);
    EXPECT_EQ(e->m_nMaxLength, ext.m_nMaxLength);

    CIntNrObject* n = CIntNrObject::m_Map.GetAt(intNr.m_nID);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->m_strNumber, intNr.m_strNumber);
    EXPECT_EQ(n->m_nTavID, intNr.m_nTavID);

    CLocObject* l = CLocObject::m_Map.GetAt(loc.m_nID);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->m_strName, loc.m_strName);
    EXPECT_EQ(l->m_strComputerName, loc.m_strComputerName);
    EXPECT_EQ(l->m_strDescription, loc.m_strDescription);
    EXPECT_EQ(l->m_nLocationType, loc.m_nLocationType);
    EXPECT_EQ(l->m_strNumber, loc.m_strNumber);
    EXPECT_EQ(l->m_nRestrictionID, loc.m_nRestrictionID);
    EXPECT_EQ(l->m_nNumberOfRings, loc.m_nNumberOfRings);
    EXPECT_EQ(l->m_strCLI, loc.m_strCLI);
    EXPECT_EQ(l->m_nTavIDToStoreStats, loc.m_nTavIDToStoreStats);
    EXPECT_EQ(l->m_bRecord, loc.m_bRecord);
    EXPECT_EQ(l->m_bCatiSoftPhone, loc.m_bCatiSoftPhone);
    EXPECT_EQ(l->m_bSupervisorSoftPhone, loc.m_bSupervisorSoftPhone);
    EXPECT_EQ(l->m_nBusyOnCalls, loc.m_nBusyOnCalls);
    EXPECT_EQ(l->m_bCatiUse, loc.m_bCatiUse);
    EXPECT_EQ(l->m_bSupervisorUse, loc.m_bSupervisorUse);
    EXPECT_EQ(l->m_strTavIDs, loc.m_strTavIDs);
    EXPECT_EQ(l->m_bCatiDialsQuorvex, loc.m_bCatiDialsQuorvex);
    EXPECT_EQ(l->m_bSupervisorDialsQuorvex, loc.m_bSupervisorDialsQuorvex);
    EXPECT_EQ(l->m_nExternalDiallerID, loc.m_nExternalDiallerID);
    // The old Tav list column is emptied on every save.
    EXPECT_EQ(Query(u"SELECT [TAVs] FROM [Locations]").AsText(), CString());

    CMailboxObject* m = CMailboxObject::m_Map.GetAt(mailbox.m_nID);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->m_strName, mailbox.m_strName);
    EXPECT_EQ(m->m_strPassword, mailbox.m_strPassword);
    EXPECT_EQ(m->m_nTavID, mailbox.m_nTavID);

    CWebBoxObject* w = CWebBoxObject::m_Map.GetAt(web.m_nID);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_strSubject, web.m_strSubject);
    EXPECT_EQ(w->m_nTavID, web.m_nTavID);
    // Not written: the column default stands.
    EXPECT_EQ(Query(u"SELECT [Deleted] FROM [WebBoxes]").AsLong(), 0);

    CWebBoxVarDidObject* v = CWebBoxVarDidObject::m_Map.GetAt(var.m_nID);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->m_strExternalDID, var.m_strExternalDID);
    EXPECT_EQ(v->m_strInternalDID, var.m_strInternalDID);

    // An edit writes the same row again.
    did.m_strDID = u"+4930999";
    // The key is kept to prove that saving an edited record updates its row instead of adding
    // another one.
    const LONG didID = did.m_nID;
    ASSERT_TRUE(db.SaveDIDObject(did));
    EXPECT_EQ(did.m_nID, didID);
    // One row means the second save wrote over the first and did not insert.
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [DIDs]").AsLong(), 1);
    EXPECT_EQ(Query(u"SELECT [DID] FROM [DIDs] WHERE [ID] = ?", { CDBValue(didID) }).AsText(), CString(u"+4930999"));
}

TEST_P(DBaseTest, NewRowGetsTheDatabasesKey)
{
    // A row with a far higher key exists: the new row's key is not the greatest one.
    Sql(u"INSERT INTO [Mailboxes] ([MailboxID], [MailboxName]) VALUES (5000, 'old')");
    CMailboxObject box;
    box.m_strName = u"new";
    CDBase db;
    ASSERT_TRUE(db.SaveMailboxObject(box));
    // The new row must not take over the seeded key. The query then finds the name under the key
    // the object received.
    EXPECT_NE(box.m_nID, 5000);
    EXPECT_EQ(Query(u"SELECT [MailboxName] FROM [Mailboxes] WHERE [MailboxID] = ?", { CDBValue(box.m_nID) }).AsText(),
        CString(u"new"));
    // Deleting removes the row; deleting it again when it is gone is no error.
    box.m_bDeleted = true;
    // Only the seeded row is left after the delete.
    EXPECT_TRUE(db.SaveMailboxObject(box));
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [Mailboxes]").AsLong(), 1);
    // The row is already gone, yet the second delete still succeeds and shows no message.
    EXPECT_TRUE(db.SaveMailboxObject(box));
    EXPECT_TRUE(m_sink.Messages().empty());
}

// Tavs and diallers are soft deleted. Their rows stay with Deleted set to 1, and the loaders skip
// such rows, so both caches end up empty.
TEST_P(DBaseTest, DeletedTavsAndDiallersStayMarkedAndAreNotLoaded)
{
    CTavObject tav;
    tav.m_strName = u"T";
    CExternalDiallerObject dialler;
    dialler.m_strName = u"D";
    CDBase db;
    ASSERT_TRUE(db.SaveTavObject(tav));
    ASSERT_TRUE(db.SaveExternalDiallerObject(dialler));
    tav.m_bDeleted = true;
    dialler.m_bDeleted = true;
    ASSERT_TRUE(db.SaveTavObject(tav));
    ASSERT_TRUE(db.SaveExternalDiallerObject(dialler));
    EXPECT_EQ(Query(u"SELECT [Deleted] FROM [TAVs] WHERE [TAVID] = ?", { CDBValue(tav.m_nID) }).AsLong(), 1);
    EXPECT_EQ(
        Query(u"SELECT [Deleted] FROM [ExternalDiallers] WHERE [ID] = ?", { CDBValue(dialler.m_nID) }).AsLong(), 1);
    ASSERT_TRUE(db.GetTavObjectList());
    ASSERT_TRUE(db.GetExternalDiallerObjectList());
    EXPECT_EQ(CTavObject::m_Map.GetCount(), 0);
    EXPECT_EQ(CExternalDiallerObject::m_Map.GetCount(), 0);
}

TEST_P(DBaseTest, ReferencesToMissingRecordsLoadAsMinusOne)
{
    // The seeded references cover each case. Tav 7 exists, Tav 8 is soft deleted, Tav 99 and Tav
    // 12 are absent, restriction 55 is absent, and dialler 4 is soft deleted. The loader must turn
    // each dangling reference into -1.
    Sql(u"INSERT INTO [TAVs] ([TAVID], [TAVName], [Deleted]) VALUES (7, 'seven', 0)");
    Sql(u"INSERT INTO [TAVs] ([TAVID], [TAVName], [Deleted]) VALUES (8, 'gone', 1)");
    Sql(u"INSERT INTO [DIDs] ([DID], [TAVID]) VALUES ('a', 7)");
    Sql(u"INSERT INTO [DIDs] ([DID], [TAVID]) VALUES ('b', 8)");
    Sql(u"INSERT INTO [DIDs] ([DID], [TAVID]) VALUES ('c', 99)");
    Sql(u"INSERT INTO [ExternalDiallers] ([ID], [Name], [Deleted]) VALUES (4, 'deleted dialler', 1)");
    Sql(u"INSERT INTO [Locations] ([LocationName], [TAVIDs], [TAVIDToStoreStats], [RestrictionsID], "
        u"[ExternalDiallerID]) VALUES ('l', '3,7,12', 8, 55, 4)");
    Sql(u"INSERT INTO [Mailboxes] ([MailboxName], [TAVID]) VALUES ('m', 12)");
    Sql(u"INSERT INTO [WebBoxes] ([Subject], [TAVID]) VALUES ('w', 7)");
    CDBase db;
    ASSERT_TRUE(LoadAll(db));
    std::map<CString, LONG> didTavs;
    CDIDObject::Loop loop;
    // The cache has no fixed order, so the results are collected by DID before they are checked.
    while (loop.m_pos) {
        CDIDObject* p = loop.Next();
        didTavs[p->m_strDID] = p->m_nTavID;
    }
    EXPECT_EQ(didTavs[u"a"], 7);
    EXPECT_EQ(didTavs[u"b"], -1);
    EXPECT_EQ(didTavs[u"c"], -1);
    CLocObject::Loop locs;
    ASSERT_TRUE(locs.m_pos);
    CLocObject* l = locs.Next();
    // The list "3,7,12" comes back as "7" because 3 and 12 are not Tavs that exist.
    EXPECT_EQ(l->m_strTavIDs, CString(u"7"));
    // Tav 8 exists only as a soft-deleted row, so the reference is dropped just as for a missing
    // one.
    EXPECT_EQ(l->m_nTavIDToStoreStats, -1);
    EXPECT_EQ(l->m_nRestrictionID, -1);
    EXPECT_EQ(l->m_nExternalDiallerID, -1);
    CMailboxObject::Loop boxes;
    ASSERT_TRUE(boxes.m_pos);
    EXPECT_EQ(boxes.Next()->m_nTavID, -1);
    CWebBoxObject::Loop webs;
    ASSERT_TRUE(webs.m_pos);
    EXPECT_EQ(webs.Next()->m_nTavID, 7);
}

TEST_P(DBaseTest, EmptyTableLoadsAsEmptyCache)
{
    // A stale entry is added to the cache first. The load must empty the cache even when the table
    // has no rows.
    auto* stale = new CDIDObject;
    stale->m_nID = 3;
    CDIDObject::m_Map.Add(stale);
    CDBase db;
    EXPECT_TRUE(db.GetDIDObjectList());
    EXPECT_EQ(CDIDObject::m_Map.GetCount(), 0);
}

TEST_P(DBaseTest, LocationsOfOlderVersionsAreRefused)
{
    // Row 1 has an empty TAVIDs text, which is accepted. Row 2 has a NULL TAVIDs and a filled old
    // TAVs column, which marks a location from an older version.
    Sql(u"INSERT INTO [Locations] ([LocationID], [LocationName], [TAVIDs], [TAVs]) VALUES (1, 'new', '', '')");
    Sql(u"INSERT INTO [Locations] ([LocationID], [LocationName], [TAVIDs], [TAVs]) VALUES (2, 'old', NULL, '1')");
    CDBase db;
    db.m_bShowErrors = FALSE;
    // The load fails on row 2 and returns FALSE.
    EXPECT_FALSE(db.GetLocObjectList());
    // Shown although errors are switched off.
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    // A single plain message with MB_OK asks the user to upgrade first.
    EXPECT_EQ(m_sink.Messages()[0].text, CString(u"Please upgrade first to a version below 5.3.0.0!"));
    EXPECT_EQ(m_sink.Messages()[0].flags, MB_OK);
    // Rows read before the old one stay (the rows come in key order on both engines here).
    EXPECT_TRUE(CLocObject::m_Map.Exists(1));
    EXPECT_FALSE(CLocObject::m_Map.Exists(2));
}

TEST_P(DBaseTest, ForbiddenDestinationsAreMerged)
{
    // The table starts with rows 5, 9 and 11 for restriction 1 and row 12 for restriction 2. In
    // memory, row 5 is renamed, B is new, row 9 is marked deleted, and "never" is new and deleted
    // at the same time. Row 11 is absent from the in-memory list.
    Sql(u"INSERT INTO [LocationRestrictions] ([RestrictionID], [RestrictionName]) VALUES (1, 'R')");
    Sql(u"INSERT INTO [ForbiddenDestinations] ([ID], [RestrictionID], [Destination], [Deleted]) VALUES (5, 1, 'A0', "
        u"0)");
    Sql(u"INSERT INTO [ForbiddenDestinations] ([ID], [RestrictionID], [Destination], [Deleted]) VALUES (9, 1, 'C0', "
        u"0)");
    Sql(u"INSERT INTO [ForbiddenDestinations] ([ID], [RestrictionID], [Destination], [Deleted]) VALUES (11, 1, 'keep', "
        u"0)");
    Sql(u"INSERT INTO [ForbiddenDestinations] ([ID], [RestrictionID], [Destination], [Deleted]) VALUES (12, 2, "
        u"'other', 0)");
    CLocResObject res;
    res.m_nID = 1;
    res.m_strName = u"R";
    auto add = [&](LONG id, const char16_t* dest, bool deleted) {
        auto* d = new CForbiddenDestination;
        d->m_nDestinationID = id;
        d->m_strDestination = dest;
        d->m_strDestinationDescription = u"desc";
        d->m_bDestinationDeleted = deleted;
        res.AddForbiddenDestination(d);
        return d;
    };
    add(5, u"A", false);
    CForbiddenDestination* b = add(-1, u"B", false);
    add(9, u"C", true);
    add(-1, u"never", true);
    CDBase db;
    // After the merge, row 5 is updated, row 9 is soft deleted, row 11 is left alone although the
    // list does not hold it, row 12 of another restriction is untouched, and B is inserted with a
    // new key.
    ASSERT_TRUE(db.SaveLocResObject(res));
    EXPECT_EQ(Query(u"SELECT [Destination] FROM [ForbiddenDestinations] WHERE [ID] = 5").AsText(), CString(u"A"));
    EXPECT_EQ(Query(u"SELECT [Deleted] FROM [ForbiddenDestinations] WHERE [ID] = 9").AsLong(), 1);
    EXPECT_EQ(Query(u"SELECT [Destination] FROM [ForbiddenDestinations] WHERE [ID] = 11").AsText(), CString(u"keep"));
    EXPECT_EQ(Query(u"SELECT [RestrictionID] FROM [ForbiddenDestinations] WHERE [ID] = 12").AsLong(), 2);
    ASSERT_NE(b->m_nDestinationID, -1);
    EXPECT_EQ(
        Query(u"SELECT [Destination] FROM [ForbiddenDestinations] WHERE [ID] = ?", { CDBValue(b->m_nDestinationID) })
            .AsText(),
        CString(u"B"));
    // A destination that is new and deleted is never written.
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [ForbiddenDestinations] WHERE [Destination] = 'never'").AsLong(), 0);
    // The four seeded rows plus B give 5.
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [ForbiddenDestinations]").AsLong(), 5);

    // Loaded again: the restriction lists A, the kept row and B, not the deleted C.
    ASSERT_TRUE(db.GetLocResObjectList());
    CLocResObject* r = CLocResObject::m_Map.GetAt(1);
    ASSERT_TRUE(r);
    std::vector<CString> names;
    for (INT_PTR i = 0; i < r->GetForbiddenDestinationCount(); ++i)
        names.push_back(r->GetForbiddenDestination(static_cast<int>(i))->m_strDestination);
    // The names are sorted because the load order is not what this check is about.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<CString> { u"A", u"B", u"keep" }));

    // A deleted restriction loses its row; its destinations stay.
    res.m_bDeleted = true;
    // Deleting the restriction removes its row but touches none of its destinations, so the count
    // stays at 5.
    ASSERT_TRUE(db.SaveLocResObject(res));
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [LocationRestrictions]").AsLong(), 0);
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [ForbiddenDestinations]").AsLong(), 5);
}

TEST_P(DBaseTest, RestrictionSaveIsAllOrNothing)
{
    CLocResObject res;
    res.m_strName = u"R";
    auto* ok = new CForbiddenDestination;
    ok->m_strDestination = u"fine";
    res.AddForbiddenDestination(ok);
    auto* bad = new CForbiddenDestination;
    // The schema refuses this 51-character destination. It comes after a valid one, so the first
    // rows are already written when the save fails.
    bad->m_strDestination = CString(u'9', 51);
    res.AddForbiddenDestination(bad);
    // The key the valid destination has before the save is kept, to check that it gets it back
    // after the rollback.
    const LONG okBefore = ok->m_nDestinationID;
    CDBase db;
    EXPECT_FALSE(db.SaveLocResObject(res));
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"CDBase::SaveLocResObject")) << m_sink.Messages()[0].text;
    // Nothing is left in either table, because the restriction row and the valid destination were
    // rolled back with the failing insert.
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [LocationRestrictions]").AsLong(), 0);
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [ForbiddenDestinations]").AsLong(), 0);
    // The record keeps the keys it had: none of the rolled-back rows exists.
    EXPECT_EQ(res.m_nID, -1);
    EXPECT_EQ(ok->m_nDestinationID, okBefore);
    // Mended, it saves.
    bad->m_strDestination = u"9";
    // With the bad destination mended, the same objects save as new rows, and both destinations
    // get one each.
    EXPECT_TRUE(db.SaveLocResObject(res));
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [ForbiddenDestinations]").AsLong(), 2);
}

TEST_P(DBaseTest, TooLongLocationNameIsRefusedWithMessage150)
{
    CLocObject loc;
    // A 60-character name is refused by the database. The failure shows the generic database error
    // message with MB_OK, leaves the key at -1 and writes no row.
    loc.m_strName = CString(u'L', 60);
    CDBase db;
    EXPECT_FALSE(db.SaveLocObject(loc));
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"CDBase::SaveLocObject")) << m_sink.Messages()[0].text;
    EXPECT_EQ(m_sink.Messages()[0].flags, MB_OK);
    EXPECT_EQ(loc.m_nID, -1);
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [Locations]").AsLong(), 0);
}

TEST_P(DBaseTest, MissingTableFailsTheLoadWithAMessageOnlyWhileErrorsShow)
{
    // Dropping the table makes every DID load fail on the database side.
    Sql(u"DROP TABLE [DIDs]");
    CDBase db;
    db.m_bShowErrors = FALSE;
    EXPECT_FALSE(db.GetDIDObjectList());
    // With m_bShowErrors off, the failure is reported only by the return value.
    EXPECT_TRUE(m_sink.Messages().empty());
    db.m_bShowErrors = TRUE;
    // With errors shown again, the same failure produces exactly one message, naming the failing
    // method as its context.
    EXPECT_FALSE(db.GetDIDObjectList());
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"CDBase::GetDIDObjectList")) << m_sink.Messages()[0].text;
    // The other loads do not depend on it.
    EXPECT_TRUE(db.GetTavObjectList());
}

// On each engine, the refusal is set up for a password starting with Zebra. The checks then
// require that the message holds neither the password nor the mailbox name, nor the row detail
// that PostgreSQL adds to its error text.
TEST_P(DBaseTest, PasswordsAndRowValuesNeverAppearInMessages)
{
    // A refusal of the row: on PostgreSQL a check constraint, whose detail quotes the whole row;
    // on SQLite a trigger.
    if (Engine() == TestEngine::PostgreSQL)
        Sql(u"ALTER TABLE mailboxes ADD CONSTRAINT no_zebra CHECK (mbpassword NOT LIKE 'Zebra%')");
    else
        Sql(u"CREATE TRIGGER no_zebra BEFORE INSERT ON Mailboxes WHEN NEW.MBPassword LIKE 'Zebra%' "
            u"BEGIN SELECT RAISE(ABORT, 'refused row'); END");
    CMailboxObject box;
    box.m_strName = u"Quokka-Box-Name";
    box.m_strPassword = u"Zebra-Secret-Value-123";
    CDBase db;
    EXPECT_FALSE(db.SaveMailboxObject(box));
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    const CString& text = m_sink.Messages()[0].text;
    EXPECT_TRUE(IsDatabaseError(text, u"CDBase::SaveMailboxObject")) << text;
    EXPECT_EQ(text.Find(box.m_strPassword), -1) << text;
    EXPECT_EQ(text.Find(box.m_strName), -1) << text;
    EXPECT_EQ(text.Find(u"Failing row"), -1) << text;
}

TEST_P(DBaseTest, HidingAPasswordLeavesTheRestOfTheMessageAsItIs)
{
    // The same refusal with passwords that occur inside the driver's words, and with one that
    // occurs nowhere: the messages are the same.
    std::vector<CString> texts;
    for (const char16_t* password : { u"absent-password", u"e", u"a", u"Name", u"50" }) {
        m_sink.Clear();
        CMailboxObject box;
        // A 60-character name makes the database refuse each save in the same way, whatever the
        // password is.
        box.m_strName = CString(u'N', 60);
        box.m_strPassword = password;
        CDBase db;
        EXPECT_FALSE(db.SaveMailboxObject(box));
        ASSERT_EQ(m_sink.Messages().size(), 1u);
        texts.push_back(m_sink.Messages()[0].text);
        // Each message is compared with the first one, whose password occurs nowhere in the text.
        // Hiding a password that occurs inside the driver's words must therefore leave the words
        // as they are.
        EXPECT_EQ(texts.back(), texts.front()) << CString(password);
    }
    // The message holds no asterisk, so nothing in it was masked with one.
    EXPECT_EQ(texts.front().Find(u"*"), -1) << texts.front();
}

TEST_P(DBaseTest, FailedConnectionShowsOneMessageAndEveryOperationFails)
{
    // The static setter changes the connect string that the next CDBase connects with. The path
    // cannot be opened, and the string carries a password that must not show in the message.
    CDBase::SetConnectString(u"Driver=SQLite3;Database=/nonexistent/folder/merivane.db;Pwd=hidden-pw");
    CDBase db;
    EXPECT_FALSE(db.m_bOpen);
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    // The constructor's own failure shows one message, with CDBase::CDBase as its context.
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"CDBase::CDBase")) << m_sink.Messages()[0].text;
    EXPECT_EQ(m_sink.Messages()[0].text.Find(u"hidden-pw"), -1);
    CTavObject tav;
    CDIDObject did;
    CExtLengthObject ext;
    CIntNrObject intNr;
    CLocResObject res;
    CLocObject loc;
    CMailboxObject box;
    CExternalDiallerObject dialler;
    CWebBoxObject web;
    CWebBoxVarDidObject var;
    CGeneralSetting setting(GS_REMOTE_HOST);
    // On a closed connection every load and save returns FALSE, and none of them adds a message.
    EXPECT_FALSE(db.GetTavObjectList());
    EXPECT_FALSE(db.GetDIDObjectList());
    EXPECT_FALSE(db.GetExtLengthObjectList());
    EXPECT_FALSE(db.GetIntNrObjectList());
    EXPECT_FALSE(db.GetLocResObjectList());
    EXPECT_FALSE(db.GetExternalDiallerObjectList());
    EXPECT_FALSE(db.GetLocObjectList());
    EXPECT_FALSE(db.GetMailboxObjectList());
    EXPECT_FALSE(db.GetGeneralSettingsMap());
    EXPECT_FALSE(db.GetWebBoxObjectList());
    EXPECT_FALSE(db.GetWebBoxVarDidObjectList());
    EXPECT_FALSE(db.SaveTavObject(tav));
    EXPECT_FALSE(db.SaveDIDObject(did));
    EXPECT_FALSE(db.SaveExtLengthObject(ext));
    EXPECT_FALSE(db.SaveIntNrObject(intNr));
    EXPECT_FALSE(db.SaveLocResObject(res));
    EXPECT_FALSE(db.SaveLocObject(loc));
    EXPECT_FALSE(db.SaveMailboxObject(box));
    EXPECT_FALSE(db.SaveExternalDiallerObject(dialler));
    EXPECT_FALSE(db.SaveWebBoxObject(web));
    EXPECT_FALSE(db.SaveWebBoxVarDidObject(var));
    EXPECT_FALSE(db.SaveGeneralSetting(setting));
    EXPECT_FALSE(db.SaveGeneralSettingList());
    // Only the constructor's message is in the sink, so all the failures above stayed silent.
    EXPECT_EQ(m_sink.Messages().size(), 1u);
    // The script runner does not ask and fails with its own message.
    db.RunSQL(u"SELECT 1", u"MerivaneCreateAndCheck.sql");
    ASSERT_EQ(m_sink.Messages().size(), 2u);
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[1].text, u"MerivaneCreateAndCheck.sql")) << m_sink.Messages()[1].text;
}

TEST_P(DBaseTest, RunSQLRunsTheWholeBatch)
{
    CDBase db;
    // The text goes to the server as it stands: plain names, as every engine reads them.
    db.RunSQL(u"INSERT INTO Mailboxes (MailboxName) VALUES ('a'); INSERT INTO Mailboxes (MailboxName) VALUES ('b')",
        u"test batch");
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [Mailboxes]").AsLong(), 2);
    EXPECT_TRUE(m_sink.Messages().empty());
    // A failing batch shows one database error message whose context is the name passed in.
    db.RunSQL(u"INSERT INTO NoSuchTable VALUES (1)", u"test batch");
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"test batch")) << m_sink.Messages()[0].text;
}

TEST_P(DBaseTest, GeneralSettingsLoadByTypeAndUnknownOnesKeepTheirRows)
{
    // Row 40 has an id that no setting defines. Row 4 holds 5 for a flag, row 11 holds a text
    // value, and row 7 holds a number below the setting's minimum.
    Sql(u"INSERT INTO [GeneralSettings] ([ID], [Description], [Value]) VALUES (40, 'Other program', 7)");
    Sql(u"INSERT INTO [GeneralSettings] ([ID], [Description], [Value]) VALUES (4, 'Is Quorvex', 5)");
    Sql(u"INSERT INTO [GeneralSettings] ([ID], [Description], [Value], [StringValue]) VALUES (11, 'h', 0, "
        u"'server.example')");
    Sql(u"INSERT INTO [GeneralSettings] ([ID], [Description], [Value]) VALUES (7, 'delay', -100000)");
    CDBase db;
    ASSERT_TRUE(db.GetGeneralSettingsMap());
    // All four rows load, the unknown one included.
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 4);
    CGeneralSetting* unknown = CGeneralSetting::m_Map.GetAt(40);
    ASSERT_TRUE(unknown);
    // The unknown setting gets the name from resource string 62454, is hidden, and clamps to 0.
    EXPECT_EQ(unknown->m_strName, LoadResString(62454));
    EXPECT_EQ(unknown->m_bVisible, 0);
    EXPECT_EQ(unknown->GetClampedLong(false), 0);
    CGeneralSetting* quorvex = CGeneralSetting::m_Map.GetAt(GS_IS_QUORVEX);
    ASSERT_TRUE(quorvex);
    // The flag loads as 1 although the row holds 5. A row is present, so the setting does not read
    // its default.
    EXPECT_EQ(quorvex->m_nValue, 1);
    EXPECT_EQ(quorvex->m_bUseDefault, 0);
    CGeneralSetting* host = CGeneralSetting::m_Map.GetAt(GS_REMOTE_HOST);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->m_strValue, CString(u"server.example"));
    CGeneralSetting* delay = CGeneralSetting::m_Map.GetAt(GS_MESSAGE_DELAY);
    ASSERT_TRUE(delay);
    // -100000 is below the range and loads as the setting's minimum.
    EXPECT_EQ(delay->m_nValue, delay->m_nMin);

    host->m_strValue = u"other.example";
    // Saving the whole list must write the edited host and must not rewrite the unknown setting.
    ASSERT_TRUE(db.SaveGeneralSettingList());
    EXPECT_TRUE(m_sink.Messages().empty());
    // The unknown setting's row is left as it was.
    EXPECT_EQ(Query(u"SELECT [Value] FROM [GeneralSettings] WHERE [ID] = 40").AsLong(), 7);
    EXPECT_EQ(
        Query(u"SELECT [Description] FROM [GeneralSettings] WHERE [ID] = 40").AsText(), CString(u"Other program"));
    EXPECT_EQ(
        Query(u"SELECT [StringValue] FROM [GeneralSettings] WHERE [ID] = 11").AsText(), CString(u"other.example"));
    // The flag's row now holds the 1 that was loaded rather than the 5 that was seeded.
    EXPECT_EQ(Query(u"SELECT [Value] FROM [GeneralSettings] WHERE [ID] = 4").AsLong(), 1);
}

TEST_P(DBaseTest, SettingReadingItsDefaultWritesTheDefault)
{
    CGeneralSetting host(GS_REMOTE_HOST);
    // A newly built setting reads its default until it is given a value.
    ASSERT_TRUE(host.m_bUseDefault);
    host.m_strValue = u"ignored while the default is read";
    CDBase db;
    ASSERT_TRUE(db.SaveGeneralSetting(host));
    // While m_bUseDefault is set, the default is written and m_strValue is ignored.
    EXPECT_EQ(Query(u"SELECT [StringValue] FROM [GeneralSettings] WHERE [ID] = 11").AsText(), CString(u"127.0.0.1"));
    EXPECT_EQ(Query(u"SELECT [Description] FROM [GeneralSettings] WHERE [ID] = 11").AsText(),
        CString(u"Quorvex|Remote Host"));
    // [Value] is not written for a text setting: its default 0 stands.
    EXPECT_EQ(Query(u"SELECT [Value] FROM [GeneralSettings] WHERE [ID] = 11").AsLong(), 0);

    CGeneralSetting delay(GS_MESSAGE_DELAY);
    delay.m_bUseDefault = 0;
    // 2000000000 is above the range, so the save writes m_nMax instead. A number setting leaves
    // StringValue NULL.
    delay.m_nValue = 2000000000;
    ASSERT_TRUE(db.SaveGeneralSetting(delay));
    EXPECT_EQ(Query(u"SELECT [Value] FROM [GeneralSettings] WHERE [ID] = 7").AsLong(), delay.m_nMax);
    EXPECT_TRUE(Query(u"SELECT [StringValue] FROM [GeneralSettings] WHERE [ID] = 7").IsNull());
    // An edit keeps the row and its key.
    delay.m_nValue = delay.m_nMin;
    ASSERT_TRUE(db.SaveGeneralSetting(delay));
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [GeneralSettings] WHERE [ID] = 7").AsLong(), 1);
    EXPECT_EQ(Query(u"SELECT [Value] FROM [GeneralSettings] WHERE [ID] = 7").AsLong(), delay.m_nMin);
    // A deleted setting loses its row.
    delay.m_bDeleted = true;
    // Deleting a setting removes its row outright, unlike the soft delete used for Tavs.
    ASSERT_TRUE(db.SaveGeneralSetting(delay));
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [GeneralSettings] WHERE [ID] = 7").AsLong(), 0);
}

TEST_P(DBaseTest, DateSettingsRoundTrip)
{
    // No defined setting has the date type: an unknown id made into one stands in for it.
    CGeneralSetting stamp(40);
    stamp.m_nType = GST_DATETIME;
    stamp.m_bUseDefault = 0;
    // Only the year, hour and minute are compared on the stored timestamp.
    stamp.m_dtValue = COleDateTime(2023, 12, 31, 22, 15, 0);
    CDBase db;
    ASSERT_TRUE(db.SaveGeneralSetting(stamp));
    CDBValue stored = Query(u"SELECT [DateTimeValue] FROM [GeneralSettings] WHERE [ID] = 40");
    EXPECT_EQ(stored.AsTimestamp().year, 2023);
    EXPECT_EQ(stored.AsTimestamp().hour, 22);
    EXPECT_EQ(stored.AsTimestamp().minute, 15);
    // While it reads its default, the default is written.
    stamp.m_bUseDefault = 1;
    // Setting m_bUseDefault back to 1 makes the save write m_dtDefault, so the stored year becomes
    // 2000.
    stamp.m_dtDefault = COleDateTime(2000, 1, 1, 8, 0, 0);
    ASSERT_TRUE(db.SaveGeneralSetting(stamp));
    EXPECT_EQ(Query(u"SELECT [DateTimeValue] FROM [GeneralSettings] WHERE [ID] = 40").AsTimestamp().year, 2000);
}

TEST_P(DBaseTest, AKeyOrValueBeyond32BitsFailsTheLoadAndOverwritesNothing)
{
    // PostgreSQL's int columns cannot hold such a key; a column widened by hand can.
    if (Engine() == TestEngine::PostgreSQL) {
        // On SQLite the columns can already hold such values. On PostgreSQL they are widened to
        // bigint so the test rows can be stored at all.
        Sql(u"ALTER TABLE [DIDs] ALTER COLUMN [ID] TYPE bigint");
        Sql(u"ALTER TABLE [DIDs] ALTER COLUMN [MaxDID] TYPE bigint");
    }
    struct Case {
        const char16_t* insert;
    };
    // 4294967297 is 2^32 + 1, so its low 32 bits equal 1, which is the key of row "one".
    // 4294967296 is 2^32, beyond what a 32-bit MaxDID can hold.
    const Case cases[] = {
        { u"INSERT INTO [DIDs] ([ID], [DID], [MaxDID]) VALUES (4294967297, 'beyond', 0)" },
        { u"INSERT INTO [DIDs] ([ID], [DID], [MaxDID]) VALUES (3, 'beyond', 4294967296)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.insert).ToUtf8());
        // Each case starts from the same two rows: row "one" and one out-of-range row.
        Sql(u"DELETE FROM [DIDs]");
        Sql(u"INSERT INTO [DIDs] ([ID], [DID], [MaxDID]) VALUES (1, 'one', 0)");
        Sql(c.insert);
        m_sink.Clear();
        CDBase db;
        // A value that does not fit fails the whole load with one message, instead of being cut to
        // 32 bits.
        EXPECT_FALSE(db.GetDIDObjectList());
        ASSERT_EQ(m_sink.Messages().size(), 1u);
        EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"CDBase::GetDIDObjectList"))
            << m_sink.Messages()[0].text;
        // The row beyond 32 bits reaches no record, so no save can write it over another.
        CDIDObject::Loop loop;
        while (loop.m_pos)
            EXPECT_NE(loop.Next()->m_strDID, CString(u"beyond"));
        CDIDObject one;
        one.m_nID = 1;
        one.m_strDID = u"one, edited";
        // Saving row 1 must change only row 1. The "beyond" row is still there afterwards,
        // unchanged in number.
        ASSERT_TRUE(db.SaveDIDObject(one));
        EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [DIDs] WHERE [DID] = 'beyond'").AsLong(), 1);
        EXPECT_EQ(Query(u"SELECT [DID] FROM [DIDs] WHERE [ID] = 1").AsText(), CString(u"one, edited"));
    }
}

TEST_P(DBaseTest, NewKeysStayWithin32Bits)
{
    // The next key the database gives is the last one within 32 bits.
    if (Engine() == TestEngine::SQLite)
        Sql(u"INSERT INTO [Mailboxes] ([MailboxID], [MailboxName]) VALUES (2147483646, 'before')");
    else
        Sql(u"ALTER TABLE [Mailboxes] ALTER COLUMN [MailboxID] RESTART WITH 2147483647");
    CMailboxObject last;
    last.m_strName = u"last";
    CDBase db;
    ASSERT_TRUE(db.SaveMailboxObject(last));
    EXPECT_EQ(last.m_nID, INT32_MAX);
    const LONG rows = Query(u"SELECT COUNT(*) FROM [Mailboxes]").AsLong();
    CMailboxObject beyond;
    beyond.m_strName = u"beyond";
    // The key after INT32_MAX does not fit in 32 bits, so the save fails with one message and
    // leaves the key at -1.
    EXPECT_FALSE(db.SaveMailboxObject(beyond));
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_TRUE(IsDatabaseError(m_sink.Messages()[0].text, u"CDBase::SaveMailboxObject")) << m_sink.Messages()[0].text;
    EXPECT_EQ(beyond.m_nID, -1);
    // The row count is the same as before, so the failing save added no row.
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM [Mailboxes]").AsLong(), rows);
    // Nothing else was touched: the last row is still there as it was.
    EXPECT_EQ(Query(u"SELECT [MailboxName] FROM [Mailboxes] WHERE [MailboxID] = ?", { CDBValue(INT32_MAX) }).AsText(),
        CString(u"last"));
}

// Registers the parameterised tests. Engine() then tells each run which database it is on.
INSTANTIATE_DATABASE_TEST(DBaseTest);

} // namespace
