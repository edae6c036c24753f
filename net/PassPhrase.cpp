/*
 * Reads and checks the link's pass phrase from the configuration store. When the phrase is unset
 * or unusable, it reports a string-table id and the file to mend.
 */
#include "net/PassPhrase.h"

#include "net/NQSocket.h"
#include "platform/sys/ConfigStore.h"
#include "res/StringTable.h"

bool IsValidPassPhrase(const std::string& passPhrase)
{
    if (passPhrase.size() != 32)
        return false;
    for (char ch : passPhrase) {
        if (ch < 0x20 || ch > 0x7E)
            return false;
    }
    return true;
}

UINT ReadLinkPassPhrase(std::string& passPhrase, CString* pFile)
{
    passPhrase.clear();
    CString text;
    std::string file;
    const bool bSet = CConfigStore::ReadString(u"NQSocket", u"PassPhrase", text, &file);
    if (!bSet) {
        // Unset: it goes into the file read first, the user's own.
        const std::vector<std::string> paths = CConfigStore::GetSearchPaths();
        if (!paths.empty())
            file = paths.front();
    }
    if (pFile)
        *pFile = CString::FromUtf8(file);
    if (!bSet)
        return IDS_NQ_PASSPHRASE_MISSING;
    std::string bytes;
    // Any character outside printable ASCII stops the copy, so narrowing each UTF-16 unit to one
    // byte loses nothing. IsValidPassPhrase then demands exactly 32 of them.
    for (char16_t ch : text.Str()) {
        if (ch < 0x20 || ch > 0x7E)
            return IDS_NQ_PASSPHRASE_INVALID;
        bytes += static_cast<char>(ch);
    }
    if (!IsValidPassPhrase(bytes))
        return IDS_NQ_PASSPHRASE_INVALID;
    passPhrase = bytes;
    return 0;
}

CString PassPhraseProblemText(UINT nProblem, const CString& strFile)
{
    CString text;
    text.Format(LoadResString(nProblem), strFile.GetString());
    return text;
}
