// CConnectString: what the program needs to know of an ODBC connect string ("KEY=value;...") to
// show one without its passwords. A value in braces is taken whole, ";" included, with "}}"
// standing for a brace inside it; the keys PWD and Password count in any case.
#pragma once

#include "platform/base/String.h"

#include <vector>

class CConnectString {
public:
    // The connect string with the value of every password field shown as "*****"; everything
    // else as it stands.
    static CString HidePasswords(const CString& strConnect);
    // The values of its password fields, for hiding them where a driver's text quotes them: each
    // as written (braces included) and, for one in braces, also as the driver reads it (without
    // the braces, "}}" as "}"). Empty values are left out.
    static std::vector<CString> Passwords(const CString& strConnect);
};
