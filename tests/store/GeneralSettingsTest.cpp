/*
 * Checks the general-settings store: the fixed description each known id gets, the cache
 * CGeneralSetting::m_Map, and the rules getters and setters apply. The cache is filled on first
 * use by getters, setters and GetSettingPtr. Setters clamp long values into the id's range. With
 * the keep-default flag, a setter leaves a value equal to the default unstored. Getters take a
 * flag that reads the default instead of the setting's own value. Most tests count cache entries,
 * so they assume it starts empty; the time tests use a standalone CGeneralSettingBase, and the
 * last fixture saves the settings through CDBase and loads them into an emptied cache.
 */
#include "StoreTestSupport.h"

#include "platform/sys/ScopedTimeZone.h"
#include "store/DBase.h"
#include "store/GeneralSettings.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"

#include <climits>
#include <thread>
#include <vector>

namespace {

using GeneralSettings = CacheTest;

// A setting with a value of its own.
void StoreOwnValue(LONG nID, LONG nValue)
{
    // True, false asks for a write hold, which the returned pointer releases when it leaves scope
    // at the end of this function. Clearing m_bUseDefault makes the getters read m_nValue instead
    // of the default.
    auto p = GetSettingPtr(nID, true, false);
    p->m_nValue = nValue;
    p->m_bUseDefault = 0;
}

TEST_F(GeneralSettings, TheTableDescribesEveryKnownId)
{
    struct Row {
        LONG nID;
        const char16_t* name;
        int nType;
        LONG nDefault;
        const char16_t* strDefault;
        LONG nMin, nMax;
        BYTE bVisible, bRestart;
    };
    // One row per id the constructor recognises, 22 in all, the same count CreateMissingSettings
    // reaches. A range of 0 to 0 on a long, as for unknown ids, clamps every value to 0.
    const Row rows[] = {
        { GS_DEFAULT_RESTRICTION_ID, u"Default Restriction ID", GST_LONG, 1, u"", 0, INT_MAX, 0, 0 },
        { GS_DEFAULT_TAV, u"Default TAV", GST_LONG, 1, u"", 0, INT_MAX, 0, 0 },
        { GS_SETTINGS_IMPORTED, u"Settings Imported From Registry", GST_BOOL, 0, u"", 0, 0, 0, 0 },
        { GS_IS_QUORVEX, u"1~Is Quorvex", GST_BOOL, 1, u"", 0, 0, 1, 1 },
        { GS_SHOW_COMPUTER_NAMES, u"2~Show Computer Names", GST_BOOL, 0, u"", 0, 0, 1, 1 },
        { GS_IS_EXTERNAL_DIALLER, u"4~Is External Dialler", GST_BOOL, 1, u"", 0, 0, 1, 1 },
        { GS_MESSAGE_DELAY, u"Quorvex|Message Delay", GST_LONG, 1, u"", 0, 60, 1, 0 },
        { GS_INPUT_TRACE_PATH, u"Quorvex|Input Trace Path", GST_STRING, 0, u"", 0, 0, 1, 1 },
        { GS_OUTPUT_TRACE_PATH, u"Quorvex|Output Trace Path", GST_STRING, 0, u"", 0, 0, 1, 1 },
        { GS_REMOTE_PORT, u"Quorvex|Remote Port", GST_LONG, 904, u"", 1, 32768, 1, 1 },
        { GS_REMOTE_HOST, u"Quorvex|Remote Host", GST_STRING, 0, u"127.0.0.1", 0, 0, 1, 1 },
        { GS_VIEW_TAV, u"Views|TAV", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_DID, u"Views|DID", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_EXTERNAL_DIALLER, u"Views|External Dialler", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_EXT_LENGTH, u"Views|Ext Length", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_INT_NR, u"Views|Int Nr", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_LOC, u"Views|Loc", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_LOC_RES, u"Views|Loc Res", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_MAILBOX, u"Views|Mailbox", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_WEB_BOX, u"", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_VIEW_WEB_BOX_VAR_DID, u"", GST_BOOL, 1, u"", 0, 0, 0, 0 },
        { GS_ALLOW_SUPERVISOR_SOFTPHONE, u"3~Allow Supervisor to use Cati SoftPhone", GST_BOOL, 0, u"", 0, 0, 1, 0 },
    };
    for (const Row& row : rows) {
        CGeneralSetting setting(row.nID);
        SCOPED_TRACE(row.nID);
        EXPECT_EQ(setting.m_nID, row.nID);
        EXPECT_EQ(setting.m_strName, row.name);
        EXPECT_EQ(setting.m_nType, row.nType);
        EXPECT_EQ(setting.m_nDefault, row.nDefault);
        EXPECT_EQ(setting.m_strDefault, row.strDefault);
        EXPECT_EQ(setting.m_nMin, row.nMin);
        EXPECT_EQ(setting.m_nMax, row.nMax);
        EXPECT_EQ(setting.m_bVisible, row.bVisible);
        EXPECT_EQ(setting.m_bRequiresRestart, row.bRestart);
        // A freshly built setting has no value of its own: it reads its default until something
        // clears m_bUseDefault.
        EXPECT_EQ(setting.m_bUseDefault, 1);
        EXPECT_EQ(setting.m_nValue, 0);
    }
}

TEST_F(GeneralSettings, UnknownIdsAreHiddenLongsThatReadZero)
{
    // Ids outside the table, negatives and INT_MAX included: InitFromId reports false, yet it
    // still fills a description of a hidden long whose range is 0 to 0.
    for (LONG nID : { 0, 22, 25, 30, 32, -1, INT_MAX }) {
        CGeneralSetting setting;
        setting.m_nID = nID;
        EXPECT_FALSE(setting.InitFromId()) << nID;
        EXPECT_EQ(setting.m_strName, u"Unknown");
        EXPECT_EQ(setting.m_nType, GST_LONG);
        EXPECT_EQ(setting.m_bVisible, 0);
        EXPECT_EQ(setting.m_nMin, 0);
        EXPECT_EQ(setting.m_nMax, 0);
    }

    // Reading an unknown id through a getter still creates its cache entry, with its lock enabled
    // like any added record.
    EXPECT_FALSE(GetSettingBool(25, false));
    CGeneralSetting* pCreated = CGeneralSetting::m_Map.GetAt(25);
    ASSERT_NE(pCreated, nullptr);
    EXPECT_EQ(pCreated->m_strName, u"Unknown");
    EXPECT_TRUE(pCreated->IsLockEnabled());
    // As a long with the range 0 to 0, the unknown setting clamps its stored 99 down to 0 when
    // read.
    StoreOwnValue(25, 99);
    EXPECT_EQ(GetSettingLong(25, false), 0);
}

TEST_F(GeneralSettings, LongsAreClampedWhenReadAndWhenStored)
{
    struct Case {
        LONG nID;
        LONG nStored;
        LONG nRead;
    };
    // The ranges come from the table: the delay runs 0 to 60, the port 1 to 32768 and the default
    // TAV 0 to INT_MAX. So 75 reads 60, -3 reads 0, 40000 reads 32768, 0 reads 1 and INT_MIN reads
    // 0.
    const Case cases[] = {
        { GS_MESSAGE_DELAY, 75, 60 },
        { GS_MESSAGE_DELAY, -3, 0 },
        { GS_MESSAGE_DELAY, 30, 30 },
        { GS_REMOTE_PORT, 40000, 32768 },
        { GS_REMOTE_PORT, 0, 1 },
        { GS_DEFAULT_TAV, INT_MIN, 0 },
    };
    for (const Case& c : cases) {
        // The raw value is written past the setter, so the read alone has to clamp it.
        StoreOwnValue(c.nID, c.nStored);
        EXPECT_EQ(GetSettingLong(c.nID, false), c.nRead) << c.nID << " " << c.nStored;
        // Storing the same value through the setter clamps it before it reaches m_nValue, so the
        // cached record never holds the out-of-range number.
        SetSettingLong(c.nID, c.nStored, false);
        EXPECT_EQ(CGeneralSetting::m_Map.GetAt(c.nID)->m_nValue, c.nRead);
    }
    // A true second argument reads the default, which the clamped own value does not touch.
    EXPECT_EQ(GetSettingLong(GS_REMOTE_PORT, true), 904);
}

TEST_F(GeneralSettings, KeepDefaultLeavesAValueEqualToTheDefaultUnstored)
{
    StoreOwnValue(GS_VIEW_DID, 0); // holds FALSE of its own
    // The keep-default flag compares with the default (1), not with the current value. True equals
    // the default, so nothing is stored, and the setting keeps reading its own 0.
    SetSettingBool(GS_VIEW_DID, true, true);
    CGeneralSetting* p = CGeneralSetting::m_Map.GetAt(GS_VIEW_DID);
    EXPECT_EQ(p->m_nValue, 0);
    EXPECT_EQ(p->m_bUseDefault, 0);
    EXPECT_FALSE(IsDIDViewOpen());
    // Without the flag the value is stored even though it equals the default.
    SetSettingBool(GS_VIEW_DID, true, false);
    EXPECT_EQ(p->m_nValue, 1);
    EXPECT_TRUE(IsDIDViewOpen());

    // For text the same rule applies: a value matching the default host leaves m_bUseDefault set
    // and m_strValue empty.
    SetSettingString(GS_REMOTE_HOST, u"127.0.0.1", true);
    CGeneralSetting* pHost = CGeneralSetting::m_Map.GetAt(GS_REMOTE_HOST);
    EXPECT_EQ(pHost->m_bUseDefault, 1);
    EXPECT_TRUE(pHost->m_strValue.IsEmpty());
    SetSettingString(GS_REMOTE_HOST, u"127.0.0.2", true);
    EXPECT_EQ(pHost->m_bUseDefault, 0);
    EXPECT_EQ(GetRemoteHost(), u"127.0.0.2");
    // The default stays readable through the true argument while the own value differs.
    EXPECT_EQ(GetSettingString(GS_REMOTE_HOST, true), u"127.0.0.1");

    // 1 is the delay's default, so the setting stays on its default; 2 differs and is stored.
    SetSettingLong(GS_MESSAGE_DELAY, 1, true);
    EXPECT_EQ(CGeneralSetting::m_Map.GetAt(GS_MESSAGE_DELAY)->m_bUseDefault, 1);
    SetSettingLong(GS_MESSAGE_DELAY, 2, true);
    EXPECT_EQ(GetMessageDelay(), 2);
}

TEST_F(GeneralSettings, KeepDefaultComparesDatesWithinHalfASecond)
{
    // One second is 1/86400 day, about 1.16e-5, so half a second is about 5.8e-6 day. The 4e-6
    // step falls inside that and the 7e-6 step outside.
    const double dDefault = 45000.5;
    {
        // The default date is written directly under a write hold, which the inner scope releases
        // before the setters take the setting again.
        auto p = GetSettingPtr(40, true, false);
        p->m_dtDefault = COleDateTime(dDefault);
    }
    CGeneralSetting* p = CGeneralSetting::m_Map.GetAt(40);
    SetSettingDate(40, COleDateTime(dDefault + 4e-6), true); // 0.35 s off
    EXPECT_EQ(p->m_bUseDefault, 1);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    // A null date never matches the valid default, whatever its time, so it is stored and read
    // back with its null status.
    SetSettingDate(40, nullDate, true); // other status
    EXPECT_EQ(p->m_bUseDefault, 0);
    EXPECT_EQ(GetSettingDate(40, false).GetStatus(), COleDateTime::null);
    SetSettingDate(40, COleDateTime(dDefault + 7e-6), true); // 0.6 s off
    // The 0.6 s difference is stored as given, while the default stays as it was.
    EXPECT_DOUBLE_EQ(GetSettingDate(40, false).m_dt, dDefault + 7e-6);
    EXPECT_DOUBLE_EQ(GetSettingDate(40, true).m_dt, dDefault);
}

TEST_F(GeneralSettings, NamedGettersReadTheDefaultsOnAnEmptyCache)
{
    EXPECT_EQ(GetDefaultRestrictionID(), 1);
    EXPECT_EQ(GetDefaultTavID(), 1);
    EXPECT_TRUE(IsQuorvex());
    EXPECT_FALSE(IsShowComputerNames());
    EXPECT_TRUE(IsExternalDialler());
    EXPECT_EQ(GetMessageDelay(), 1);
    EXPECT_TRUE(GetInputTracePath().IsEmpty());
    EXPECT_TRUE(GetOutputTracePath().IsEmpty());
    EXPECT_EQ(GetRemotePort(), 904);
    EXPECT_EQ(GetRemoteHost(), u"127.0.0.1");
    EXPECT_TRUE(IsTavViewOpen() && IsDIDViewOpen() && IsExternalDiallerViewOpen() && IsExtLengthViewOpen()
        && IsIntNrViewOpen() && IsLocViewOpen() && IsLocResViewOpen() && IsMailboxViewOpen() && IsWebBoxViewOpen()
        && IsWebBoxVarDidViewOpen());
    EXPECT_FALSE(IsAllowSupervisorSoftPhone());
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 21); // every getter created its setting
    // The imported flag is the one table id left out, as no getter above reads it.
    EXPECT_FALSE(CGeneralSetting::m_Map.Exists(GS_SETTINGS_IMPORTED));
}

TEST_F(GeneralSettings, SettingsImportedIsReadWithoutCreatingTheSetting)
{
    // This getter reads the flag without adding an entry, so on an empty cache it gives false and
    // the count stays 0. A setter does create the entry, after which the getter reads the stored
    // true.
    EXPECT_FALSE(IsSettingsImportedFromRegistry());
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 0);
    SetSettingBool(GS_SETTINGS_IMPORTED, true, false);
    EXPECT_TRUE(IsSettingsImportedFromRegistry());
}

TEST_F(GeneralSettings, GetSettingPtrLocksAsAskedAndNeverComesBackNull)
{
    {
        // True, false gives a write hold. The pointer is never the shared null pointer, because a
        // missing setting is created.
        auto p = GetSettingPtr(GS_REMOTE_PORT, true, false);
        ASSERT_NE(p.m_pObject, g_NullPtr.m_pObject);
        EXPECT_TRUE(p->GetLock()->HasWriteHold());
        // A second request for the same id on the same thread returns the same record; with false
        // for locking it takes no hold.
        auto again = GetSettingPtr(GS_REMOTE_PORT, false, true);
        EXPECT_EQ(again.Get(), p.Get());
        EXPECT_FALSE(again.IsLocked());
    }
    // Leaving the scope releases the pointers, and no hold on the setting remains.
    EXPECT_FALSE(CGeneralSetting::m_Map.GetAt(GS_REMOTE_PORT)->GetLock()->IsHeldByThisThread());
}

TEST_F(GeneralSettings, FirstAccessFromManyThreadsCreatesOneSettingAndKeepsItsValue)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            // One thread stores 42 while seven others read the delay, any of them possibly the
            // first to touch the setting.
            if (t == 0)
                SetSettingLong(GS_MESSAGE_DELAY, 42, false);
            else
                GetMessageDelay();
        });
    for (auto& thread : threads)
        thread.join();
    // Racing first accesses must share one created record, and a reader's creation must not
    // replace the record that holds the stored 42.
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 1);
    EXPECT_EQ(GetMessageDelay(), 42);
}

TEST_F(GeneralSettings, DeleteSettingFlagsOnlyCachedSettings)
{
    // Deleting an id that is not cached does nothing, not even create an entry.
    DeleteSetting(GS_REMOTE_HOST);
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 0);
    GetRemoteHost();
    // On a cached setting DeleteSetting only sets m_bDeleted, and the entry stays in the map.
    DeleteSetting(GS_REMOTE_HOST);
    EXPECT_TRUE(CGeneralSetting::m_Map.GetAt(GS_REMOTE_HOST)->m_bDeleted);
    // A default Loop leaves deleted records out, and Loop(true) includes them.
    EXPECT_EQ(CGeneralSetting::Loop().GetCount(), 0);
    EXPECT_EQ(CGeneralSetting::Loop(true).GetCount(), 1);
}

TEST_F(GeneralSettings, CreateMissingSettingsAddsEveryKnownIdOnce)
{
    SetSettingLong(GS_MESSAGE_DELAY, 9, false);
    CGeneralSetting* pDelay = CGeneralSetting::m_Map.GetAt(GS_MESSAGE_DELAY);
    // The record already cached for the delay keeps its address and its stored 9; only the 21
    // missing table ids are added.
    CreateMissingSettings();
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 22);
    EXPECT_EQ(CGeneralSetting::m_Map.GetAt(GS_MESSAGE_DELAY), pDelay);
    EXPECT_EQ(GetMessageDelay(), 9);
    // Ids outside the table are not created.
    for (LONG nID : { 0, 22, 30 })
        EXPECT_FALSE(CGeneralSetting::m_Map.Exists(nID));
    // A second call finds every id present and adds nothing.
    CreateMissingSettings();
    EXPECT_EQ(CGeneralSetting::m_Map.GetCount(), 22);

    CGeneralSetting::Loop loop;
    // Sorting by name puts an empty name first.
    loop.Sort();
    EXPECT_EQ(loop.Next()->m_strName, u""); // settings 20 and 21 have no name text
}

TEST_F(GeneralSettings, CopiesTakeEverythingButTheDeletedFlagAndTheLock)
{
    CGeneralSetting source(GS_REMOTE_HOST);
    source.m_strValue.Format(u"%s", u"h");
    source.m_bUseDefault = 0;
    source.m_bRestartPending = TRUE;
    // The source is made to differ in every respect the copy might take: deleted flag, held lock,
    // own value and enum arrays.
    source.m_bDeleted = true;
    source.m_dtValue = COleDateTime(2024, 5, 6, 7, 8, 9);
    source.m_arrEnumValues.Add(3);
    source.m_arrEnumLabelIDs.Add(62451);
    source.GetLock()->AcquireWrite(INFINITE);

    // The copy takes the id's table description as well as the source's values, but it starts
    // undeleted and with its own lock, which nobody holds.
    CGeneralSetting copy(source);
    EXPECT_EQ(copy.m_nID, GS_REMOTE_HOST);
    EXPECT_EQ(copy.m_strValue, u"h");
    EXPECT_EQ(copy.m_strDefault, u"127.0.0.1");
    EXPECT_EQ(copy.m_bUseDefault, 0);
    EXPECT_TRUE(copy.m_bRestartPending);
    EXPECT_FALSE(copy.m_bDeleted);
    EXPECT_EQ(copy.m_dtValue, source.m_dtValue);
    EXPECT_EQ(copy.m_arrEnumValues, source.m_arrEnumValues);
    EXPECT_EQ(copy.m_arrEnumLabelIDs, source.m_arrEnumLabelIDs);
    EXPECT_FALSE(copy.GetLock()->IsHeldByThisThread());

    CGeneralSetting assigned;
    assigned.m_arrEnumValues.Add(1);
    assigned.m_arrEnumValues.Add(2);
    // Assign replaces the enum arrays rather than appending to them, so the two values already
    // there give way to the source's one.
    assigned.Assign(source);
    EXPECT_EQ(assigned.m_strValue, u"h");
    EXPECT_EQ(assigned.m_arrEnumValues.GetSize(), 1);
    EXPECT_FALSE(assigned.m_bDeleted);

    CTavObject notASetting;
    notASetting.m_nID = 77;
    // An object that is not a general setting is not copied from: the target keeps its id.
    assigned.Assign(notASetting); // ignored
    EXPECT_EQ(assigned.m_nID, GS_REMOTE_HOST);
    // Releases the hold taken above before the source is destroyed.
    source.GetLock()->ReleaseWrite();
}

TEST(GeneralSettingTimes, ParseTimeOfDayAcceptsAndRejects)
{
    struct Case {
        const char16_t* text;
        bool bAccepted;
        int nHour, nMinute;
    };
    // Hours of one or two digits from 0 to 23 and minutes from 0 to 59, with a colon between. Text
    // after the minutes is ignored, as 12:30pm shows.
    const Case cases[] = {
        { u"9:05", true, 9, 5 },
        { u"09:05", true, 9, 5 },
        { u"9:5", true, 9, 5 },
        { u"0:00", true, 0, 0 },
        { u"23:59", true, 23, 59 },
        { u"12:30pm", true, 12, 30 },
        { u":05", false, 0, 0 },
        { u"123:00", false, 0, 0 },
        { u"24:00", false, 0, 0 },
        { u"12:60", false, 0, 0 },
        { u"12:", false, 0, 0 },
        { u"1230", false, 0, 0 },
        { u"", false, 0, 0 },
        { u"-1:00", false, 0, 0 },
        { u"1:-5", false, 0, 0 },
        { u"ab:cd", true, 0, 0 },
    };
    for (const Case& c : cases) {
        // Each case gets a fresh setting with a known value, so a rejected parse can be seen to
        // leave the value and m_bUseDefault unchanged.
        CGeneralSettingBase setting(GS_MESSAGE_DELAY);
        setting.m_dtValue.SetDateTime(2010, 2, 3, 4, 5, 6);
        SCOPED_TRACE(testing::Message() << CString(c.text));
        EXPECT_EQ(setting.ParseTimeOfDay(c.text), c.bAccepted);
        if (c.bAccepted) {
            // An accepted time is stored on one fixed day with zero seconds, and the parse clears
            // m_bUseDefault.
            EXPECT_EQ(setting.m_dtValue, COleDateTime(2000, 1, 1, c.nHour, c.nMinute, 0));
            EXPECT_EQ(setting.m_bUseDefault, 0);
            CString expected;
            // %2.2d pads each part to two digits, so 9:5 formats as 09:05.
            expected.Format(u"%2.2d:%2.2d", c.nHour, c.nMinute);
            EXPECT_EQ(setting.FormatTimeOfDay(false), expected);
        } else {
            EXPECT_EQ(setting.m_dtValue, COleDateTime(2010, 2, 3, 4, 5, 6));
            EXPECT_EQ(setting.m_bUseDefault, 1);
            // ParseTime rejects the same texts.
            EXPECT_FALSE(setting.ParseTime(c.text));
        }
    }
}

TEST(GeneralSettingTimes, ParseTimeStoresUtcAndFormatTimeShowsLocal)
{
    CScopedTimeZone zone("<+02>-2"); // UTC+2 all year
    CGeneralSettingBase setting;
    // ParseTime reads local time and stores UTC, so 08:30 at UTC+2 is kept as 06:30 on today's
    // date.
    ASSERT_TRUE(setting.ParseTime(u"08:30"));
    EXPECT_EQ(setting.m_dtValue.GetHour(), 6);
    EXPECT_EQ(setting.m_dtValue.GetMinute(), 30);
    COleDateTime today = COleDateTime::GetCurrentTime();
    if (today.GetHour() >= 2 && today.GetHour() <= 22) { // away from midnight, UTC has the same date
        EXPECT_EQ(setting.m_dtValue.GetDay(), today.GetDay());
    }
    // FormatTime converts back to local time, while FormatTimeOfDay shows the stored time as it
    // is.
    EXPECT_EQ(setting.FormatTime(false), u"08:30");
    EXPECT_EQ(setting.FormatTimeOfDay(false), u"06:30");

    setting.m_dtDefault.SetDateTime(2000, 1, 1, 23, 15, 0);
    // The default of 23:15 UTC shows as 01:15 local, two hours later across midnight. True selects
    // the default, and so does false once m_bUseDefault is set.
    EXPECT_EQ(setting.FormatTime(true), u"01:15");
    setting.m_bUseDefault = 1;
    EXPECT_EQ(setting.FormatTime(false), u"01:15");
}

TEST(GeneralSettingTimes, NullAndInvalidDatesFormatAsMinusOne)
{
    CGeneralSettingBase setting;
    setting.m_bUseDefault = 0;
    setting.m_dtValue.SetStatus(COleDateTime::null);
    // COleDateTime reads -1 for the hour and minute of a null or invalid date, which %2.2d prints
    // as -01.
    EXPECT_EQ(setting.FormatTimeOfDay(false), u"-01:-01");
    EXPECT_EQ(setting.FormatTime(false), u"-01:-01");
    setting.m_dtValue.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(setting.FormatTimeOfDay(false), u"-01:-01");
}

} // namespace

namespace {

// The settings saved to a database with the program's schema and read back as the next start
// reads them.
class GeneralSettingsSaved : public EmptyMainSchemaTest { };

// A yes/no setting that reads its default holds a value of its own all the same (0 when it was
// never set, or the one it had before): the save stores the default, so that the next start
// reads what this one did.
TEST_P(GeneralSettingsSaved, AYesNoSettingReadingItsDefaultStoresTheDefault)
{
    struct Case {
        LONG nID;
        LONG nOwnValue;
        bool bRead;
    };
    const Case cases[] = {
        { GS_IS_QUORVEX, 0, true },
        { GS_IS_EXTERNAL_DIALLER, 0, true },
        { GS_VIEW_TAV, 0, true },
        { GS_SHOW_COMPUTER_NAMES, 1, false },
        { GS_ALLOW_SUPERVISOR_SOFTPHONE, 1, false },
    };
    // Fills the cache with every table id, each still reading its default.
    CreateMissingSettings();
    for (const Case& c : cases) {
        {
            // The own value is set while m_bUseDefault stays set, as the assertion checks. The
            // write hold ends with the inner scope, before the read.
            auto p = GetSettingPtr(c.nID, true, false);
            p->m_nValue = c.nOwnValue;
            ASSERT_TRUE(p->m_bUseDefault);
        }
        EXPECT_EQ(GetSettingBool(c.nID, false), c.bRead) << c.nID;
    }
    {
        CDBase db;
        ASSERT_TRUE(db.SaveGeneralSettingList());
    }
    // With the caches emptied, only the load can bring the settings back, so finding each in the
    // map shows it was saved.
    EmptyAllCaches();
    CDBase db;
    ASSERT_TRUE(db.GetGeneralSettingsMap());
    for (const Case& c : cases) {
        ASSERT_NE(CGeneralSetting::m_Map.GetAt(c.nID), nullptr) << c.nID;
        EXPECT_EQ(GetSettingBool(c.nID, false), c.bRead) << c.nID;
    }
    // The named getters give the same answers after the load.
    EXPECT_TRUE(IsQuorvex());
    EXPECT_FALSE(IsShowComputerNames());
}

INSTANTIATE_DATABASE_TEST(GeneralSettingsSaved);

} // namespace
