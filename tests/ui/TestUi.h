// Helpers of the user-interface tests.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinGdi.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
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

// For its lifetime the application's palette shows windows and their text in other colours, as
// after the desktop switched to a dark scheme; the windows have heard of the change (and of its
// end) once the constructor (the destructor) returns.
class PaletteScope {
public:
    PaletteScope(COLORREF window, COLORREF text)
        : m_saved(QApplication::palette())
    {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Base, QColor(GetRValue(window), GetGValue(window), GetBValue(window)));
        palette.setColor(QPalette::Text, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
        QApplication::setPalette(palette);
        AfxPumpMessages();
    }
    ~PaletteScope()
    {
        QApplication::setPalette(m_saved);
        AfxPumpMessages();
    }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    QPalette m_saved;
};

} // namespace testui
