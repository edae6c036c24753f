// CDBase: the program's only access to the main database. One object holds one connection for
// the length of one operation: built on the stack, used, destroyed. It loads each record type's
// whole table into the type's cache, saves one record (or setting) at a time, and runs the
// schema script as one batch. Failures are shown as message boxes (while m_bShowErrors is set)
// and reported as FALSE.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/db/Database.h"

#include <functional>

class CDBException;
class CTavObject;
class CDIDObject;
class CExtLengthObject;
class CIntNrObject;
class CLocResObject;
class CLocObject;
class CMailboxObject;
class CExternalDiallerObject;
class CWebBoxObject;
class CWebBoxVarDidObject;
class CGeneralSetting;

// String ids of the database layer's messages.
constexpr UINT IDS_DATABASE_ERROR = 150; // "Database error '%s' in %s"
constexpr UINT IDS_CANNOT_OPEN_DATABASE = 152; // "Cannot open the database"
constexpr UINT IDS_UNKNOWN_ERROR_IN = 154; // "Unknown error in %s"
constexpr UINT IDS_UPGRADE_FIRST = 62600; // "Please upgrade first to a version below 5.3.0.0!"
// "The connection to the database was lost: %s", the driver's text: the error of message 150.
constexpr UINT IDS_CONNECTION_LOST = 61475;
// "The connection to the database was lost in %s before the database confirmed the change, ...":
// a commit whose outcome could not be learnt.
constexpr UINT IDS_OUTCOME_UNKNOWN = 61476;

class CDBase {
public:
    // The connect string every CDBase opens; the application sets it at start-up from
    // GetMainDatabaseConnect, which is also what it is before.
    static void SetConnectString(const CString& strConnect);
    static const CString& GetConnectString();

    // Opens the connection without a dialog (read-only when bReadOnly). A failure shows message
    // 150 ("CDBase::CDBase") or 152 (only keeps it in m_strLastError without bShowErrors) and
    // leaves the object closed: its operations return FALSE.
    explicit CDBase(BOOL bReadOnly = FALSE, BOOL bShowErrors = TRUE);
    virtual ~CDBase();
    CDBase(const CDBase&) = delete;
    CDBase& operator=(const CDBase&) = delete;

    // Each load empties the type's cache and reads the whole table into it; references to
    // records that are not cached become -1. Each save writes one record, deletes its row when
    // the type removes deleted rows, and copies a new row's key into m_nID. TRUE when the whole
    // operation succeeded; FALSE when closed or after a failure (and its message).
    virtual BOOL GetTavObjectList();
    virtual BOOL SaveTavObject(CTavObject& tav);
    virtual BOOL GetDIDObjectList();
    virtual BOOL SaveDIDObject(CDIDObject& did);
    virtual BOOL GetExtLengthObjectList();
    virtual BOOL SaveExtLengthObject(CExtLengthObject& extLength);
    virtual BOOL GetIntNrObjectList();
    virtual BOOL SaveIntNrObject(CIntNrObject& intNr);
    // Restrictions with their forbidden destinations (those not flagged deleted).
    virtual BOOL GetLocResObjectList();
    // The restriction's row and its forbidden destinations, in one transaction: all or nothing.
    // Each destination is written into the row of its id, also a row flagged deleted (which it
    // then takes back); destinations without a row are added, unless flagged deleted.
    virtual BOOL SaveLocResObject(CLocResObject& locRes);
    // Refuses data of versions before 5.3 with a message shown whatever m_bShowErrors says.
    virtual BOOL GetLocObjectList();
    virtual BOOL SaveLocObject(CLocObject& loc);
    // A new location (id -1) whose row is named by its key: added, then named nameOfKey(its new
    // key), in one transaction (a part of the open one, when there is one), so that no row ever
    // holds a name without its key. The row is added under the name with every "[ID]" left out,
    // never longer than the final one. loc gets the key and the name; a failure takes the row
    // back and leaves loc as it was.
    BOOL SaveNewLocObject(CLocObject& loc, const std::function<CString(LONG)>& nameOfKey);
    virtual BOOL GetMailboxObjectList();
    virtual BOOL SaveMailboxObject(CMailboxObject& mailbox);
    virtual BOOL GetExternalDiallerObjectList();
    virtual BOOL SaveExternalDiallerObject(CExternalDiallerObject& dialler);
    virtual BOOL GetWebBoxObjectList();
    virtual BOOL SaveWebBoxObject(CWebBoxObject& webBox);
    virtual BOOL GetWebBoxVarDidObjectList();
    virtual BOOL SaveWebBoxVarDidObject(CWebBoxVarDidObject& webBoxVarDid);
    // Saves every cached setting that is not deleted, each on its own; a failing one shows its
    // message and the rest go on. Settings of ids the program does not know keep their rows.
    // TRUE unless closed.
    virtual BOOL SaveGeneralSettingList();

    // A batch of saves in one transaction: BeginTransaction, the saves (each a part of it that
    // its own failure takes back alone), CommitTransaction. FALSE after the failure's message;
    // a commit that fails stores nothing of the batch, unless its outcome is unknown
    // (m_bOutcomeUnknown). An object destroyed with the transaction open takes it back.
    // A commit whose answer the lost connection took along counts as what the server says it
    // was (CDatabase::CommitTrans): a committed one as a success, after which the object goes
    // on on a new connection.
    BOOL BeginTransaction();
    BOOL CommitTransaction();

    // Reads every row of the settings table into the settings cache.
    BOOL GetGeneralSettingsMap();
    // Writes one setting's row: its name and the value column of its type (the default while
    // it reads its default).
    BOOL SaveGeneralSetting(CGeneralSetting& setting);
    // Runs sql as one batch, reading through every result; a failure shows message 150 or 154
    // with context. Runs whether or not the constructor's connection succeeded.
    void RunSQL(const CString& sql, const CString& context);
    // The same, collecting the server's informational messages (PRINT) into messages.
    void RunSQL(const CString& sql, const CString& context, CStringArray& messages);
    // Brings the schema up to the schema script strScript: SQL Server runs the script itself as
    // one batch (RunSQL); SQLite and PostgreSQL apply its declarations through the schema runner.
    // Failures show message 150 or 154 with context; the printed lines go to pMessages.
    void RunSchemaScript(const CString& strScript, const CString& context, CStringArray* pMessages = nullptr);

    CDatabase m_db;
    BYTE m_bOpen;
    BYTE m_bShowErrors;
    // The text of the last failure's message (150, 152, 154 or the unknown outcome), also when
    // it was not shown.
    CString m_strLastError;
    // The last failure was a commit whose outcome is not known: what it wrote may be stored.
    bool m_bOutcomeUnknown = false;

private:
    // Runs work inside the one guard of every operation: TRUE when it returned true; a database
    // error becomes message 150, anything else 154, shown while m_bShowErrors is set. The message
    // never shows secret, nor the passwords of connect (a connect string the work writes) or of
    // the connection's own connect string.
    template <class Work>
    BOOL Guarded(
        const char16_t* context, Work&& work, const CString* secret = nullptr, const CString* connect = nullptr);
    // The same for a save of one row: on a database server it runs in a transaction of its own
    // (a part of the open one, when there is one), so that a commit whose answer is lost can be
    // asked about, which a statement in auto-commit cannot.
    // A row it adds and does not commit leaves nKey as it was.
    template <class Work>
    BOOL GuardedSave(const char16_t* context, LONG& nKey, Work&& work, const CString* secret = nullptr,
        const CString* connect = nullptr);
    void ReportDatabaseError(
        const CDBException& e, const char16_t* context, const CString* secret, const CString* connect = nullptr);
    void ReportUnknownError(const char16_t* context);
    void ShowError(const CString& text);
    bool WriteForbiddenDestinations(CLocResObject& locRes);
};
