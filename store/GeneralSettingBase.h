// The typed value of one general setting: its id (m_nID), type, name text from the string
// table, current value and default, bounds for integers, and whether it is shown in the
// settings dialog and needs a restart. InitFromId fills the description of every known id.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"
#include "store/DBaseObject.h"

// Value types (m_nType).
enum {
    GST_BOOL = 1, // m_nValue 0 or 1
    GST_LONG = 2, // m_nValue, clamped to [m_nMin, m_nMax]
    GST_STRING = 3, // m_strValue
    GST_DATETIME = 4, // m_dtValue
    GST_ENUM = 5, // m_nValue, one of m_arrEnumValues; not stored
    GST_TIME = 6, // m_dtValue, today in UTC, shown in local time; not stored
    GST_TIME_OF_DAY = 7, // m_dtValue, 2000-01-01 and the time, no conversion; not stored
};

// The ids of the defined settings. No setting has an id from 22 to 30.
enum {
    GS_DEFAULT_RESTRICTION_ID = 1,
    GS_DEFAULT_TAV = 2,
    GS_SETTINGS_IMPORTED = 3,
    GS_IS_QUORVEX = 4,
    GS_SHOW_COMPUTER_NAMES = 5,
    GS_IS_EXTERNAL_DIALLER = 6,
    GS_MESSAGE_DELAY = 7,
    GS_INPUT_TRACE_PATH = 8,
    GS_OUTPUT_TRACE_PATH = 9,
    GS_REMOTE_PORT = 10,
    GS_REMOTE_HOST = 11,
    GS_VIEW_TAV = 12,
    GS_VIEW_DID = 13,
    GS_VIEW_EXTERNAL_DIALLER = 14,
    GS_VIEW_EXT_LENGTH = 15,
    GS_VIEW_INT_NR = 16,
    GS_VIEW_LOC = 17,
    GS_VIEW_LOC_RES = 18,
    GS_VIEW_MAILBOX = 19,
    GS_VIEW_WEB_BOX = 20,
    GS_VIEW_WEB_BOX_VAR_DID = 21,
    GS_ALLOW_SUPERVISOR_SOFTPHONE = 31,
};

class CGeneralSettingBase : public CDBaseObject {
public:
    // Type GST_LONG, shown, no restart, reads its default; id -1.
    CGeneralSettingBase();
    // As the default constructor with m_nID = nID, then InitFromId.
    explicit CGeneralSettingBase(LONG nID);
    // A fresh lock, not deleted, then CopyFrom.
    CGeneralSettingBase(const CGeneralSettingBase& other);
    ~CGeneralSettingBase() override;

    // Copies everything but the deleted flag and the lock.
    void CopyFrom(const CGeneralSettingBase& other);
    // Copies other when it is a general setting and not this object; anything else is ignored.
    virtual void Assign(const CDBaseObject& other);
    // CopyFrom unless other is this object.
    virtual CGeneralSettingBase& operator=(const CGeneralSettingBase& other);

    // Name, type, default, bounds and flags from m_nID; false (name "Unknown", hidden, GST_LONG
    // left as it is, bounds 0..0) for an id the program does not know. Values and m_bUseDefault
    // are not touched.
    bool InitFromId();

    // m_nValue or m_nDefault (when bDefault or m_bUseDefault), clamped to the bounds.
    LONG GetClampedLong(bool bDefault) const;
    // Clamps nValue to [m_nMin, m_nMax], the lower bound first.
    LONG Clamp(LONG nValue) const;

    // The hour and minute of m_dtDefault (bDefault or m_bUseDefault) or m_dtValue as "%2.2d:%2.2d",
    // FormatTime after converting the value from UTC to local time. A null or invalid date gives
    // "-01:-01".
    CString FormatTime(bool bDefault) const;
    CString FormatTimeOfDay(bool bDefault) const;
    // Reads "h:mm" or "hh:mm" (hours 0..23, minutes 0..59) into m_dtValue and clears
    // m_bUseDefault: ParseTime as today's local time stored in UTC, ParseTimeOfDay as that time
    // on 2000-01-01. False, and nothing changed, for any other text.
    bool ParseTime(const CString& s);
    bool ParseTimeOfDay(const CString& s);

    int m_nType;
    BYTE m_bVisible;
    BYTE m_bRequiresRestart;
    CString m_strName; // "[group|][order~]text"
    LONG m_nValue;
    LONG m_nDefault;
    LONG m_nMin;
    LONG m_nMax;
    CString m_strValue;
    CString m_strDefault;
    COleDateTime m_dtValue;
    COleDateTime m_dtDefault;
    BOOL m_bRestartPending; // changed in the settings dialog, waits for a restart; never stored
    CArray<int, int> m_arrEnumValues;
    CArray<UINT, UINT> m_arrEnumLabelIDs;
    BYTE m_bUseDefault; // no value of its own: reads the default
};
