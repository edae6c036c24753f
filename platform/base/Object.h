// CObject, the root of the program's polymorphic objects (records, undo entries), and CObArray,
// an array of pointers to them. The run-time type is asked with dynamic_cast.
#pragma once

#include "platform/base/Array.h"

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Holds pointers only; whoever fills it decides who deletes the objects.
using CObArray = CArray<CObject*, CObject*>;
