#include "net/PassPhrase.h"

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
