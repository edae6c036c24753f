// Helpers of the user-interface tests.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace testui {

// The dialog nID of the fixture templates.
inline CDialogTemplate FixtureDialog(UINT nID)
{
    std::string text = testsupport::ReadFileBytes(std::string(TEST_FIXTURE_DIR) + "/Dialogs.txt");
    std::vector<CDialogTemplate> all;
    CString error;
    EXPECT_TRUE(CDialogTemplate::ParseAll(text, all, error)) << error;
    for (const auto& d : all)
        if (d.m_nID == nID)
            return d;
    ADD_FAILURE() << "no fixture dialog " << nID;
    return CDialogTemplate();
}

inline CString Str(const QString& s)
{
    return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

} // namespace testui
