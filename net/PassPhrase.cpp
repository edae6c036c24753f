#include "net/PassPhrase.h"

#include "net/NQSocket.h"
#include "platform/sys/ConfigStore.h"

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

UINT ReadLinkPassPhrase(std::string& passPhrase)
{
    passPhrase.clear();
    CString text;
    if (!CConfigStore::ReadString(u"NQSocket", u"PassPhrase", text))
        return IDS_NQ_PASSPHRASE_MISSING;
    std::string bytes;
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
