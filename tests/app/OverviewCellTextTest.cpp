/*
 * Checks the text each overview gives for one cell of a stored record, read through
 * OverviewTest::Cell on every database the fixture is instantiated for, and then, without a
 * database, the name DataSourceNameOf cuts from a connect text. SetUp stores five Tavs and three
 * restrictions. Each test stores further records, may mark some deleted with StoreDeletion, and
 * compares cells by overview kind, record id and column. A record deleted during the run stays
 * cached, so whether its name still shows depends on the overview type. The tests take "?" as the
 * text a cell keeps when nothing is written to it.
 */
#include "app/records/DataSourceName.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/app/OverviewFixture.h"
#include "tests/support/ReadmeText.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace {

// A Tav id that no record has.
constexpr LONG kMissingTav = 4242;

class OverviewCellTextTest : public OverviewTest {
protected:
    void SetUp() override
    {
        OverviewTest::SetUp();
        // A skipped database gets no records, so SetUp returns before storing anything.
        if (IsSkipped())
            return;
        // Tavs that locations name have no data source, so that storing a location writes to no
        // Tav database.
        m_nAlpha = StoreTav(u"Alpha", u"");
        m_nBeta = StoreTav(u"Beta", u"");
        m_nGamma = StoreTav(u"Gamma", u"");
        m_nDSN = StoreTav(u"Delta", u"DSN=DeltaDb;UID=sa;PWD=x", 25);
        m_nDriver = StoreTav(u"Epsilon", u"DRIVER={PostgreSQL};SERVER=db1", 0);
        // Local allows only internal calls, Open only external calls and Old both. Old is deleted
        // later in the location test.
        m_nLocal = StoreRestriction(u"Local", TRUE, FALSE);
        m_nOpen = StoreRestriction(u"Open", FALSE, TRUE);
        m_nOld = StoreRestriction(u"Old", TRUE, TRUE);
    }

    // Returns the id the apply wrote into the local record. If the apply fails, only the
    // expectation fails, and whatever id res holds is returned.
    LONG StoreRestriction(const char16_t* name, BOOL bInternal, BOOL bExternal)
    {
        CLocResObject res;
        res.m_strName = name;
        res.m_bInternalCalls = bInternal;
        res.m_bExternalCalls = bExternal;
        EXPECT_TRUE(m_app.ApplyLocResObject(res));
        return res.m_nID;
    }
    // The record is taken by value, so the apply writes the new id into this copy, which is then
    // returned. It serves any record type whose Apply member takes T&.
    template <class T> LONG Store(T record, bool (CMerivaneApp::*apply)(T&))
    {
        EXPECT_TRUE((m_app.*apply)(record));
        return record.m_nID;
    }
    // All locations share the computer name and the number, so only the name, the Tavs, the
    // restriction and the recording flag differ between cases.
    LONG StoreLocation(const char16_t* name, const char16_t* tavIDs, LONG nRestrictionID, BOOL bRecord)
    {
        CLocObject loc;
        loc.m_strName = name;
        loc.m_strComputerName = u"PC-7";
        loc.m_strNumber = u"2001@10.0.0.7";
        loc.m_strTavIDs = tavIDs;
        loc.m_nRestrictionID = nRestrictionID;
        loc.m_bRecord = bRecord;
        return Store(loc, &CMerivaneApp::ApplyLocObject);
    }
    // Joins ids with commas and no spaces, the form m_strTavIDs takes: {3, 5} gives "3,5" and an
    // empty list gives an empty text.
    CString IDs(std::initializer_list<LONG> ids)
    {
        CString text;
        for (LONG n : ids) {
            if (!text.IsEmpty())
                text += u",";
            text.AppendFormat(u"%ld", n);
        }
        return text;
    }

public:
    LONG m_nAlpha = -1, m_nBeta = -1, m_nGamma = -1, m_nDSN = -1, m_nDriver = -1;
    LONG m_nLocal = -1, m_nOpen = -1, m_nOld = -1;
};

struct CellCase {
    OverviewKind kind;
    LONG nID;
    int nColumn;
    std::string expected;
};

// Each mismatch is reported with its kind, record and column, and the loop goes on to the next
// case.
void ExpectCells(const std::vector<CellCase>& cells)
{
    for (const CellCase& c : cells)
        EXPECT_EQ(OverviewTest::Cell(c.kind, c.nID, c.nColumn), c.expected)
            << "overview " << c.kind << ", record " << c.nID << ", column " << c.nColumn;
}

std::string Text(LONG n)
{
    return std::to_string(n);
}

// The TAV Name of a DID shows only a Tav in use; the internal number, mailbox and web contact also
// show a Tav deleted during the run, which is still cached.
TEST_P(OverviewCellTextTest, TavNamesFollowTheRuleOfEachType)
{
    // The Tav is picked through a member pointer because the ids exist only after SetUp. A null
    // pointer means nTavID is used as written, either kMissingTav or -1.
    struct Reference {
        const char* what;
        LONG OverviewCellTextTest::*pTav; // null: the id below
        LONG nTavID;
    };
    const Reference references[] = {
        { "a Tav in use", &OverviewCellTextTest::m_nAlpha, 0 },
        { "a deleted Tav", &OverviewCellTextTest::m_nBeta, 0 },
        { "a missing Tav", nullptr, kMissingTav },
        { "no Tav", nullptr, -1 },
    };
    struct Rule {
        OverviewKind kind;
        std::string deleted; // what a deleted Tav shows
    };
    const Rule rules[] = {
        { OVERVIEW_DID, "" },
        { OVERVIEW_INT_NR, "Beta" },
        { OVERVIEW_MAILBOX, "Beta" },
        { OVERVIEW_WEB_BOX, "Beta" },
    };
    std::vector<CellCase> cells;
    for (const Rule& rule : rules) {
        int n = 0;
        for (const Reference& ref : references) {
            // Keys run from 100 to 103 for each rule and restart for the next rule, because each
            // overview type stores its own records.
            const CString key = CString::FromUtf8(std::to_string(100 + n++));
            const LONG nTav = ref.pTav ? this->*ref.pTav : ref.nTavID;
            const LONG nID = StoreRecord(rule.kind, key, nTav);
            // Alpha shows its name and Beta shows the rule's text for a deleted Tav. The missing
            // Tav and "no Tav" show nothing.
            std::string expected = ref.pTav == &OverviewCellTextTest::m_nAlpha ? "Alpha" : "";
            if (ref.pTav == &OverviewCellTextTest::m_nBeta)
                expected = rule.deleted;
            cells.push_back({ rule.kind, nID, 1, key.ToUtf8() });
            cells.push_back({ rule.kind, nID, 2, expected });
        }
    }
    // Beta is deleted only after every record naming it has been stored.
    StoreDeletion(OVERVIEW_TAV, m_nBeta);
    ExpectCells(cells);
}

TEST_P(OverviewCellTextTest, LocationCellsShowNamesOfTheirTavsAndRestriction)
{
    const LONG nBoth = StoreLocation(u"Desk 1", IDs({ m_nAlpha, m_nGamma }), m_nLocal, TRUE);
    const LONG nNone = StoreLocation(u"Desk 2", u"", -1, FALSE);
    // Desk 3 lists Beta before Alpha, and the cell keeps that order ("Beta, Alpha") rather than
    // sorting by id.
    const LONG nDeleted = StoreLocation(u"Desk 3", IDs({ m_nBeta, m_nAlpha }), m_nOld, FALSE);
    // Restriction id 777 matches no stored restriction.
    const LONG nMissing = StoreLocation(u"Desk 4", IDs({ m_nAlpha, kMissingTav, m_nGamma }), 777, FALSE);
    // The missing id comes first here, so the cell must show "Gamma" without a leading separator.
    const LONG nMissingFirst = StoreLocation(u"Desk 5", IDs({ kMissingTav, m_nGamma }), m_nOpen, TRUE);
    StoreDeletion(OVERVIEW_TAV, m_nBeta);
    StoreDeletion(OVERVIEW_LOC_RES, m_nOld);

    ExpectCells({
        { OVERVIEW_LOC, nBoth, 1, Text(nBoth) },
        { OVERVIEW_LOC, nBoth, 2, "Desk 1" },
        { OVERVIEW_LOC, nBoth, 3, "PC-7" },
        { OVERVIEW_LOC, nBoth, 4, "2001@10.0.0.7" },
        { OVERVIEW_LOC, nBoth, 5, "Local" },
        { OVERVIEW_LOC, nBoth, 6, "Alpha, Gamma" },
        { OVERVIEW_LOC, nBoth, 7, "Active" },
        { OVERVIEW_LOC, nNone, 5, "" },
        { OVERVIEW_LOC, nNone, 6, "" },
        { OVERVIEW_LOC, nNone, 7, "" },
        // Deleted during the run but still cached: their names still show.
        { OVERVIEW_LOC, nDeleted, 5, "Old" },
        { OVERVIEW_LOC, nDeleted, 6, "Beta, Alpha" },
        // An id with no record adds no name and no separator of its own.
        { OVERVIEW_LOC, nMissing, 5, "" },
        { OVERVIEW_LOC, nMissing, 6, "Alpha, Gamma" },
        { OVERVIEW_LOC, nMissingFirst, 6, "Gamma" },
        { OVERVIEW_LOC, nMissingFirst, 7, "Active" },
    });
}

TEST_P(OverviewCellTextTest, EveryOtherColumnShowsItsField)
{
    // Store applies a copy, so len keeps its own unset id. The bounds 0 and 2147483647 must come
    // out as plain numbers.
    CExtLengthObject len;
    len.m_strPrefix = u"06";
    len.m_nMinLength = 0;
    len.m_nMaxLength = 2147483647;
    const LONG nLen = Store(len, &CMerivaneApp::ApplyExtLengthObject);
    CExternalDiallerObject dialler;
    dialler.m_strName = u"Dialler <b>1</b>";
    dialler.m_strServer = u"dial.example";
    const LONG nDialler = Store(dialler, &CMerivaneApp::ApplyExternalDiallerObject);
    CWebBoxVarDidObject var;
    var.m_strExternalDID = u"0800 555";
    var.m_strInternalDID = u"21";
    const LONG nVar = Store(var, &CMerivaneApp::ApplyWebBoxVarDidObject);

    ExpectCells({
        { OVERVIEW_TAV, m_nDSN, 1, "Delta" },
        { OVERVIEW_TAV, m_nDSN, 2, "DeltaDb" },
        { OVERVIEW_TAV, m_nDSN, 3, "25" },
        { OVERVIEW_TAV, m_nDSN, 4, Text(m_nDSN) },
        { OVERVIEW_TAV, m_nDriver, 2, "DRIVER={PostgreSQL}" },
        { OVERVIEW_TAV, m_nDriver, 3, "0" },
        { OVERVIEW_TAV, m_nAlpha, 2, "" },
        { OVERVIEW_LOC_RES, m_nLocal, 1, "Local" },
        { OVERVIEW_LOC_RES, m_nLocal, 2, "Yes" },
        { OVERVIEW_LOC_RES, m_nLocal, 3, "No" },
        { OVERVIEW_LOC_RES, m_nOpen, 2, "No" },
        { OVERVIEW_LOC_RES, m_nOpen, 3, "Yes" },
        { OVERVIEW_EXT_LENGTH, nLen, 1, "06" },
        { OVERVIEW_EXT_LENGTH, nLen, 2, "0" },
        { OVERVIEW_EXT_LENGTH, nLen, 3, "2147483647" },
        // Texts that look like markup are texts.
        { OVERVIEW_EXTERNAL_DIALLER, nDialler, 1, "Dialler <b>1</b>" },
        { OVERVIEW_EXTERNAL_DIALLER, nDialler, 2, "dial.example" },
        { OVERVIEW_WEB_BOX_VAR_DID, nVar, 1, "0800 555" },
        { OVERVIEW_WEB_BOX_VAR_DID, nVar, 2, "21" },
    });
}

// The DSN column as the README describes it: the name after "DSN=", else a connect string's first
// field, and never a password.
TEST_P(OverviewCellTextTest, TheDsnColumnShowsWhatTheReadmeSays)
{
    // With no DSN the first field is shown. A password is masked with five asterisks whatever its
    // length. A braced value is skipped whole, even when it contains ';'.
    const struct {
        CString dsn;
        const char* shown;
    } cases[] = {
        { u"DSN=tav2;UID=tav;PWD=secret", "tav2" },
        { CString::FromUtf8(testsupport::ReadmeInlineCode("Driver=PostgreSQL Unicode;Server=db.example;")),
            "Driver=PostgreSQL Unicode" },
        { u"PWD=secret;Driver=PostgreSQL Unicode", "PWD=*****" },
        { u"password={se;cret};DSN=tav2", "tav2" },
        { u"Password=secret", "Password=*****" },
    };
    // Each case stores a new Tav under its own name.
    int n = 0;
    for (const auto& c : cases) {
        CString name;
        name.Format(u"Readme %d", ++n);
        EXPECT_EQ(Cell(OVERVIEW_TAV, StoreTav(name, c.dsn), 2), c.shown) << c.dsn.ToUtf8();
    }
}

TEST_P(OverviewCellTextTest, ARenamedTavShowsItsNewNameAtTheNextRequest)
{
    const LONG nDID = StoreRecord(OVERVIEW_DID, u"100", m_nAlpha);
    // The DID keeps only the Tav id, so after this cached copy is applied the cell takes the new
    // name at the next request.
    CTavObject tav(*CTavObject::m_Map.GetAt(m_nAlpha));
    tav.m_strName = u"Alpha 2";
    ASSERT_TRUE(m_app.ApplyTavObject(tav));
    EXPECT_EQ(Cell(OVERVIEW_DID, nDID, 2), "Alpha 2");
}

// The list asks for every column it shows; a column the overview does not have, and a record that
// is not cached, leave the text as it was.
TEST_P(OverviewCellTextTest, UnknownColumnsAndRecordsLeaveTheTextAlone)
{
    const LONG nLoc = StoreLocation(u"Desk", u"", -1, FALSE);
    // Columns 0 and 99 and record 987654 are treated as absent for every overview kind, and each
    // kind's listed columns are checked against that record.
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        const auto nKind = static_cast<OverviewKind>(kind);
        SCOPED_TRACE(kind);
        EXPECT_EQ(Cell(nKind, m_nAlpha, 0), "?");
        EXPECT_EQ(Cell(nKind, m_nAlpha, 99), "?");
        for (const COverviewColumn& column : GetOverviewType(nKind).m_columns)
            EXPECT_EQ(Cell(nKind, 987654, column.nColumnID), "?") << column.nColumnID;
    }
    // Column 8 is one past the last location column the location test reads.
    EXPECT_EQ(Cell(OVERVIEW_LOC, nLoc, 8), "?");
}

INSTANTIATE_DATABASE_TEST(OverviewCellTextTest);

TEST(DataSourceNameTest, CutsTheNameOutOfAConnectText)
{
    // "DSN=" is matched case-sensitively, so "dsn=Sales" is kept whole. A leading "ODBC;" field is
    // skipped, and an empty name gives an empty text.
    const struct {
        const char16_t* connect;
        const char16_t* name;
    } cases[] = {
        { u"Sales", u"Sales" },
        { u"DSN=Sales", u"Sales" },
        { u"DSN=Sales;UID=sa;PWD=secret", u"Sales" },
        { u"ODBC;DSN=Sales;UID=sa", u"Sales" },
        { u"DRIVER={SQL Server};SERVER=db1;DATABASE=tav", u"DRIVER={SQL Server}" },
        { u"dsn=Sales;UID=sa", u"dsn=Sales" },
        { u"DSN=", u"" },
        { u"", u"" },
        { u";", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataSourceNameOf(c.connect), CString(c.name)) << CString(c.connect).ToUtf8();
}

} // namespace
