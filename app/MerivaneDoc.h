// CMerivaneDoc and CMerivaneView: the program's own document type (template 129), registered
// first and never opened.
#pragma once

#include "platform/ui/Document.h"
#include "platform/ui/View.h"

class CMerivaneDoc : public CDocument { };

class CMerivaneView : public CView { };
