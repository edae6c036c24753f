// The ten record overviews, one a record type: each is the overview window over its type's
// table and adds nothing of its own.
#pragma once

#include "app/records/OverviewView.h"

class CTavView : public COverviewView {
public:
    CTavView()
        : COverviewView(OVERVIEW_TAV)
    {
    }
};

class CDIDView : public COverviewView {
public:
    CDIDView()
        : COverviewView(OVERVIEW_DID)
    {
    }
};

class CExtLengthView : public COverviewView {
public:
    CExtLengthView()
        : COverviewView(OVERVIEW_EXT_LENGTH)
    {
    }
};

class CIntNrView : public COverviewView {
public:
    CIntNrView()
        : COverviewView(OVERVIEW_INT_NR)
    {
    }
};

class CLocResView : public COverviewView {
public:
    CLocResView()
        : COverviewView(OVERVIEW_LOC_RES)
    {
    }
};

// The location overview adds Copy and Paste: many locations made like one (LocView.cpp).
class CLocView : public COverviewView {
public:
    CLocView();

    // Copy: the first selected row's location becomes the copied one; nothing without a row.
    void OnCopy();
    // Enabled exactly when one row is selected.
    void OnUpdateCopy(CCmdUI* pCmdUI);
    // Paste: clones of the copied location, the first through the location page, once one was
    // accepted there unchanged as many as the count dialog asks for.
    void OnPaste();
    // Enabled while a location is copied that is still there and not deleted.
    void OnUpdatePaste(CCmdUI* pCmdUI);

    // A pasted clone was accepted in its sheet unchanged but for its id and name.
    BOOL m_bPasteConfirmed = FALSE;
};

class CMailboxView : public COverviewView {
public:
    CMailboxView()
        : COverviewView(OVERVIEW_MAILBOX)
    {
    }
};

class CExternalDiallerView : public COverviewView {
public:
    CExternalDiallerView()
        : COverviewView(OVERVIEW_EXTERNAL_DIALLER)
    {
    }
};

class CWebBoxView : public COverviewView {
public:
    CWebBoxView()
        : COverviewView(OVERVIEW_WEB_BOX)
    {
    }
};

class CWebBoxVarDidView : public COverviewView {
public:
    CWebBoxVarDidView()
        : COverviewView(OVERVIEW_WEB_BOX_VAR_DID)
    {
    }
};
