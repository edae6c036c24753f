// The program's drop-down lists read over AT-SPI as a screen reader reads them, each beside the
// toolkit's own combo box with a buddy label in a form row, in the same state: the location type
// list of the New Location sheet and of a VOIP location's Properties, and a check-box list. A
// screen reader speaks the label from the "labelled by" relation and the value from the name, so
// both must be there from the moment the list is shown and after every change of its selection.
#include "app/MerivaneApp.h"
#include "app/records/LocPageRules.h"
#include "app/records/OverviewView.h"
#include "app/Resource.h"
#include "controls/CheckComboBox.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "store/LocObject.h"
#include "tests/appui/AppConfig.h"
#include "tests/appui/atspi/AtSpiReader.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// The toolkit's combo box in a form row beside its label (the label's buddy), in a window of its
// own: what the screen reader reads of the program's lists is compared with what it reads here.
class CAnchorForm {
public:
    CAnchorForm(const QString& label, const QStringList& entries, int nCurrent)
    {
        auto* form = new QFormLayout(&m_window);
        m_pBox = new QComboBox;
        m_pBox->addItems(entries);
        m_pBox->setCurrentIndex(nCurrent);
        form->addRow(label, m_pBox);
        m_window.setWindowTitle("Anchor");
        // It keeps the keyboard where the test put it.
        m_window.setAttribute(Qt::WA_ShowWithoutActivating);
        m_window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        m_window.show();
    }
    QComboBox* Box() const { return m_pBox; }

private:
    QWidget m_window;
    QComboBox* m_pBox;
};

QStringList EntriesOf(const CComboBox& box)
{
    QStringList entries;
    for (int i = 0; i < box.GetCount(); ++i) {
        const CString text = box.GetLBText(i);
        entries.push_back(QString::fromUtf16(text.GetString(), text.GetLength()));
    }
    return entries;
}

// Brings the window forward as the desktop's window manager does when the user clicks it (this X
// server runs none); false when it did not become the active window.
bool Activate(QWidget* widget)
{
    QWidget* window = widget->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Sees a key pressed by the test handed on by the toolkit's bridge: with a screen reader's bus
// the bridge takes every key from the display first, offers it to the reader (AT-SPI's device
// event listeners) and sends it on once they let it pass. (The program's own key hook sees keys
// before the bridge: a key of its accelerators is taken at once and never handed on.)
class CKeyHandedOn : public QObject {
public:
    explicit CKeyHandedOn(Qt::Key key)
        : m_key(key)
    {
        qApp->installEventFilter(this);
    }
    bool m_bHandedOn = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !event->spontaneous()
            && static_cast<QKeyEvent*>(event)->key() == m_key)
            m_bHandedOn = true;
        return false;
    }

private:
    Qt::Key m_key;
};

// A key that goes to a control, pressed as the user presses it, to the widget that has the
// keyboard; done once the control has it.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = testsupport::KeyboardTarget();
    ASSERT_NE(target, nullptr);
    CKeyHandedOn handed(key);
    QTest::keyClick(target, key, modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handed.m_bHandedOn; }, 30000)) << "the key never reached the program";
}

// Tab from where the focus is until it reaches the widget; false when a round of the dialog's
// controls never reaches it.
bool TabTo(QWidget* widget)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != widget; ++i)
        PressKey(Qt::Key_Tab);
    return QApplication::focusWidget() == widget;
}

class LocationTypeAtSpiTest : public testsupport::DatabaseTest {
protected:
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::MainSchemaTemplate(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        appui::WriteAppConfig(m_dir, ConnectString(), "IsQuorvex=0\n");
        m_pApp = std::make_unique<CMerivaneApp>();
        ASSERT_TRUE(m_pApp->InitInstance());
        ASSERT_TRUE(Activate(m_pApp->m_pMainWnd->GetSafeWidget()));
    }
    void TearDown() override
    {
        CDialog::SetModalHook(nullptr);
        if (m_pApp) {
            if (CWnd* pMain = m_pApp->m_pMainWnd) {
                pMain->SendMessage(WM_COMMAND, ID_TERMINATE_NOW);
                AfxPumpMessagesUntil([&] { return m_pApp->m_pMainWnd == nullptr; }, 5000);
            }
            m_pApp->m_pMainWnd = nullptr;
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        CConfigStore::SetSearchPaths({});
        DatabaseTest::TearDown();
    }

    // Runs steps in the record sheet that open brings up, with its page; the sheet is cancelled
    // afterwards.
    void InSheet(const std::function<void()>& open, const std::function<void(CWnd& page)>& steps)
    {
        bool bRan = false;
        CDialog::SetModalHook([&](CDialog& shown) {
            auto* pSheet = dynamic_cast<CPropertySheet*>(&shown);
            if (!pSheet)
                return;
            shown.PostCall([&, pSheet] {
                bRan = true;
                EXPECT_TRUE(Activate(pSheet->GetSafeWidget()));
                steps(*pSheet->GetActivePage());
                if (pSheet->GetSafeHwnd() && pSheet->IsWindowVisible())
                    pSheet->EndDialog(IDCANCEL);
            });
        });
        open();
        CDialog::SetModalHook(nullptr);
        EXPECT_TRUE(bRan) << "no sheet came up";
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<CMerivaneApp> m_pApp;
};

TEST_P(LocationTypeAtSpiTest, TheTypeListReadsLikeAComboBoxBesideItsLabelAlsoAfterDown)
{
    CLocObject voip;
    voip.m_strName = u"Desk 7";
    voip.m_nLocationType = 4;
    voip.m_strNumber = u"1234";
    ASSERT_TRUE(m_pApp->ApplyLocObject(voip));
    const LONG nVoipID = voip.m_nID;

    struct Case {
        const char* name;
        std::function<void()> open;
        const char* shown;
        const char* afterDown;
    };
    const Case cases[] = {
        { "File > New > Location", [&] { m_pApp->m_pMainWnd->SendMessage(WM_COMMAND, ID_NEW_LOC); }, "Regular phone",
            "Phone with headset" },
        { "Properties of a VOIP location",
            [&] {
                // The main window comes forward again once the first sheet has gone.
                ASSERT_TRUE(Activate(m_pApp->m_pMainWnd->GetSafeWidget()));
                // View > Locations, unless the start reopened it.
                if (!m_pApp->m_pLocView)
                    m_pApp->m_pMainWnd->SendMessage(WM_COMMAND, ID_VIEW_LOC);
                // The overview lists its rows once it is shown; the location's row is then chosen.
                ASSERT_TRUE(AfxPumpMessagesUntil(
                    [&] {
                        auto* pView = dynamic_cast<COverviewView*>(m_pApp->m_pLocView);
                        return pView && pView->GetItemCount() > 0;
                    },
                    30000));
                // The row chosen in the overview, then the toolbar's Properties.
                dynamic_cast<COverviewView*>(m_pApp->m_pLocView)->SetFocus();
                m_pApp->m_pLocView->RefreshItem(nVoipID);
                m_pApp->m_pMainWnd->SendMessage(WM_COMMAND, ID_PROPERTIES);
            },
            "VOIP", "External Location with Tapi Link" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InSheet(c.open, [&](CWnd& page) {
            auto* pType = dynamic_cast<CComboBox*>(page.GetDlgItem(IDC_LOC_TYPE));
            ASSERT_NE(pType, nullptr);
            QWidget* type = pType->GetSafeWidget();
            ASSERT_TRUE(TabTo(type));
            CAnchorForm anchor("Location Type", EntriesOf(*pType), pType->GetCurSel());

            AtSpiReading ours = AtSpi().Read(type);
            AtSpiReading theirs = AtSpi().Read(anchor.Box());
            EXPECT_EQ(ours.Spoken(), theirs.Spoken());
            EXPECT_EQ(ours.name, QString(c.shown));
            EXPECT_EQ(ours.labelledBy, QStringList { "Location Type" });
            EXPECT_TRUE(ours.bFocused);
            EXPECT_EQ(ours.entries, theirs.entries);
            // The current entry is marked in the list before it was ever opened.
            EXPECT_EQ(ours.selectedEntries, QStringList { c.shown });

            AtSpi().ForgetEvents();
            PressKey(Qt::Key_Down);
            anchor.Box()->setCurrentIndex(pType->GetCurSel());
            EXPECT_TRUE(AtSpi().WaitForNameEvent(type, c.afterDown));
            ours = AtSpi().Read(type);
            theirs = AtSpi().Read(anchor.Box());
            EXPECT_EQ(ours.Spoken(), theirs.Spoken());
            EXPECT_EQ(ours.value, QString(c.afterDown));
            EXPECT_EQ(ours.selectedEntries, QStringList { c.afterDown });
        });
    }
}

INSTANTIATE_DATABASE_TEST(LocationTypeAtSpiTest);

// A dialog with a check-box list after its label, as a page binds one.
class CCheckListDlg : public CDialog {
public:
    explicit CCheckListDlg(const CDialogTemplate& dlgTemplate)
        : CDialog(dlgTemplate)
    {
    }
    CCheckComboBox m_kinds;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1040, m_kinds); }
};

CDialogTemplate CheckListTemplate()
{
    std::vector<CDialogTemplate> all;
    CString error;
    EXPECT_TRUE(
        CDialogTemplate::ParseAll("dialog 900 180 60 \"Kinds\"\n"
                                  "    font 8 \"MS Sans Serif\"\n"
                                  "    style WS_POPUP WS_CAPTION WS_SYSMENU DS_MODALFRAME\n"
                                  "    static -1 \"Name\" 7 9 40 8 WS_CHILD WS_VISIBLE\n"
                                  "    edit 1001 \"\" 50 7 120 14 WS_CHILD WS_VISIBLE WS_BORDER WS_TABSTOP\n"
                                  "    static -1 \"&Kinds\" 7 29 40 8 WS_CHILD WS_VISIBLE\n"
                                  "    combobox 1040 \"\" 50 27 120 60 WS_CHILD WS_VISIBLE WS_TABSTOP WS_VSCROLL "
                                  "CBS_DROPDOWNLIST CBS_OWNERDRAWFIXED CBS_HASSTRINGS\n"
                                  "end\n",
            all, error))
        << error.ToUtf8();
    return all.empty() ? CDialogTemplate() : all.front();
}

TEST(CheckListAtSpiTest, ACheckBoxListReadsLikeAComboBoxShowingItsTicksAfterKeysAndClicks)
{
    CCheckListDlg dlg(CheckListTemplate());
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Activate(dlg.GetSafeWidget()));
    CCheckComboBox& kinds = dlg.m_kinds;
    for (const char16_t* entry : { u"Agents", u"Supervisors", u"Trunks" })
        kinds.AddString(entry);
    kinds.SetCheck(1, true, false);
    auto* box = static_cast<QComboBox*>(kinds.GetSafeWidget());
    ASSERT_TRUE(TabTo(box));

    // One tick: the field shows an entry's text, which the toolkit's box can show as well.
    {
        CAnchorForm anchor("Kinds", EntriesOf(kinds), 1);
        const AtSpiReading ours = AtSpi().Read(box);
        const AtSpiReading theirs = AtSpi().Read(anchor.Box());
        EXPECT_EQ(ours.Spoken(), theirs.Spoken());
        EXPECT_EQ(ours.name, QString("Supervisors"));
        EXPECT_EQ(ours.labelledBy, QStringList { "Kinds" });
        EXPECT_TRUE(ours.bFocused);
        EXPECT_EQ(ours.entries, theirs.entries);
        EXPECT_EQ(ours.checkedEntries, QStringList { "Supervisors" });
    }

    // Down in the open list and Space tick the next entry; a click ticks the one under it. Each
    // time the reader hears the joined text, as the toolkit's box showing it would be read.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* shown;
    };
    const Step steps[] = {
        { "Down and Space",
            [] {
                PressKey(Qt::Key_Down);
                PressKey(Qt::Key_Space);
            },
            "Supervisors; Trunks" },
        { "a click on the first entry",
            [box] {
                QAbstractItemView* view = box->view();
                QTest::mouseClick(
                    view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
            },
            "Agents; Supervisors; Trunks" },
    };
    PressKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    // The list's cursor on the ticked entry, where the pointer rests.
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        AtSpi().ForgetEvents();
        step.act();
        EXPECT_TRUE(AtSpi().WaitForNameEvent(box, step.shown));
        CAnchorForm anchor("Kinds", { step.shown }, 0);
        const AtSpiReading ours = AtSpi().Read(box);
        const AtSpiReading theirs = AtSpi().Read(anchor.Box());
        EXPECT_EQ(ours.Spoken(), theirs.Spoken());
        EXPECT_EQ(ours.value, QString(step.shown));
    }
    kinds.ShowDropDown(FALSE);
    dlg.DestroyWindow();
}

} // namespace
