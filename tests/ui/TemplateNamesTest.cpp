// Every dialog template of the program, made into its dialog: each control that Tab reaches has an
// accessible name a sighted user reads as its label (a button its caption), and a combo box is
// never named by what it shows.
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "res/Templates.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

TEST(TemplateNamesTest, EveryControlTabReachesIsNamedByItsLabel)
{
    std::vector<CDialogTemplate> templates;
    CString error;
    ASSERT_TRUE(CDialogTemplate::ParseAll(GetDialogTemplatesText(), templates, error)) << error.ToUtf8();
    ASSERT_FALSE(templates.empty());
    std::vector<std::string> unnamed;
    int nChecked = 0;
    for (CDialogTemplate dlgTemplate : templates) {
        // A page is shown on its own here: the names come from its controls alone.
        if (dlgTemplate.m_dwStyle & WS_CHILD)
            dlgTemplate.m_dwStyle = (dlgTemplate.m_dwStyle & ~WS_CHILD) | WS_POPUP;
        CDialog dlg(dlgTemplate);
        ASSERT_TRUE(dlg.CreateModeless(nullptr)) << dlgTemplate.m_nID;
        for (const CDialogTemplate::Item& item : dlgTemplate.m_items) {
            if (!(item.dwStyle & WS_TABSTOP))
                continue;
            CWnd* pControl = dlg.GetDlgItem(item.nID);
            ASSERT_NE(pControl, nullptr) << dlgTemplate.m_nID << " " << item.nID;
            auto* pCombo = dynamic_cast<CComboBox*>(pControl);
            if (pCombo && pCombo->GetCount() > 0)
                pCombo->SetCurSel(0);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pControl->GetSafeWidget());
            ASSERT_NE(iface, nullptr);
            const QString name = iface->text(QAccessible::Name).trimmed();
            const bool bNamedByValue = pCombo && name == iface->text(QAccessible::Value);
            if (name.isEmpty() || bNamedByValue)
                unnamed.push_back(std::to_string(dlgTemplate.m_nID) + "/" + std::to_string(item.nID)
                    + (name.isEmpty() ? "" : " (by its value \"" + name.toStdString() + "\")"));
            ++nChecked;
        }
        dlg.DestroyWindow();
    }
    EXPECT_GT(nChecked, 50);
    EXPECT_EQ(unnamed, std::vector<std::string> {});
}
