// The program file's own path, as the original platform's GetModuleFileName gives it for the
// program (the executable, links resolved).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Writes the path into lpFilename, cut to nSize - 1 characters and terminated; returns the
// number of characters written, 0 when the path cannot be read (or nSize is 0). hModule must be
// null (the program itself).
DWORD GetModuleFileName(void* hModule, LPTSTR lpFilename, DWORD nSize);
// Makes GetModuleFileName answer path instead of the program's own (empty: the real one again).
// For tests of what the program derives from its own path.
void SetModuleFileNameOverride(const CString& path);
