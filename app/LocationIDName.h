// CLocationIDName: the name a new location takes once its id is known. Every "[ID]" of the name
// it was given becomes the id ("Desk ID [ID]" stored as 107: "Desk ID 107"); when another active
// location has that name already, it is counted on: "Desk ID 107 (2)", "(3)" and so on.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <functional>

class CLocationIDName {
public:
    // Whether a new location's name waits for its id.
    static bool HasPlaceholder(const CString& name) { return name.Find(u"[ID]") >= 0; }

    // name with nID in place of each "[ID]", counted on while isUsed(the result) holds.
    static CString Make(const CString& name, LONG nID, const std::function<bool(const CString&)>& isUsed);

    // Whether an active location (cached, not deleted) is named name: exact comparison, as the
    // location page compares names.
    static bool IsActiveName(const CString& name);
};
