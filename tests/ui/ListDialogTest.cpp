// A list view made from a dialog template, in list mode, as a choosing dialog uses it: rows
// chosen by click, double click ending the dialog through the parent's notification map, Enter
// left to the dialog's default button.
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageLoop.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>

namespace {

class CChooseDlg : public CDialog {
public:
    CChooseDlg()
        : CDialog(testui::FixtureDialog(310))
    {
        MapNotify(NM_DBLCLK, 1032, [this](NMHDR*, LRESULT* result) {
            ++m_nDoubleClicks;
            OnOK();
            *result = 0;
        });
    }
    CListCtrl* List() { return static_cast<CListCtrl*>(GetDlgItem(1032)); }
    int m_nChosen = -2;
    int m_nDoubleClicks = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (int i = 0; i < 4; ++i)
            List()->InsertItem(LVIF_TEXT | LVIF_PARAM, i, i == 0 ? u"<None>" : u"record", 0, 0, 0, i - 1);
        List()->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return TRUE;
    }
    void OnOK() override
    {
        int row = List()->GetNextItem(-1, LVNI_SELECTED);
        m_nChosen = row < 0 ? -2 : static_cast<int>(List()->GetItemData(row));
        CDialog::OnOK();
    }
};

QWidget* Viewport(CListCtrl* list)
{
    return static_cast<QAbstractScrollArea*>(list->GetSafeWidget())->viewport();
}

// The middle of row `row` of a list-mode list with rows of the list's own height.
QPoint RowPoint(CListCtrl* list, int row)
{
    RECT rc {};
    list->GetItemRect(row, &rc, LVIR_LABEL);
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

} // namespace

TEST(ListDialogTest, DoubleClickChoosesThroughTheParentsMap)
{
    CChooseDlg dlg;
    CDialog::SetModalHook([](CDialog& d) {
        auto& choose = static_cast<CChooseDlg&>(d);
        d.PostCall([&choose] {
            CListCtrl* list = choose.List();
            EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, LVS_LIST);
            QTest::mouseDClick(Viewport(list), Qt::LeftButton, Qt::NoModifier, RowPoint(list, 3));
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CDialog::SetModalHook(nullptr);
    EXPECT_EQ(dlg.m_nDoubleClicks, 1);
    EXPECT_EQ(dlg.m_nChosen, 2);
}

TEST(ListDialogTest, KeysMoveInTheListAndEnterPressesTheDefaultButton)
{
    CChooseDlg dlg;
    CDialog::SetModalHook([](CDialog& d) {
        auto& choose = static_cast<CChooseDlg&>(d);
        d.PostCall([&choose] {
            CListCtrl* list = choose.List();
            list->SetFocus();
            QTest::keyClick(list->GetSafeWidget(), Qt::Key_Up);
            QTest::keyClick(list->GetSafeWidget(), Qt::Key_Up);
            QTest::keyClick(list->GetSafeWidget(), Qt::Key_Return);
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CDialog::SetModalHook(nullptr);
    EXPECT_EQ(dlg.m_nChosen, -1);
}
