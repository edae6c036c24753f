// CDBErrorText: what a database error may show of the driver's text. Servers quote the failing
// row's values in the details of some errors (PostgreSQL's "Failing row contains (...)", SQL
// Server's "The duplicate key value is (...)"): those details are never shown. A secret the program
// holds (the password of the record being saved, the password of the connect string) is hidden
// where the text quotes it as a value of its own; the driver's own words are never touched, even
// where they happen to contain the secret.
#pragma once

#include "platform/base/String.h"

#include <initializer_list>
#include <vector>

class CDBErrorText {
public:
    // strError without the details that quote row values, and with every value equal to one of
    // the secrets (a quoted text 'x' "x" `x`, or the x of key=x up to ';', the end or any other
    // character that ends a word) shown as *****, as the overviews show a connect password. Null
    // and empty secrets are passed over.
    static CString Hide(const CString& strError, std::initializer_list<const CString*> secrets);
    // The same for a list of secrets, such as the passwords of a connect string
    // (CConnectString::Passwords).
    static CString Hide(const CString& strError, const std::vector<CString>& secrets);
};
