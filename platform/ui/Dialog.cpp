/*
 * Turns a CDialogTemplate into a live dialog. CreateFromTemplate makes the dialog widget through
 * CreateWidget, which also measures the font so that MapDialogRect can turn template units into
 * pixels. It then creates one owned control per template item and arranges labels and tab order.
 * DoModal and CreateModeless both run this and then OnInitDialog; DoModal adds the toolkit's modal
 * loop, which EndDialog stops after recording its result in m_nModalResult. OK and Cancel arrive
 * as commands mapped in the constructors, and UpdateData turns a failed exchange into FALSE so
 * that OnOK can keep the dialog open.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DataExchangeFailure.h"
#include "platform/ui/DialogNavigation.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Edit.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace {

// One hook serves all dialogs and is replaced by each SetModalHook call.
std::function<void(CDialog&)> g_modalHook;

// The dialog's widget: Escape and the close box become IDCANCEL, as on the original platform.
class CDialogWidget : public QDialog {
public:
    CDialogWidget(CWnd* owner, QWidget* parent)
        : QDialog(parent)
        , m_pOwner(owner)
    {
    }

    // The toolkit's own reject is not called: the command goes through the dialog's handlers, so
    // an overridden OnCancel decides whether and how the dialog ends.
    void reject() override { CWndImpl::ForwardCommand(m_pOwner, IDCANCEL); }

private:
    CWnd* m_pOwner;
};

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_pOwnerWnd(pParentWnd)
{
    // A failed load leaves m_bHaveTemplate false, so DoModal answers -1; the id is stored anyway
    // and GetTemplateID still reports it.
    m_bHaveTemplate = m_template.Load(nIDTemplate);
    m_template.m_nID = nIDTemplate;
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::CDialog(const CDialogTemplate& dlgTemplate, CWnd* pParentWnd)
    : m_pOwnerWnd(pParentWnd)
    , m_template(dlgTemplate)
    , m_bHaveTemplate(true)
{
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::~CDialog()
{
    // The controls go before the dialog's own window.
    if (GetSafeHwnd())
        DestroyWindowNow();
    m_controls.clear();
}

void CDialog::SetModalHook(std::function<void(CDialog&)> hook)
{
    g_modalHook = std::move(hook);
}

void CDialog::SetDialogTemplate(const CDialogTemplate& dlgTemplate)
{
    UINT nID = m_template.m_nID;
    m_template = dlgTemplate;
    // A run-time template with id 0 keeps the id the dialog already had.
    if (!m_template.m_nID)
        m_template.m_nID = nID;
    m_bHaveTemplate = true;
}

QWidget* CDialog::CreateWidget(QWidget* parentWidget)
{
    QWidget* dialog = nullptr;
    if (m_dwStyle & WS_CHILD) {
        // A child dialog (a property page) is a plain window inside its parent.
        dialog = CWnd::CreateWidget(parentWidget);
    } else {
        CWnd* owner = m_pOwnerWnd ? m_pOwnerWnd : AfxGetMainWnd();
        dialog = new CDialogWidget(this, owner ? owner->GetSafeWidget() : nullptr);
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        if (m_dwStyle & WS_CAPTION)
            flags |= Qt::WindowTitleHint;
        if (m_dwStyle & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        dialog->setWindowFlags(flags);
    }
    dialog->setFont(QFont(ToQString(m_template.m_strFaceName), m_template.m_nPointSize));
    QFontMetrics metrics(dialog->font());
    // The base width comes from the 52 letters through AverageCharWidth and the base height from
    // the line height, both measured in the font set just above, so the font must be set before
    // measuring.
    m_nBaseX = AverageCharWidth(
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
    m_nBaseY = metrics.height();
    return dialog;
}

void CDialog::MapDialogRect(RECT* pRect) const
{
    *pRect = DialogUnitsToPixels(*pRect, m_nBaseX, m_nBaseY);
}

bool CDialog::CreateFromTemplate(CWnd* pParentWnd)
{
    m_controls.clear();
    // WS_VISIBLE is left out: the modal loop (or the sheet) shows the dialog once it is set up.
    DWORD style = m_template.m_dwStyle & ~WS_VISIBLE;
    // Without a parent the dialog cannot be a child window, so a modal dialog is always top-level.
    // Only a child gets a placement rectangle and the template id as its control id.
    if (!pParentWnd)
        style &= ~WS_CHILD;
    RECT origin { 0, 0, 0, 0 };
    if (!CreateWindowOfKind(m_template.m_strCaption, style, (style & WS_CHILD) ? &origin : nullptr,
            (style & WS_CHILD) ? pParentWnd : nullptr, (style & WS_CHILD) ? m_template.m_nID : 0))
        return false;
    RECT size { 0, 0, m_template.m_size.cx, m_template.m_size.cy };
    MapDialogRect(&size);
    // Only a template with WS_THICKFRAME can be resized by the user.
    if (m_template.m_dwStyle & WS_THICKFRAME)
        GetSafeWidget()->resize(size.Width(), size.Height());
    else
        GetSafeWidget()->setFixedSize(size.Width(), size.Height());
    for (const CDialogTemplate::Item& item : m_template.m_items) {
        RECT rc = item.rc;
        MapDialogRect(&rc);
        UINT id = static_cast<UINT>(item.nID);
        std::unique_ptr<CWnd> control;
        BOOL made = FALSE;
        // A kind without a case here leaves made FALSE and fails the whole creation.
        switch (item.kind) {
        case CDialogTemplate::Kind::Button:
        case CDialogTemplate::Kind::GroupBox: {
            auto button = std::make_unique<CButton>();
            made = button->Create(item.strText, item.dwStyle, rc, this, id);
            control = std::move(button);
            break;
        }
        case CDialogTemplate::Kind::Static:
        case CDialogTemplate::Kind::Icon: {
            auto text = std::make_unique<CStatic>();
            made = text->Create(item.strText, item.dwStyle, rc, this, id);
            control = std::move(text);
            break;
        }
        case CDialogTemplate::Kind::Edit: {
            auto edit = std::make_unique<CEdit>();
            made = edit->Create(item.dwStyle, rc, this, id);
            if (made && !item.strText.IsEmpty())
                edit->SetWindowText(item.strText);
            control = std::move(edit);
            break;
        }
        case CDialogTemplate::Kind::ComboBox: {
            auto box = std::make_unique<CComboBox>();
            // The template's height includes the drop-down list; the box is one row high.
            made = box->Create(item.dwStyle, rc, this, id);
            if (made) {
                int row = box->GetSafeWidget()->sizeHint().height();
                // For example, a template height of 120 pixels with a 24-pixel size hint gives a
                // 24-pixel box.
                box->MoveWindow(rc.left, rc.top, rc.right - rc.left, std::min<int>(row, rc.bottom - rc.top));
            }
            control = std::move(box);
            break;
        }
        case CDialogTemplate::Kind::IPAddress: {
            auto address = std::make_unique<CIPAddressCtrl>();
            made = address->Create(item.dwStyle, rc, this, id);
            control = std::move(address);
            break;
        }
        case CDialogTemplate::Kind::ListView: {
            auto list = std::make_unique<CListCtrl>();
            made = list->Create(item.dwStyle, rc, this, id);
            control = std::move(list);
            break;
        }
        }
        // One failing control destroys the dialog and every control made so far, so no half-built
        // dialog remains.
        if (!made) {
            DestroyWindowNow();
            m_controls.clear();
            return false;
        }
        m_controls.push_back(std::move(control));
    }
    // This runs after all controls exist, because labels and tab order depend on the complete list
    // of children.
    CDialogNavigation::Arrange(*this);
    return true;
}

INT_PTR CDialog::DoModal()
{
    // A dialog whose window already exists cannot be run again.
    if (!m_bHaveTemplate || GetSafeHwnd())
        return -1;
    m_nModalResult = -1;
    m_bEnded = false;
    if (!CreateFromTemplate(nullptr))
        return -1;
    OnInitDialog();
    // OnInitDialog, and then the hook, may already have ended or destroyed the dialog. In that
    // case the loop does not start and the result set by EndDialog is returned.
    if (!m_bEnded && GetSafeHwnd()) {
        auto* dialog = static_cast<QDialog*>(GetSafeWidget());
        if (g_modalHook)
            g_modalHook(*this);
        if (!m_bEnded && GetSafeHwnd()) {
            m_bInModalLoop = true;
            // The return value of exec is not used: EndDialog stores the result before it calls
            // done.
            dialog->exec();
            m_bInModalLoop = false;
        }
    }
    // The modal loop has returned: no handler of this dialog is running any more.
    DestroyWindowNow();
    m_controls.clear();
    return m_nModalResult;
}

BOOL CDialog::CreateModeless(CWnd* pParentWnd)
{
    if (!m_bHaveTemplate || GetSafeHwnd())
        return FALSE;
    if (!(m_template.m_dwStyle & WS_CHILD))
        m_pOwnerWnd = pParentWnd;
    m_nModalResult = -1;
    m_bEnded = false;
    if (!CreateFromTemplate(pParentWnd))
        return FALSE;
    OnInitDialog();
    // OnInitDialog may have destroyed the window, which then counts as failure.
    return GetSafeHwnd() != nullptr;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    // Outside the loop, that is from OnInitDialog or in a modeless dialog, only the result and the
    // ended flag are recorded.
    if (m_bInModalLoop && GetSafeWidget())
        static_cast<QDialog*>(GetSafeWidget())->done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    // Only CDataExchangeFailure is turned into FALSE; any other exception leaves UpdateData.
    try {
        CDataExchange dx(this, bSaveAndValidate);
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) { }
