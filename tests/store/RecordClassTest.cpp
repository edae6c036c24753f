/*
 * Checks the plain record classes of the store: their default values, that constructing one sets
 * its type's lock flag in CObjectMapClass, and that copies and assignments carry every field.
 * CForbiddenDestination has a Tav part that its copies do not take over. CLocResObject owns a list
 * of CForbiddenDestination pointers that it must copy deeply, replace on assignment and guard by
 * index. The last two tests fix what CLocObject::IsEqualExceptName compares, including how it
 * reads the comma-separated Tav id list.
 */
#include "StoreTestSupport.h"

namespace {

// Builds a heap destination for AddForbiddenDestination; the tests never delete one themselves.
// Even ids are marked deleted, so the copy checks see both values of m_bDestinationDeleted (ids 1
// and 3 false, 2 true).
CForbiddenDestination* NewDestination(LONG nID, const char16_t* number)
{
    auto* p = new CForbiddenDestination;
    p->m_nDestinationID = nID;
    p->m_strDestination = number;
    p->m_strDestinationDescription = u"d";
    p->m_bDestinationDeleted = nID % 2 == 0;
    return p;
}

TEST(RecordClasses, Defaults)
{
    // Every id field checked on a new location is -1, and it starts with 5 rings; a change to
    // these constructor defaults must be matched here.
    CLocObject loc;
    EXPECT_EQ(loc.m_nID, -1);
    EXPECT_FALSE(loc.m_bDeleted);
    EXPECT_EQ(loc.m_nNumberOfRings, 5);
    EXPECT_TRUE(loc.m_bCatiUse);
    EXPECT_TRUE(loc.m_bSupervisorUse);
    // The recording, soft phone and dialling flags all start off, while both use flags above start
    // on.
    EXPECT_FALSE(loc.m_bRecord || loc.m_bCatiSoftPhone || loc.m_bSupervisorSoftPhone || loc.m_bCatiDialsQuorvex
        || loc.m_bSupervisorDialsQuorvex);
    EXPECT_EQ(loc.m_nTavIDToStoreStats, -1);
    EXPECT_EQ(loc.m_nRestrictionID, -1);
    EXPECT_EQ(loc.m_nExternalDiallerID, -1);
    EXPECT_EQ(loc.m_nLocationType, 0);
    EXPECT_EQ(loc.m_nBusyOnCalls, 0);
    EXPECT_TRUE(loc.m_strName.IsEmpty() && loc.m_strTavIDs.IsEmpty());

    CTavObject tav;
    EXPECT_EQ(tav.m_nMaxLoggedIn, 0);
    EXPECT_EQ(tav.m_nApplicationID, -1);
    EXPECT_EQ(tav.m_nLCRTable, 1);

    CDIDObject did;
    EXPECT_EQ(did.m_nTavID, -1);
    EXPECT_FALSE(did.m_bIsMaxDID);
    EXPECT_EQ(did.m_nMaxDID, 0);

    CExtLengthObject ext;
    EXPECT_EQ(ext.m_nMinLength, 0);
    EXPECT_EQ(ext.m_nMaxLength, 0);
    // These types are checked for one field each: their Tav id starts at -1 and the dialler port
    // at 0.
    EXPECT_EQ(CIntNrObject().m_nTavID, -1);
    EXPECT_EQ(CMailboxObject().m_nTavID, -1);
    EXPECT_EQ(CWebBoxObject().m_nTavID, -1);
    EXPECT_EQ(CExternalDiallerObject().m_nPort, 0);

    CLocResObject res;
    // A new restriction allows all three kinds of call and holds no destinations.
    EXPECT_TRUE(res.m_bInternalCalls && res.m_bExternalCalls && res.m_bInternationalCalls);
    EXPECT_EQ(res.GetForbiddenDestinationCount(), 0);

    // The destination's own id starts at 0, not at -1 like the ids of the other records.
    CForbiddenDestination dest;
    EXPECT_EQ(dest.m_nDestinationID, 0);
    EXPECT_FALSE(dest.m_bDestinationDeleted);
    EXPECT_EQ(dest.m_nLCRTable, 1); // its Tav part keeps the Tav defaults
}

// m_bLockEnabled is a static of each CObjectMapClass instantiation. The test resets it to false
// and checks that constructing an object of that type sets it again. It leaves both flags true for
// later tests.
TEST(RecordClasses, ConstructorsSetTheTypesLockEnabledFlag)
{
    CObjectMapClass<CTavObject>::m_bLockEnabled = false;
    CTavObject tav;
    EXPECT_TRUE(CObjectMapClass<CTavObject>::m_bLockEnabled);
    CObjectMapClass<CLocObject>::m_bLockEnabled = false;
    CLocObject loc;
    CLocObject copy(loc);
    EXPECT_TRUE(CObjectMapClass<CLocObject>::m_bLockEnabled);
}

// Each string field gets a distinct one-letter value, so one concatenation checks all five fields
// and also catches two fields swapped in the copy.
TEST(RecordClasses, CopiesAndAssignmentsCopyEveryField)
{
    CExternalDiallerObject dialler;
    dialler.m_nID = 12;
    dialler.m_strName = u"n";
    dialler.m_strServer = u"s";
    dialler.m_nPort = 9;
    dialler.m_strTenant = u"t";
    dialler.m_strUser = u"u";
    dialler.m_strPassword = u"p";
    dialler.m_bDeleted = true;
    CExternalDiallerObject copy(dialler);
    EXPECT_EQ(copy.m_nID, 12);
    EXPECT_TRUE(copy.m_bDeleted);
    EXPECT_EQ(copy.m_strName + copy.m_strServer + copy.m_strTenant + copy.m_strUser + copy.m_strPassword, u"nstup");
    EXPECT_EQ(copy.m_nPort, 9);

    CTavObject tav;
    tav.m_nID = 3;
    tav.m_strName = u"Tav";
    tav.m_strDescription = u"D";
    tav.m_strDSN = u"DSN=x";
    tav.m_strIPAddress = u"10.0.0.1";
    tav.m_nMaxLoggedIn = 4;
    tav.m_nApplicationID = 5;
    tav.m_nLCRTable = 6;
    CTavObject other;
    other = tav;
    EXPECT_EQ(other.m_strName + other.m_strDescription + other.m_strDSN + other.m_strIPAddress, u"TavDDSN=x10.0.0.1");
    // Packing the four numbers as decimal digits (3, 4, 5, 6 giving 3456) checks them in one
    // expectation; this only works because each value is a single digit.
    EXPECT_EQ(other.m_nID * 1000 + other.m_nMaxLoggedIn * 100 + other.m_nApplicationID * 10 + other.m_nLCRTable, 3456);
    other = other; // self-assignment changes nothing
    EXPECT_EQ(other.m_strName, u"Tav");

    CWebBoxVarDidObject varDid;
    varDid.m_strExternalDID = u"e";
    varDid.m_strInternalDID = u"i";
    CWebBoxVarDidObject varCopy;
    varCopy = varDid;
    EXPECT_EQ(varCopy.m_strExternalDID + varCopy.m_strInternalDID, u"ei");
}

// Copying or assigning a CForbiddenDestination leaves its Tav part (m_nID, m_bDeleted, m_strName)
// at the values of a new object, so only the four destination fields arrive. The loop holds the
// copy constructor and the assignment operator to the same expectations.
TEST(RecordClasses, ForbiddenDestinationCopiesOnlyItsOwnFields)
{
    CForbiddenDestination dest;
    dest.m_nID = 8;
    dest.m_bDeleted = true;
    dest.m_strName = u"tav name";
    dest.m_nDestinationID = 77;
    dest.m_strDestination = u"0900";
    dest.m_strDestinationDescription = u"premium";
    dest.m_bDestinationDeleted = true;

    CForbiddenDestination copy(dest);
    CForbiddenDestination assigned;
    assigned = dest;
    for (const CForbiddenDestination* p : { &copy, &assigned }) {
        EXPECT_EQ(p->m_nID, -1);
        EXPECT_FALSE(p->m_bDeleted);
        EXPECT_TRUE(p->m_strName.IsEmpty());
        EXPECT_EQ(p->m_nDestinationID, 77);
        EXPECT_EQ(p->m_strDestination, u"0900");
        EXPECT_EQ(p->m_strDestinationDescription, u"premium");
        EXPECT_TRUE(p->m_bDestinationDeleted);
    }
}

// The restriction holds its destinations as pointers. A copy must allocate its own objects
// (different addresses) with equal fields, and deleting the copy must leave the source's
// destinations readable.
TEST(RecordClasses, RestrictionCopiesItsDestinationsDeeply)
{
    auto* pSource = new CLocResObject;
    pSource->m_nID = 4;
    pSource->m_strName = u"No premium";
    pSource->m_bExternalCalls = FALSE;
    // AddForbiddenDestination returns the new entry's index, so three additions give 0, 1 and 2 in
    // insertion order.
    EXPECT_EQ(pSource->AddForbiddenDestination(NewDestination(1, u"0900")), 0);
    EXPECT_EQ(pSource->AddForbiddenDestination(NewDestination(2, u"0901")), 1);
    EXPECT_EQ(pSource->AddForbiddenDestination(NewDestination(3, u"0902")), 2);

    // Made on the heap so that it can be deleted while the source stays alive.
    auto* pCopy = new CLocResObject(*pSource);
    EXPECT_EQ(pCopy->m_nID, 4);
    EXPECT_EQ(pCopy->m_strName, u"No premium");
    EXPECT_FALSE(pCopy->m_bExternalCalls);
    ASSERT_EQ(pCopy->GetForbiddenDestinationCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CForbiddenDestination* a = pSource->GetForbiddenDestination(i);
        const CForbiddenDestination* b = pCopy->GetForbiddenDestination(i);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->m_nDestinationID, b->m_nDestinationID);
        EXPECT_EQ(a->m_strDestination, b->m_strDestination);
        EXPECT_EQ(a->m_strDestinationDescription, b->m_strDestinationDescription);
        EXPECT_EQ(a->m_bDestinationDeleted, b->m_bDestinationDeleted);
    }
    delete pCopy;
    EXPECT_EQ(pSource->GetForbiddenDestination(2)->m_strDestination, u"0902"); // untouched

    CLocResObject empty;
    *pSource = empty;
    EXPECT_EQ(pSource->GetForbiddenDestinationCount(), 0);
    EXPECT_EQ(pSource->m_nID, -1);

    pSource->AddForbiddenDestination(NewDestination(5, u"1"));
    CLocResObject target;
    target.AddForbiddenDestination(NewDestination(6, u"x"));
    target.AddForbiddenDestination(NewDestination(7, u"y"));
    // Assignment replaces the target's two destinations with a copy of the source's one rather
    // than appending to them: the count is 1 and the id is 5.
    target = *pSource;
    ASSERT_EQ(target.GetForbiddenDestinationCount(), 1);
    EXPECT_EQ(target.GetForbiddenDestination(0)->m_nDestinationID, 5);
    // Self-assignment must keep the list it copies from; the count stays 1.
    target = target;
    EXPECT_EQ(target.GetForbiddenDestinationCount(), 1);
    delete pSource;
}

// Indexes below 0, or at or past the count, throw std::invalid_argument from both the non-const
// and the const overload. With one destination, index 1 is already out of range.
TEST(RecordClasses, RestrictionRefusesIndexesOutOfRange)
{
    CLocResObject res;
    res.AddForbiddenDestination(NewDestination(1, u"1"));
    const CLocResObject& constRes = res;
    for (int nIndex : { -1, 1, 100 }) {
        EXPECT_THROW(res.GetForbiddenDestination(nIndex), std::invalid_argument);
        EXPECT_THROW(constRes.GetForbiddenDestination(nIndex), std::invalid_argument);
    }
}

// IsEqualExceptName ignores m_nID and m_strName only. b differs from a in just those two fields,
// and each change below, applied to a copy of b, must make the comparison fail.
TEST(RecordClasses, LocationsEqualExceptName)
{
    CLocObject a;
    a.m_nID = 1;
    a.m_strName = u"A";
    a.m_strComputerName = u"PC1";
    a.m_strTavIDs = u"1,2";
    CLocObject b(a);
    b.m_nID = 2;
    b.m_strName = u"B";
    EXPECT_TRUE(a.IsEqualExceptName(b));

    struct Change {
        const char* what;
        void (*apply)(CLocObject&);
    };
    // Each entry changes a single field, so a field left out of the comparison fails under its own
    // label. The first entry shows that the computer name is compared with case ("PC1" against
    // "pc1").
    const Change changes[] = {
        { "computer name case", [](CLocObject& l) { l.m_strComputerName = u"pc1"; } },
        { "description", [](CLocObject& l) { l.m_strDescription = u"x"; } },
        { "type", [](CLocObject& l) { l.m_nLocationType = 1; } },
        { "number", [](CLocObject& l) { l.m_strNumber = u"1"; } },
        { "record", [](CLocObject& l) { l.m_bRecord = TRUE; } },
        { "tav ids", [](CLocObject& l) { l.m_strTavIDs = u"1"; } },
        { "stats tav", [](CLocObject& l) { l.m_nTavIDToStoreStats = 1; } },
        { "restriction", [](CLocObject& l) { l.m_nRestrictionID = 1; } },
        { "rings", [](CLocObject& l) { l.m_nNumberOfRings = 6; } },
        { "cli", [](CLocObject& l) { l.m_strCLI = u"1"; } },
        { "deleted", [](CLocObject& l) { l.m_bDeleted = true; } },
        { "cati soft phone", [](CLocObject& l) { l.m_bCatiSoftPhone = TRUE; } },
        { "supervisor soft phone", [](CLocObject& l) { l.m_bSupervisorSoftPhone = TRUE; } },
        { "busy on calls", [](CLocObject& l) { l.m_nBusyOnCalls = 2; } },
        { "cati use", [](CLocObject& l) { l.m_bCatiUse = FALSE; } },
        { "supervisor use", [](CLocObject& l) { l.m_bSupervisorUse = FALSE; } },
        { "cati dials", [](CLocObject& l) { l.m_bCatiDialsQuorvex = TRUE; } },
        { "supervisor dials", [](CLocObject& l) { l.m_bSupervisorDialsQuorvex = TRUE; } },
        { "dialler", [](CLocObject& l) { l.m_nExternalDiallerID = 3; } },
    };
    for (const Change& change : changes) {
        CLocObject c(b);
        change.apply(c);
        EXPECT_FALSE(a.IsEqualExceptName(c)) << change.what;
    }
}

// m_strTavIDs is compared as an ordered list of ids. Blanks around commas do not count, while
// order and the number of ids do, and two empty texts are equal. Each case is checked both ways
// round, so the comparison must give the same answer from either side.
TEST(RecordClasses, LocationTavListsCompareAsListsOfIds)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    const Case cases[] = {
        { u"3,5", u"3, 5", true },
        { u"3, 5, 7", u"3,5,7", true },
        { u" 3 ,5", u"3,5", true },
        { u"3", u"3", true },
        { u"", u"", true },
        { u"3,5", u"5,3", false },
        { u"3,5", u"3", false },
        { u"3", u"", false },
        { u"3,5", u"3,6", false },
    };
    for (const Case& c : cases) {
        CLocObject a;
        a.m_strTavIDs = c.a;
        CLocObject b(a);
        b.m_strTavIDs = c.b;
        EXPECT_EQ(a.IsEqualExceptName(b), c.equal) << CString(c.a) << " / " << CString(c.b);
        EXPECT_EQ(b.IsEqualExceptName(a), c.equal) << CString(c.a) << " / " << CString(c.b);
    }
}

} // namespace
