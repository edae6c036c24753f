/*
 * Implements the table-driven General page. The constructor finds the type's table and wires each
 * field's change notification, and OnSetActive copies the record into m_values. DoDataExchange
 * moves m_values to and from the controls, and OnApply hands the key and a write-back step to
 * StoreRecordPage. m_values[i] always belongs to m_type.fields[i].
 */
#include "app/records/RecordPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "app/records/RecordPageTables.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

namespace {

// std::get by type compiles only if kRecordPageTypes holds exactly one table of type
// CRecordPageType<T>.
template <class T> const CRecordPageType<T>& PageTypeOf()
{
    return std::get<CRecordPageType<T>>(kRecordPageTypes);
}

} // namespace

// m_values is sized from m_type, which works only because m_type is declared before m_values and
// so is initialized first.
template <class T>
CRecordPage<T>::CRecordPage()
    : CRecordPageBase(PageTypeOf<T>().nDialogID, IDS_PAGE_GENERAL)
    , m_type(PageTypeOf<T>())
    , m_values(m_type.fields.size())
{
    for (const CRecordPageField<T>& field : m_type.fields)
        MapControl(EN_CHANGE, field.nID, &CRecordPage::OnChange);
    if (m_type.pTavID)
        MapControl(BN_CLICKED, IDC_SELECT_TAV, &CRecordPage::OnSelectTav);
}

template <class T> CRecordPage<T>::~CRecordPage() = default;

template <class T> void CRecordPage<T>::DoDataExchange(CDataExchange* pDX)
{
    CRecordPageBase::DoDataExchange(pDX);
    for (size_t i = 0; i < m_type.fields.size(); ++i) {
        if (m_type.fields[i].pText)
            DDX_Text(pDX, m_type.fields[i].nID, m_values[i].text);
        else
            DDX_Text(pDX, m_type.fields[i].nID, m_values[i].number);
    }
    if (m_type.pTavID)
        DDX_Text(pDX, IDC_TAV_SHOWN, m_strTavName);
}

template <class T> BOOL CRecordPage<T>::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    for (size_t i = 0; i < m_type.fields.size(); ++i) {
        const CRecordPageField<T>& field = m_type.fields[i];
        if (field.pText)
            m_values[i].text = m_pRecord->*field.pText;
        else
            m_values[i].number = m_pRecord->*field.pNumber;
    }
    if (m_type.pTavID) {
        m_nTavID = m_pRecord->*m_type.pTavID;
        m_strTavName = ActiveTavName(m_nTavID);
    }
    // LoadMore runs before UpdateData(FALSE), so a page's own members reach their controls along
    // with the table's fields.
    LoadMore(*m_pRecord);
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CRecordPageBase::OnSetActive();
}

template <class T> BOOL CRecordPage<T>::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CString key;
    for (size_t i = 0; i < m_type.fields.size(); ++i)
        if (m_type.fields[i].pText == GetKeyRule<T>().pKey)
            key = m_values[i].text;
    auto writeBack = [this] {
        for (size_t i = 0; i < m_type.fields.size(); ++i) {
            const CRecordPageField<T>& field = m_type.fields[i];
            if (field.pText)
                m_pRecord->*field.pText = m_values[i].text;
            else
                m_pRecord->*field.pNumber = m_values[i].number;
        }
        if (m_type.pTavID)
            m_pRecord->*m_type.pTavID = m_nTavID;
        WriteMore(*m_pRecord);
    };
    // *m_pRecord is changed only inside writeBack: the fields in table order, then the Tav id,
    // then WriteMore.
    if (!StoreRecordPage(*m_pRecord, key, m_bModified, writeBack, m_type.pApply))
        return FALSE;
    return CRecordPageBase::OnApply();
}

template <class T> void CRecordPage<T>::OnSelectTav()
{
    UpdateData(TRUE);
    if (!ChooseTav(this, m_nTavID, m_strTavName))
        return;
    SetDlgItemText(IDC_TAV_SHOWN, m_strTavName);
    // Showing the chosen Tav's name raises no mapped notification, so the page is marked changed
    // here.
    OnChange();
}

// The members are defined only in this file, so these eight are the only types CRecordPage links
// for; a new type needs a line here and a table in kRecordPageTypes.
template class CRecordPage<CTavObject>;
template class CRecordPage<CDIDObject>;
template class CRecordPage<CExtLengthObject>;
template class CRecordPage<CIntNrObject>;
template class CRecordPage<CMailboxObject>;
template class CRecordPage<CExternalDiallerObject>;
template class CRecordPage<CWebBoxObject>;
template class CRecordPage<CWebBoxVarDidObject>;
