// Every dialog template of the program, made into its dialog: each control that Tab reaches has an
// accessible name a sighted user reads as its label (a button its caption). A combo box reads as
// the toolkit's own beside its label: the label through its "labelled by" relation, what it shows
// as its name and value, so that a screen reader has both.
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "res/Templates.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

TEST(TemplateNamesTest, EveryControlTabReachesIsNamedByItsLabelAndEveryListReadsItsLabelAndValue)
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
            const std::string where = std::to_string(dlgTemplate.m_nID) + "/" + std::to_string(item.nID);
            auto* pCombo = dynamic_cast<CComboBox*>(pControl);
            // A drop-down list shows an entry (its page fills it: here it gets one), an editable box
            // what was typed into it.
            CString strShown;
            if (pCombo && (pCombo->GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
                strShown = u"First entry";
                pCombo->AddString(strShown);
                pCombo->SetCurSel(pCombo->FindStringExact(-1, strShown));
            } else if (pCombo) {
                strShown = u"PC-7";
                pCombo->SetWindowText(strShown);
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pControl->GetSafeWidget());
            ASSERT_NE(iface, nullptr);
            const QString name = iface->text(QAccessible::Name).trimmed();
            if (name.isEmpty())
                unnamed.push_back(where);
            if (pCombo) {
                const auto labels = iface->relations(QAccessible::Label);
                if (labels.isEmpty() || labels.front().first->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed.push_back(where + " (no label)");
                const QString shown = QString::fromUtf16(strShown.GetString(), strShown.GetLength());
                if (name != shown || iface->text(QAccessible::Value) != shown)
                    unnamed.push_back(
                        where + " (its value \"" + shown.toStdString() + "\" unread: \"" + name.toStdString() + "\")");
            }
            ++nChecked;
        }
        dlg.DestroyWindow();
    }
    EXPECT_GT(nChecked, 50);
    EXPECT_EQ(unnamed, std::vector<std::string> {});
}
