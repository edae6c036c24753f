// The exception classes of the original framework, thrown and caught by value here.
// GetErrorMessage copies the error text into a caller's buffer as the original does.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CException {
public:
    virtual ~CException() = default;
    // Copies at most maxLength - 1 units of the error text and a NUL; FALSE without a text.
    virtual BOOL GetErrorMessage(LPTSTR error, UINT maxLength, UINT* helpContext = nullptr) const
    {
        if (helpContext)
            *helpContext = 0;
        CString text = ErrorText();
        if (!error || maxLength == 0)
            return FALSE;
        UINT n
            = static_cast<UINT>(text.GetLength()) < maxLength - 1 ? static_cast<UINT>(text.GetLength()) : maxLength - 1;
        for (UINT i = 0; i < n; ++i)
            error[i] = text[static_cast<int>(i)];
        error[n] = 0;
        return text.IsEmpty() ? FALSE : TRUE;
    }
    // The error text; empty when the exception has none.
    virtual CString ErrorText() const { return CString(); }
};

// Ends an operation silently: the user has been told already.
class CUserException : public CException { };

// An argument or a looked-up item that is not there.
class CInvalidArgException : public CException {
public:
    CString ErrorText() const override { return u"Invalid argument."; }
};
