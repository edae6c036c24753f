// CCommandLineInfo: what the command line asks for. The program ignores its command line, so
// this only says "nothing to open".
#pragma once

#include "platform/base/String.h"

class CCommandLineInfo {
public:
    enum Kind { FileNew, FileOpen, FileNothing };
    Kind m_nShellCommand = FileNew;
    CString m_strFileName;
};
