// The application's menu commands: the New popup and the New commands, the overview toggles,
// Properties and Delete forwarding, and the document templates they open.
#include "app/AboutDlg.h"
#include "app/BaseDoc.h"
#include "app/ChildFrame.h"
#include "app/MerivaneApp.h"
#include "app/MerivaneDoc.h"
#include "app/records/RecordPages.h"
#include "app/records/RecordViews.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSettings.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

namespace {

// The sheet titles of the New commands.
constexpr UINT IDS_NEW_TAV = 108;
constexpr UINT IDS_NEW_DID = 162;
constexpr UINT IDS_NEW_EXT_LENGTH = 181;
constexpr UINT IDS_NEW_INT_NR = 193;
constexpr UINT IDS_NEW_LOC_RES = 204;
constexpr UINT IDS_NEW_LOC = 216;
constexpr UINT IDS_NEW_MAILBOX = 225;
constexpr UINT IDS_NEW_EXTERNAL_DIALLER = 62442;
constexpr UINT IDS_NEW_WEB_BOX = 62567;
constexpr UINT IDS_NEW_WEB_BOX_VAR_DID = 62573;

// The record templates: their resource id, the application's field and slot, the name each
// document is opened with and the overview it shows.
struct RecordTemplate {
    // The resource id the type's document template is created with.
    UINT nIDResource;
    // The application field that receives the created template, so that the toggles can find it
    // later.
    CMultiDocTemplate* CMerivaneApp::*pTemplate;
    // The application slot of the type's open overview; TemplateOf also searches the table by this
    // key.
    IRecordOverview* CMerivaneApp::*pView;
    // Passed to OpenDocumentFile when a toggle opens the overview.
    const char16_t* pszDocName;
    // Creates the type's view for each new document.
    CView* (*newView)();
};

// One factory per view class, so that the table can hold plain function pointers.
template <class T> CView* NewView()
{
    return new T;
}

// AddDocTemplates registers the templates in this order, after the program's own type.
const RecordTemplate kRecordTemplates[] = {
    { IDR_TAV, &CMerivaneApp::m_pTavTemplate, &CMerivaneApp::m_pTavView, u"TAV", &NewView<CTavView> },
    { IDR_DID, &CMerivaneApp::m_pDIDTemplate, &CMerivaneApp::m_pDIDView, u"DID", &NewView<CDIDView> },
    { IDR_EXT_LENGTH, &CMerivaneApp::m_pExtLengthTemplate, &CMerivaneApp::m_pExtLengthView, u"EXTLENGTH",
        &NewView<CExtLengthView> },
    { IDR_INT_NR, &CMerivaneApp::m_pIntNrTemplate, &CMerivaneApp::m_pIntNrView, u"INTNR", &NewView<CIntNrView> },
    { IDR_LOC_RES, &CMerivaneApp::m_pLocResTemplate, &CMerivaneApp::m_pLocResView, u"LOCRES",
        &NewView<CLocResView> },
    { IDR_LOC, &CMerivaneApp::m_pLocTemplate, &CMerivaneApp::m_pLocView, u"LOC", &NewView<CLocView> },
    { IDR_MAILBOX, &CMerivaneApp::m_pMailboxTemplate, &CMerivaneApp::m_pMailboxView, u"MAILBOX",
        &NewView<CMailboxView> },
    { IDR_EXTERNAL_DIALLER, &CMerivaneApp::m_pExternalDiallerTemplate, &CMerivaneApp::m_pExternalDiallerView,
        u"EXTERNALDIALLER", &NewView<CExternalDiallerView> },
    { IDR_WEB_BOX, &CMerivaneApp::m_pWebBoxTemplate, &CMerivaneApp::m_pWebBoxView, u"WEBBOX",
        &NewView<CWebBoxView> },
    { IDR_WEB_BOX_VAR_DID, &CMerivaneApp::m_pWebBoxVarDidTemplate, &CMerivaneApp::m_pWebBoxVarDidView,
        u"WEBBOXVARDID", &NewView<CWebBoxVarDidView> },
};

// A linear search of the ten entries by overview slot. A slot missing from the table yields the
// Tav entry; all ten toggles pass slots that are listed.
const RecordTemplate& TemplateOf(IRecordOverview* CMerivaneApp::*pView)
{
    for (const RecordTemplate& t : kRecordTemplates)
        if (t.pView == pView)
            return t;
    return kRecordTemplates[0];
}

// The View menu's tick of an overview toggle: set while the type's overview is open.
void TickWhenOpen(CCmdUI* pCmdUI, IRecordOverview* pView)
{
    pCmdUI->SetCheck(pView != nullptr ? 1 : 0);
}

} // namespace

// Maps every application menu command except Undo and Redo, which the constructor maps itself. The
// command UI lambdas read the view slots at each update, not at mapping time.
void CMerivaneApp::MapCommands()
{
    MapCommand(ID_FILE_NEW, &CMerivaneApp::OnNewPopup);
    MapCommand(ID_NEW_TAV, &CMerivaneApp::OnNewTav);
    MapCommand(ID_NEW_DID, &CMerivaneApp::OnNewDID);
    MapCommand(ID_NEW_EXT_LENGTH, &CMerivaneApp::OnNewExtLength);
    MapCommand(ID_NEW_INT_NR, &CMerivaneApp::OnNewIntNr);
    MapCommand(ID_NEW_LOC_RES, &CMerivaneApp::OnNewLocRes);
    MapCommand(ID_NEW_LOC, &CMerivaneApp::OnNewLoc);
    MapCommand(ID_NEW_MAILBOX, &CMerivaneApp::OnNewMailbox);
    MapCommand(ID_NEW_EXTERNAL_DIALLER, &CMerivaneApp::OnNewExternalDialler);
    MapCommand(ID_NEW_WEB_BOX, &CMerivaneApp::OnNewWebBox);
    MapCommand(ID_NEW_WEB_BOX_VAR_DID, &CMerivaneApp::OnNewWebBoxVarDid);
    // These nine New commands are always enabled; the external dialler command has its own rule
    // below.
    for (UINT nID : { ID_NEW_TAV, ID_NEW_DID, ID_NEW_EXT_LENGTH, ID_NEW_INT_NR, ID_NEW_LOC_RES, ID_NEW_LOC,
             ID_NEW_MAILBOX, ID_NEW_WEB_BOX, ID_NEW_WEB_BOX_VAR_DID })
        MapCommandUI(nID, [](CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); });
    MapCommandUI(ID_NEW_EXTERNAL_DIALLER, &CMerivaneApp::OnUpdateNewExternalDialler);

    // Each View toggle pairs its command with the slot whose overview it opens or closes; that
    // slot also drives the menu tick.
    const struct {
        UINT nID;
        void (CMerivaneApp::*toggle)();
        IRecordOverview* CMerivaneApp::*pView;
    } toggles[] = {
        { ID_VIEW_TAV, &CMerivaneApp::ToggleTavView, &CMerivaneApp::m_pTavView },
        { ID_VIEW_DID, &CMerivaneApp::ToggleDIDView, &CMerivaneApp::m_pDIDView },
        { ID_VIEW_EXT_LENGTH, &CMerivaneApp::ToggleExtLengthView, &CMerivaneApp::m_pExtLengthView },
        { ID_VIEW_INT_NR, &CMerivaneApp::ToggleIntNrView, &CMerivaneApp::m_pIntNrView },
        { ID_VIEW_LOC_RES, &CMerivaneApp::ToggleLocResView, &CMerivaneApp::m_pLocResView },
        { ID_VIEW_LOC, &CMerivaneApp::ToggleLocView, &CMerivaneApp::m_pLocView },
        { ID_VIEW_MAILBOX, &CMerivaneApp::ToggleMailboxView, &CMerivaneApp::m_pMailboxView },
        { ID_VIEW_EXTERNAL_DIALLER, &CMerivaneApp::ToggleExternalDiallerView, &CMerivaneApp::m_pExternalDiallerView },
        { ID_VIEW_WEB_BOX, &CMerivaneApp::ToggleWebBoxView, &CMerivaneApp::m_pWebBoxView },
        { ID_VIEW_WEB_BOX_VAR_DID, &CMerivaneApp::ToggleWebBoxVarDidView, &CMerivaneApp::m_pWebBoxVarDidView },
    };
    for (const auto& t : toggles) {
        MapCommand(t.nID, t.toggle);
        // The member pointer is copied so that the lambda captures a value rather than an element
        // of this local array, which is gone once MapCommands returns.
        auto pView = t.pView;
        MapCommandUI(t.nID, [this, pView](CCmdUI* pCmdUI) { TickWhenOpen(pCmdUI, this->*pView); });
    }

    MapCommand(ID_PROPERTIES, &CMerivaneApp::OnProperties);
    MapCommand(ID_DELETE, &CMerivaneApp::OnDelete);
    MapCommandUI(ID_PROPERTIES, &CMerivaneApp::OnUpdateProperties);
    MapCommandUI(ID_DELETE, &CMerivaneApp::OnUpdateDelete);
    MapCommand(ID_APP_ABOUT, &CMerivaneApp::ShowAboutBox);
    MapCommand(ID_SETTINGS, &CMerivaneApp::OnSettings);
}

void CMerivaneApp::AddDocTemplates()
{
    // The program's own type first: registered, never opened, kept in no field.
    AddDocTemplate(new CMultiDocTemplate(
        IDR_MERIVANETYPE, &NewObject<CMerivaneDoc>, &NewObject<CChildFrame>, &NewObject<CMerivaneView>));
    // Every record template shares the document and child frame classes; entries differ only in
    // resource id and view class.
    for (const RecordTemplate& t : kRecordTemplates) {
        auto* pTemplate
            = new CMultiDocTemplate(t.nIDResource, &NewObject<CBaseDoc>, &NewObject<CChildFrame>, t.newView);
        AddDocTemplate(pTemplate);
        // The template list owns the template; the field only points at it.
        this->*t.pTemplate = pTemplate;
    }
}

// True once the template has at least one document; a null template counts as having none.
bool CMerivaneApp::HasOpenDocument(CDocTemplate* pTemplate) const
{
    return pTemplate && pTemplate->GetFirstDocPosition() != nullptr;
}

void CMerivaneApp::OnNewPopup()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_NEW_POPUP))
        return;
    // The popup is the first submenu of the loaded resource. It appears at the mouse, owned by the
    // main window, so that the chosen New command goes back through the command map.
    if (CMenu* pPopup = menu.GetSubMenu(0)) {
        POINT pt;
        GetCursorPos(&pt);
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, m_pMainWnd);
    }
    // The loaded menu is destroyed whether or not the popup was shown.
    menu.DestroyMenu();
}

void CMerivaneApp::OpenNewRecordSheet(UINT, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&))
{
    // The record pages are not built yet: a type without its page opens nothing.
    if (!newPage)
        return;
    (void)record;
}

void CMerivaneApp::OpenRecordSheet(UINT, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&), CWnd*)
{
    // As for the New sheets: a type without its page opens nothing.
    if (!newPage)
        return;
    (void)record;
}

// The record is default-constructed on the stack and lives only for the sheet. The kind selects
// the page factory, which may be null.
template <class T> void CMerivaneApp::OpenNewRecord(UINT nTitleID, OverviewKind kind)
{
    T record;
    OpenNewRecordSheet(nTitleID, record, GetRecordPageFactory(kind));
}

void CMerivaneApp::OnNewTav()
{
    OpenNewRecord<CTavObject>(IDS_NEW_TAV, OVERVIEW_TAV);
}

void CMerivaneApp::OnNewDID()
{
    OpenNewRecord<CDIDObject>(IDS_NEW_DID, OVERVIEW_DID);
}

void CMerivaneApp::OnNewExtLength()
{
    OpenNewRecord<CExtLengthObject>(IDS_NEW_EXT_LENGTH, OVERVIEW_EXT_LENGTH);
}

void CMerivaneApp::OnNewIntNr()
{
    OpenNewRecord<CIntNrObject>(IDS_NEW_INT_NR, OVERVIEW_INT_NR);
}

void CMerivaneApp::OnNewLocRes()
{
    OpenNewRecord<CLocResObject>(IDS_NEW_LOC_RES, OVERVIEW_LOC_RES);
}

void CMerivaneApp::OnNewLoc()
{
    CLocObject record;
    // The default restriction is taken even when it is flagged deleted; the default Tav only
    // when it is in use.
    const LONG nRestrictionID = GetDefaultRestrictionID();
    // If the default restriction id is 7 and the cache holds 7, the location gets 7; if the cache
    // has no 7, it gets -1.
    record.m_nRestrictionID = CLocResObject::m_Map.Exists(nRestrictionID) ? nRestrictionID : -1;
    const LONG nTavID = GetDefaultTavID();
    // For example, with Tav 3 in use, statistics are stored to 3 and the Tav id list is the text
    // "3"; otherwise both keep their defaults.
    if (CTavObject::m_Map.IsActive(nTavID)) {
        record.m_nTavIDToStoreStats = nTavID;
        record.m_strTavIDs.Format(u"%ld", nTavID);
    }
    OpenNewRecordSheet(IDS_NEW_LOC, record, GetRecordPageFactory(OVERVIEW_LOC));
}

void CMerivaneApp::OnNewMailbox()
{
    OpenNewRecord<CMailboxObject>(IDS_NEW_MAILBOX, OVERVIEW_MAILBOX);
}

void CMerivaneApp::OnNewExternalDialler()
{
    // Checked here as well as in the command UI, so that the command does nothing while the
    // setting is off, however it arrives.
    if (!IsExternalDialler())
        return;
    OpenNewRecord<CExternalDiallerObject>(IDS_NEW_EXTERNAL_DIALLER, OVERVIEW_EXTERNAL_DIALLER);
}

void CMerivaneApp::OnNewWebBox()
{
    OpenNewRecord<CWebBoxObject>(IDS_NEW_WEB_BOX, OVERVIEW_WEB_BOX);
}

void CMerivaneApp::OnNewWebBoxVarDid()
{
    OpenNewRecord<CWebBoxVarDidObject>(IDS_NEW_WEB_BOX_VAR_DID, OVERVIEW_WEB_BOX_VAR_DID);
}

void CMerivaneApp::OnUpdateNewExternalDialler(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsExternalDialler());
}

// An open overview is closed by sending WM_CLOSE to its parent frame, and nothing is opened in the
// same call. Otherwise the type's template opens a new document.
void CMerivaneApp::ToggleView(IRecordOverview* CMerivaneApp::*pView, bool bMayOpen)
{
    if (IRecordOverview* pOpen = this->*pView) {
        // The overview is held through its interface; the cast recovers its window, and an
        // overview that is not a window has no frame.
        auto* pWnd = dynamic_cast<CWnd*>(pOpen);
        CWnd* pFrame = pWnd ? pWnd->GetParentFrame() : nullptr;
        if (pFrame && pFrame->GetSafeHwnd()) {
            // Sent, not posted, so the frame handles the close before the toggle returns.
            pFrame->SendMessage(WM_CLOSE);
            return;
        }
        // A view whose window has gone is closed already.
        this->*pView = nullptr;
    }
    // When opening, the table entry for this slot supplies the template field and the document
    // name.
    const RecordTemplate& type = TemplateOf(pView);
    // Nothing opens when bMayOpen is false or the template field is still null, as before
    // AddDocTemplates has run.
    if (CMultiDocTemplate* pTemplate = this->*type.pTemplate; bMayOpen && pTemplate)
        pTemplate->OpenDocumentFile(type.pszDocName, TRUE);
}

void CMerivaneApp::ToggleTavView()
{
    ToggleView(&CMerivaneApp::m_pTavView, true);
}

void CMerivaneApp::ToggleDIDView()
{
    ToggleView(&CMerivaneApp::m_pDIDView, true);
}

void CMerivaneApp::ToggleExtLengthView()
{
    ToggleView(&CMerivaneApp::m_pExtLengthView, true);
}

void CMerivaneApp::ToggleIntNrView()
{
    ToggleView(&CMerivaneApp::m_pIntNrView, true);
}

void CMerivaneApp::ToggleLocResView()
{
    ToggleView(&CMerivaneApp::m_pLocResView, true);
}

void CMerivaneApp::ToggleLocView()
{
    ToggleView(&CMerivaneApp::m_pLocView, true);
}

void CMerivaneApp::ToggleMailboxView()
{
    ToggleView(&CMerivaneApp::m_pMailboxView, true);
}

void CMerivaneApp::ToggleExternalDiallerView()
{
    // An open one always closes; a new one opens only while external diallers are in use.
    ToggleView(&CMerivaneApp::m_pExternalDiallerView, IsExternalDialler());
}

void CMerivaneApp::ToggleWebBoxView()
{
    ToggleView(&CMerivaneApp::m_pWebBoxView, true);
}

void CMerivaneApp::ToggleWebBoxVarDidView()
{
    ToggleView(&CMerivaneApp::m_pWebBoxVarDidView, true);
}

// The chain is main frame, active MDI child, then its active view. A missing link, or a view
// without a window, drops the command.
void CMerivaneApp::ForwardToActiveView(UINT nID)
{
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* pChild = pFrame ? pFrame->MDIGetActive() : nullptr;
    CView* pView = pChild ? pChild->GetActiveView() : nullptr;
    // SendMessage runs the view's handler before this command returns.
    if (pView && pView->GetSafeHwnd())
        pView->SendMessage(WM_COMMAND, nID);
}

void CMerivaneApp::OnProperties()
{
    ForwardToActiveView(ID_PROPERTIES);
}

void CMerivaneApp::OnDelete()
{
    ForwardToActiveView(ID_DELETE);
}

// Three outcomes: with no active child, the item is left as routing set it; a view that is not a
// list disables it; a list enables it only with a selected row.
void CMerivaneApp::UpdateForSelection(CCmdUI* pCmdUI)
{
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* pChild = pFrame ? pFrame->MDIGetActive() : nullptr;
    if (!pChild)
        return;
    CView* pView = pChild->GetActiveView();
    BOOL bSelected = FALSE;
    // GetListSelection returns whether the view is a list and fills bSelected; it is called only
    // for a non-null view.
    const BOOL bList = pView && pView->GetListSelection(bSelected);
    pCmdUI->Enable(bList && bSelected);
}

void CMerivaneApp::OnUpdateProperties(CCmdUI* pCmdUI)
{
    UpdateForSelection(pCmdUI);
}

void CMerivaneApp::OnUpdateDelete(CCmdUI* pCmdUI)
{
    UpdateForSelection(pCmdUI);
}

// The about box runs modally and is gone when the command returns.
void CMerivaneApp::ShowAboutBox()
{
    CAboutDlg dlg;
    dlg.DoModal();
}
