// CBaseDoc: the document of every record template. It reads nothing: it only keeps the name it
// was opened with ("TAV", "DID" ...), which is also its title.
#pragma once

#include "platform/ui/Document.h"

class CBaseDoc : public CDocument {
public:
    // Keeps the name; TRUE.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;

    CString m_strOpenName;
};
