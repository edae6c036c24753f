// Helpers of the user-interface tests.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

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

// Shows the top-level widget and makes it the active window, so that focus and keys reach it.
inline void ShowActive(QWidget* widget)
{
    QWidget* top = widget->window();
    top->show();
    QApplication::setActiveWindow(top);
    EXPECT_TRUE(QTest::qWaitForWindowActive(top));
}

inline CString Str(const QString& s)
{
    return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

} // namespace testui
