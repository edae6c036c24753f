// The fixture of the record page tests: the application fixture (a real database on each engine,
// the caches, an application whose notifications are recorded) with the New and Properties
// sheets run for real on the offscreen platform and driven inside their modal loop with keys and
// clicks, as a user would.
#pragma once

#include "app/records/RecordKeyRule.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "tests/app/OverviewFixture.h"

#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace pagetest {

// The cached record of T whose key is key (deleted ones included), or null.
template <class T> T* FindByKey(const CString& key)
{
    typename T::Loop loop(true);
    while (loop.m_pos)
        if (T* p = loop.Next(); p->*GetKeyRule<T>().pKey == key)
            return p;
    return nullptr;
}

using Step = std::function<void(CPropertySheet&, CPropertyPage&)>;

class PageTest : public apptest::OverviewTest {
protected:
    void TearDown() override;

    // Runs the steps one after another inside the modal loop of the next sheet that opens; a sheet
    // still open after the last step is cancelled, so that a failing step cannot hang the test.
    // Counts the sheets that opened in m_nSheets and keeps the last one's title.
    void WhenSheet(std::vector<Step> steps);
    // What the user does in the selection dialog that a page opens, and in the data-source
    // chooser (run inside its modal loop; a dialog left open is cancelled). Counts the dialogs in
    // m_nSelects and m_nChoosers.
    void WhenSelect(std::function<void(CDialog&)> steps);
    void WhenChooser(std::function<void(CDialog&)> steps);
    // The open sheets of a record: New of the type, and Properties of record nID.
    void RunNew(OverviewKind kind);
    void RunProperties(OverviewKind kind, LONG nID);

    int m_nSheets = 0;
    int m_nSelects = 0;
    int m_nChoosers = 0;
    CString m_strTitle;
    // Whether the sheet was still open when the steps had run (and was cancelled then).
    bool m_bLeftOpen = false;

private:
    void InstallHook();
    std::vector<Step> m_sheetSteps;
    std::function<void(CDialog&)> m_selectSteps;
    std::function<void(CDialog&)> m_chooserSteps;
};

// Whether the sheet is still shown (a sheet that ended keeps its window until its run returns).
bool IsOpen(CWnd& sheet);
QLineEdit* EditOf(CWnd& page, int nID);
QAbstractButton* ButtonOf(CWnd& wnd, int nID);
// The text the edit shows.
CString TextOf(CWnd& page, int nID);
// Replaces the edit's text as a user does: focus, select all, type (or Delete for nothing).
void Retype(CWnd& page, int nID, const QString& text);
void Click(CWnd& wnd, int nID);
// The control that has the keyboard focus now, as a window of the page (null: none of them).
int FocusedControl(CWnd& page);
// Clicks the row of the dialog's list nListID (the selection dialog's by default) whose first
// column shows text, then OK.
void ChooseRow(CDialog& dlg, const CString& text, int nListID = 1032);
// The texts of the message boxes shown so far.
std::vector<CString> Texts(const testsupport::RecordingMessageSink& sink);

} // namespace pagetest
