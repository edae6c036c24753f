// CChildFrame: the MDI child frame of every document template, around one overview.
#pragma once

#include "platform/ui/MDIChildWnd.h"

class CChildFrame : public CMDIChildWnd { };
