// The help viewer: a help file opened with the desktop's viewer for its type (xdg-open, started
// detached, never through a shell). Topics by context number cannot be opened that way.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/Keys.h"

#include <functional>

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_HELP_CONTEXT = 0x000F;

// HH_DISPLAY_TOPIC: opens pszFile at its default topic; returns a non-null value when a viewer was
// started, null when none could be. HH_HELP_CONTEXT (and any other command): opens nothing,
// null. hwndCaller and dwData are not used.
HWND HtmlHelp(HWND hwndCaller, LPCTSTR pszFile, UINT uCommand, DWORD_PTR dwData);
// Replaces the viewer's start (null: xdg-open); the function gets the file and says whether a
// viewer started. For tests.
void SetHelpViewer(std::function<bool(const CString& file)> viewer);
