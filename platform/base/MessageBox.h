// The program's message boxes. Logic code calls AfxMessageBox; where the text goes is decided by
// the installed message sink: the user interface shows a real box, tests record the calls and
// answer them. Without a sink the text goes to standard error and the default button answers.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Buttons, icons and default buttons, with the values of the original platform.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // Shows text with the buttons and icon of flags and returns the button chosen (IDOK ...).
    virtual int ShowMessage(const CString& text, UINT flags) = 0;
};

// Installs the sink (nullptr: standard error) and returns the previous one. Not owned.
IMessageSink* SetMessageSink(IMessageSink* sink);
IMessageSink* GetMessageSink();

// Shows a message box through the current sink; returns the answer.
int AfxMessageBox(const CString& text, UINT flags = MB_OK);

// The answer of the default button of flags (the first button unless MB_DEFBUTTON2/3).
int DefaultMessageAnswer(UINT flags);
