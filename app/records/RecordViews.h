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

class CLocView : public COverviewView {
public:
    CLocView()
        : COverviewView(OVERVIEW_LOC)
    {
    }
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
