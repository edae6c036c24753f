/*
 * Fills, copies and converts the typed values of general settings. InitFromId looks the id up in
 * the fixed table g_Settings and loads the name from the string table. The getters choose between
 * the default and the value by bDefault or m_bUseDefault. The time helpers turn "h:mm" text into
 * m_dtValue and back: ParseTime and FormatTime convert between local time and UTC, while the
 * time-of-day pair stores the time unconverted.
 */
#include "store/GeneralSettingBase.h"

#include "res/StringTable.h"
#include "store/TimeTools.h"

#include <climits>

namespace {

// One row of g_Settings, holding what InitFromId copies into a setting: the name's string id, the
// GST_ type, the integer and text defaults, the bounds and the two flags.
struct SettingInfo {
    LONG nID;
    UINT nNameID; // 0: no name text
    int nType;
    LONG nDefault;
    const char16_t* pszDefault;
    LONG nMin;
    LONG nMax;
    bool bVisible;
    bool bRequiresRestart;
};

constexpr UINT IDS_GS_UNKNOWN = 62454;

// Every setting the program knows; bounds only matter for GST_LONG.
const SettingInfo g_Settings[] = {
    { GS_DEFAULT_RESTRICTION_ID, 62451, GST_LONG, 1, u"", 0, INT_MAX, false, false },
    { GS_DEFAULT_TAV, 62452, GST_LONG, 1, u"", 0, INT_MAX, false, false },
    { GS_SETTINGS_IMPORTED, 62453, GST_BOOL, 0, u"", 0, 0, false, false },
    { GS_IS_QUORVEX, 62545, GST_BOOL, 1, u"", 0, 0, true, true },
    { GS_SHOW_COMPUTER_NAMES, 62551, GST_BOOL, 0, u"", 0, 0, true, true },
    { GS_IS_EXTERNAL_DIALLER, 62552, GST_BOOL, 1, u"", 0, 0, true, true },
    { GS_MESSAGE_DELAY, 62546, GST_LONG, 1, u"", 0, 60, true, false },
    { GS_INPUT_TRACE_PATH, 62547, GST_STRING, 0, u"", 0, 0, true, true },
    { GS_OUTPUT_TRACE_PATH, 62548, GST_STRING, 0, u"", 0, 0, true, true },
    { GS_REMOTE_PORT, 62549, GST_LONG, 904, u"", 1, 32768, true, true },
    { GS_REMOTE_HOST, 62550, GST_STRING, 0, u"127.0.0.1", 0, 0, true, true },
    { GS_VIEW_TAV, 62553, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_DID, 62554, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_EXTERNAL_DIALLER, 62555, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_EXT_LENGTH, 62556, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_INT_NR, 62557, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_LOC, 62558, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_LOC_RES, 62559, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_MAILBOX, 62560, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_WEB_BOX, 0, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_VIEW_WEB_BOX_VAR_DID, 0, GST_BOOL, 1, u"", 0, 0, false, false },
    { GS_ALLOW_SUPERVISOR_SOFTPHONE, 62581, GST_BOOL, 0, u"", 0, 0, true, false },
};

const SettingInfo* FindSetting(LONG nID)
{
    // This is a linear search. It returns null for an id with no row, such as 0 or 22 to 30.
    for (const SettingInfo& info : g_Settings)
        if (info.nID == nID)
            return &info;
    return nullptr;
}

// The number at the start of text as the run-time library reads it: blanks, a sign, digits;
// no digits give 0. Capped so that a long run of digits cannot overflow.
LONG LeadingNumber(const CString& text)
{
    int i = 0;
    while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool bNegative = false;
    if (i < text.GetLength() && (text[i] == u'+' || text[i] == u'-'))
        bNegative = text[i++] == u'-';
    LONGLONG value = 0;
    // For example, " -12x" skips the blank, reads the minus sign and then 1 and 2, and stops at x,
    // giving -12. Once the value reaches one million, further digits are skipped, so at most seven
    // significant digits count.
    for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 1000000)
            value = value * 10 + (text[i] - u'0');
    return static_cast<LONG>(bNegative ? -value : value);
}

// Splits "h:mm" / "hh:mm" into hours and minutes; false when the text breaks the rules.
bool SplitTime(const CString& s, int& nHour, int& nMinute)
{
    int colon = s.Find(u':');
    // The colon must be the second or third character and must have text after it. "7:30" and
    // "07:30" pass; "123:00", ":30", "7:" and text with no colon fail.
    if ((colon != 1 && colon != 2) || colon == s.GetLength() - 1)
        return false;
    // LeadingNumber ignores anything after the digits, so "7:5" reads as 07:05.
    LONG h = LeadingNumber(s.Left(colon));
    LONG m = LeadingNumber(s.Mid(colon + 1));
    // nHour and nMinute are written only after both ranges pass, so a failed call leaves them
    // unchanged.
    if (h < 0 || h > 23 || m < 0 || m > 59)
        return false;
    nHour = static_cast<int>(h);
    nMinute = static_cast<int>(m);
    return true;
}

CString FormatHourMinute(const COleDateTime& dt)
{
    CString text;
    // The precision pads each part to two digits, so hour 7 and minute 5 give "07:05".
    text.Format(u"%2.2d:%2.2d", dt.GetHour(), dt.GetMinute());
    return text;
}

} // namespace

CGeneralSettingBase::CGeneralSettingBase()
    : m_nType(GST_LONG)
    , m_bVisible(1)
    , m_bRequiresRestart(0)
    , m_nValue(0)
    , m_nDefault(0)
    , m_nMin(0)
    , m_nMax(0)
    , m_bRestartPending(FALSE)
    , m_bUseDefault(1)
{
}

CGeneralSettingBase::CGeneralSettingBase(LONG nID)
    : CGeneralSettingBase()
{
    // m_nID must be set before InitFromId, because the lookup reads it.
    m_nID = nID;
    InitFromId();
}

CGeneralSettingBase::CGeneralSettingBase(const CGeneralSettingBase& other)
    : CGeneralSettingBase()
{
    CopyFrom(other);
}

CGeneralSettingBase::~CGeneralSettingBase() = default;

void CGeneralSettingBase::CopyFrom(const CGeneralSettingBase& other)
{
    m_nID = other.m_nID;
    m_bUseDefault = other.m_bUseDefault;
    m_strName = other.m_strName;
    m_nType = other.m_nType;
    m_bVisible = other.m_bVisible;
    m_bRequiresRestart = other.m_bRequiresRestart;
    m_nValue = other.m_nValue;
    m_nDefault = other.m_nDefault;
    m_nMin = other.m_nMin;
    m_nMax = other.m_nMax;
    m_strValue = other.m_strValue;
    m_strDefault = other.m_strDefault;
    m_dtValue = other.m_dtValue;
    m_dtDefault = other.m_dtDefault;
    m_bRestartPending = other.m_bRestartPending;
    // RemoveAll before Append makes the enum lists equal to other's instead of adding to what this
    // object already held.
    m_arrEnumValues.RemoveAll();
    m_arrEnumValues.Append(other.m_arrEnumValues);
    m_arrEnumLabelIDs.RemoveAll();
    m_arrEnumLabelIDs.Append(other.m_arrEnumLabelIDs);
}

void CGeneralSettingBase::Assign(const CDBaseObject& other)
{
    // dynamic_cast gives null for a record of another class, which is then ignored. The pointer
    // comparison skips copying onto itself.
    const auto* pSetting = dynamic_cast<const CGeneralSettingBase*>(&other);
    if (pSetting && pSetting != this)
        CopyFrom(*pSetting);
}

CGeneralSettingBase& CGeneralSettingBase::operator=(const CGeneralSettingBase& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool CGeneralSettingBase::InitFromId()
{
    const SettingInfo* pInfo = FindSetting(m_nID);
    // m_strDefault is not reset here either, so an unknown id keeps whatever text default the
    // object held.
    if (!pInfo) {
        m_strName = LoadResString(IDS_GS_UNKNOWN);
        m_nDefault = 0;
        m_nMin = 0;
        m_nMax = 0;
        m_bVisible = 0;
        m_bRequiresRestart = 0;
        return false;
    }
    // A row with name id 0, as for the two web box view settings, gets an empty name.
    m_strName = pInfo->nNameID ? LoadResString(pInfo->nNameID) : CString();
    m_nType = pInfo->nType;
    m_nDefault = pInfo->nDefault;
    m_strDefault = pInfo->pszDefault;
    m_nMin = pInfo->nMin;
    m_nMax = pInfo->nMax;
    m_bVisible = pInfo->bVisible ? 1 : 0;
    m_bRequiresRestart = pInfo->bRequiresRestart ? 1 : 0;
    return true;
}

LONG CGeneralSettingBase::Clamp(LONG nValue) const
{
    // With GS_REMOTE_PORT bounds 1..32768, 0 gives 1, 904 stays 904, and 40000 gives 32768.
    if (nValue < m_nMin)
        return m_nMin;
    return nValue < m_nMax ? nValue : m_nMax;
}

LONG CGeneralSettingBase::GetClampedLong(bool bDefault) const
{
    // GST_BOOL rows have bounds 0..0, so reading a bool through this would always give 0.
    return Clamp(bDefault || m_bUseDefault ? m_nDefault : m_nValue);
}

CString CGeneralSettingBase::FormatTime(bool bDefault) const
{
    const COleDateTime& dt = bDefault || m_bUseDefault ? m_dtDefault : m_dtValue;
    // The value is converted from UTC back to local time, which reverses the conversion ParseTime
    // applies.
    return FormatHourMinute(CTimeTools::DateTimeUTCToLocal(dt, false));
}

CString CGeneralSettingBase::FormatTimeOfDay(bool bDefault) const
{
    return FormatHourMinute(bDefault || m_bUseDefault ? m_dtDefault : m_dtValue);
}

bool CGeneralSettingBase::ParseTime(const CString& s)
{
    int nHour = 0;
    int nMinute = 0;
    if (!SplitTime(s, nHour, nMinute))
        return false;
    // Today's date is taken from COleDateTime::GetCurrentTime and the parsed hours and minutes are
    // added to it. DateTimeLocalToUTC then gives the stored value, so the result depends on the
    // day the text is parsed.
    COleDateTime today = CTimeTools::GetDatePart(COleDateTime::GetCurrentTime());
    COleDateTime local = today + COleDateTimeSpan(0, nHour, nMinute, 0);
    m_dtValue = CTimeTools::DateTimeLocalToUTC(local, false);
    m_bUseDefault = 0;
    return true;
}

bool CGeneralSettingBase::ParseTimeOfDay(const CString& s)
{
    int nHour = 0;
    int nMinute = 0;
    if (!SplitTime(s, nHour, nMinute))
        return false;
    // The fixed date means that two times of day differ only in their time part.
    m_dtValue.SetDateTime(2000, 1, 1, nHour, nMinute, 0);
    m_bUseDefault = 0;
    return true;
}
