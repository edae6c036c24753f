/*
 * Implements a grid row. A row is either a group, which owns its sub-rows and deletes them with
 * itself, or a value row holding a CPropertyValue and the original it is compared with. Text goes
 * both ways through FormatProperty and TextToVar, using the number and date parsing defined here.
 * While the row is edited, its text lives in the grid's editor: GetInPlaceText, SetInPlaceText and
 * GetSelectedOption reach it only when the grid's m_pEdited is this row. Redraw, the editor access
 * and the notices do nothing for a row that is not in a grid.
 */
#include "platform/ui/MFCPropertyGridProperty.h"

#include "platform/ui/MFCPropertyGridCtrl.h"

#include <algorithm>
#include <climits>

namespace {

bool IsBlank(char16_t c)
{
    // Only space and tab count; any other character ends a blank run.
    return c == u' ' || c == u'\t';
}

// Reads an unsigned decimal field of at most nMax digits at pos; false without a digit.
bool ReadField(const CString& s, int& pos, int nMaxDigits, int& value)
{
    value = 0;
    int digits = 0;
    // Worked: "0712x" with nMaxDigits 4 gives 712 and moves pos by 4. "12345" stops after four
    // digits, leaving the fifth for the caller's next check.
    while (pos < s.GetLength() && digits < nMaxDigits && s[pos] >= u'0' && s[pos] <= u'9') {
        value = value * 10 + (s[pos] - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool Expect(const CString& s, int& pos, char16_t c)
{
    if (pos >= s.GetLength() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

CString FormatDate(const COleDateTime& dt)
{
    // An invalid value is still handed to Format, with the date pattern. A valid value prints only
    // as much time as it needs. Worked: 9:05:00 adds " 09:05", 0:00:07 adds " 00:00:07", and
    // midnight prints the date alone.
    if (dt.GetStatus() != COleDateTime::valid)
        return dt.Format(u"%Y-%m-%d");
    if (dt.GetSecond() != 0)
        return dt.Format(u"%Y-%m-%d %H:%M:%S");
    if (dt.GetHour() != 0 || dt.GetMinute() != 0)
        return dt.Format(u"%Y-%m-%d %H:%M");
    return dt.Format(u"%Y-%m-%d");
}

} // namespace

// A group row is never editable.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& strGroupName, DWORD_PTR dwData, BOOL)
    : m_strName(strGroupName)
    , m_dwData(dwData)
    , m_bGroup(true)
    , m_bAllowEdit(false)
{
}

// The original and the current value start equal, so IsValueChanged is false until the value
// changes.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(
    const CString& strName, const CPropertyValue& varValue, LPCTSTR lpszDescr, DWORD_PTR dwData)
    : m_strName(strName)
    , m_strDescr(lpszDescr ? lpszDescr : u"")
    , m_varValue(varValue)
    , m_varValueOrig(varValue)
    , m_dwData(dwData)
{
    // A yes/no value is chosen from the two labels, never typed.
    if (varValue.GetType() == CPropertyValue::Type::Bool)
        m_bAllowEdit = false;
}

CMFCPropertyGridProperty::~CMFCPropertyGridProperty()
{
    // Deleting a row frees its whole subtree.
    for (CMFCPropertyGridProperty* pProp : m_lstSubItems)
        delete pProp;
}

BOOL CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* pProp)
{
    // Only a group takes sub-rows. It refuses itself and any row that already has a parent or a
    // grid.
    if (!m_bGroup || !pProp || pProp == this || pProp->m_pParent || pProp->m_pWndList)
        return FALSE;
    pProp->m_pParent = this;
    m_lstSubItems.push_back(pProp);
    // A group already in a grid passes that grid down to the new subtree, and the view gets a row
    // for it.
    if (m_pWndList) {
        pProp->SetOwnerList(m_pWndList);
        m_pWndList->OnSubItemAdded(pProp);
    }
    return TRUE;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSubItemsCount())
        return nullptr;
    return m_lstSubItems[static_cast<size_t>(nIndex)];
}

void CMFCPropertyGridProperty::SetOwnerList(CMFCPropertyGridCtrl* pGrid)
{
    m_pWndList = pGrid;
    // Recursive, so every row below takes the same grid.
    for (CMFCPropertyGridProperty* pProp : m_lstSubItems)
        pProp->SetOwnerList(pGrid);
}

void CMFCPropertyGridProperty::SetName(LPCTSTR lpszName, BOOL bRedraw)
{
    m_strName = lpszName ? lpszName : u"";
    if (bRedraw)
        Redraw();
}

void CMFCPropertyGridProperty::SetDescription(const CString& strDescr)
{
    m_strDescr = strDescr;
    Redraw();
}

void CMFCPropertyGridProperty::SetValue(const CPropertyValue& varValue)
{
    m_varValue = varValue;
    // While the row is being edited, the editor's text is replaced by the new value's text.
    if (IsInPlaceEditing())
        SetInPlaceText(FormatProperty());
    Redraw();
}

void CMFCPropertyGridProperty::SetOriginalValue(const CPropertyValue& varValue)
{
    // Only the reference changes, so IsValueChanged is now measured against this value.
    // ResetOriginalValue makes it false again.
    m_varValueOrig = varValue;
    Redraw();
}

void CMFCPropertyGridProperty::ResetOriginalValue()
{
    SetValue(m_varValueOrig);
}

BOOL CMFCPropertyGridProperty::AddOption(LPCTSTR lpszOption, BOOL bInsertUnique)
{
    // Null becomes an empty option. With bInsertUnique, an option equal to one already there is
    // refused and FALSE is returned.
    CString strOption = lpszOption ? lpszOption : u"";
    if (bInsertUnique && std::find(m_lstOptions.begin(), m_lstOptions.end(), strOption) != m_lstOptions.end())
        return FALSE;
    m_lstOptions.push_back(strOption);
    return TRUE;
}

void CMFCPropertyGridProperty::RemoveAllOptions()
{
    m_lstOptions.clear();
}

LPCTSTR CMFCPropertyGridProperty::GetOption(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetOptionCount())
        return nullptr;
    // The pointer belongs to the stored option and lasts only until the options are removed.
    return m_lstOptions[static_cast<size_t>(nIndex)].GetString();
}

std::vector<CString> CMFCPropertyGridProperty::GetChoices() const
{
    // A yes/no row without options of its own offers the grid's two labels, true first; TextToVar
    // relies on that order. Outside a grid it returns its own options, which may be empty.
    if (m_lstOptions.empty() && m_varValue.GetType() == CPropertyValue::Type::Bool && m_pWndList)
        return { m_pWndList->GetTrueLabel(), m_pWndList->GetFalseLabel() };
    return m_lstOptions;
}

void CMFCPropertyGridProperty::Expand(BOOL bExpand)
{
    m_bExpanded = bExpand != FALSE;
    Redraw();
}

BOOL CMFCPropertyGridProperty::IsSelected() const
{
    return m_pWndList && m_pWndList->GetCurSel() == this;
}

BOOL CMFCPropertyGridProperty::IsInPlaceEditing() const
{
    return m_pWndList && m_pWndList->GetEditedProperty() == this;
}

void CMFCPropertyGridProperty::Redraw()
{
    if (m_pWndList)
        m_pWndList->OnRowChanged(this);
}

CString CMFCPropertyGridProperty::FormatProperty()
{
    switch (m_varValue.GetType()) {
    case CPropertyValue::Type::Long: {
        CString strText;
        strText.Format(u"%ld", m_varValue.GetLong());
        return strText;
    }
    case CPropertyValue::Type::Text:
        return m_varValue.GetText();
    case CPropertyValue::Type::Date:
        return FormatDate(m_varValue.GetDate());
    case CPropertyValue::Type::Bool:
        // Outside a grid a yes/no value prints the grid's default labels; inside a grid it prints
        // that grid's labels. Worked: a Long of -5 gives "-5", and an empty value gives empty
        // text.
        if (!m_pWndList)
            return m_varValue.GetBool() ? u"True" : u"False";
        return m_varValue.GetBool() ? m_pWndList->GetTrueLabel() : m_pWndList->GetFalseLabel();
    case CPropertyValue::Type::Empty:
        break;
    }
    return CString();
}

bool CMFCPropertyGridProperty::ParseDate(const CString& strText, COleDateTime& dt)
{
    // "YYYY-MM-DD" with " HH:MM" or " HH:MM:SS", blanks around it allowed.
    CString s = strText;
    // Trim strips the ends, so only blanks inside the text are checked below.
    s.Trim();
    int pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The year takes up to four digits, month and day up to two. Worked: "9-1-2" gives year 9,
    // month 1, day 2.
    if (!ReadField(s, pos, 4, year) || !Expect(s, pos, u'-') || !ReadField(s, pos, 2, month) || !Expect(s, pos, u'-')
        || !ReadField(s, pos, 2, day))
        return false;
    // Anything after the day must start with a blank, and then hour and minute are required.
    // Seconds are optional, and any text left over fails.
    if (pos < s.GetLength()) {
        if (!IsBlank(s[pos]))
            return false;
        while (pos < s.GetLength() && IsBlank(s[pos]))
            ++pos;
        if (!ReadField(s, pos, 2, hour) || !Expect(s, pos, u':') || !ReadField(s, pos, 2, minute))
            return false;
        if (pos < s.GetLength() && (!Expect(s, pos, u':') || !ReadField(s, pos, 2, second)))
            return false;
        if (pos != s.GetLength())
            return false;
    }
    COleDateTime parsed;
    // A nonzero result from SetDateTime means a field is out of range, such as month 13; dt is
    // then left untouched.
    if (parsed.SetDateTime(year, month, day, hour, minute, second) != 0)
        return false;
    dt = parsed;
    return true;
}

bool CMFCPropertyGridProperty::ParseLong(const CString& strText, LONG& nValue)
{
    int pos = 0;
    // Leading blanks and one sign are skipped. Digits stop at the first non-digit, and nothing
    // after them is checked. Worked: "12ab" gives 12, and an empty or sign-only text gives 0.
    while (pos < strText.GetLength() && IsBlank(strText[pos]))
        ++pos;
    bool bNegative = false;
    if (pos < strText.GetLength() && (strText[pos] == u'-' || strText[pos] == u'+'))
        bNegative = strText[pos++] == u'-';
    long long n = 0;
    for (; pos < strText.GetLength() && strText[pos] >= u'0' && strText[pos] <= u'9'; ++pos) {
        n = n * 10 + (strText[pos] - u'0');
        // The cap is INT32_MAX + 1 so the most negative value still parses, and it keeps n small
        // on long runs of digits.
        if (n > static_cast<long long>(INT32_MAX) + 1)
            return false;
    }
    if (bNegative)
        n = -n;
    // Worked: "2147483648" passes the loop but fails here unless it was negative.
    if (n < INT32_MIN || n > INT32_MAX)
        return false;
    nValue = static_cast<LONG>(n);
    return true;
}

BOOL CMFCPropertyGridProperty::TextToVar(const CString& strText)
{
    // The current value's type decides the parsing; a failed parse returns FALSE and leaves
    // m_varValue unchanged.
    switch (m_varValue.GetType()) {
    case CPropertyValue::Type::Long: {
        LONG n = 0;
        if (!ParseLong(strText, n))
            return FALSE;
        m_varValue = CPropertyValue(n);
        return TRUE;
    }
    case CPropertyValue::Type::Date: {
        COleDateTime dt;
        if (!ParseDate(strText, dt))
            return FALSE;
        m_varValue = CPropertyValue(dt);
        return TRUE;
    }
    case CPropertyValue::Type::Bool: {
        std::vector<CString> labels = GetChoices();
        // Yes/no text must match a label exactly; labels[0] means true.
        if (labels.size() == 2 && strText == labels[0])
            m_varValue = CPropertyValue(true);
        else if (labels.size() == 2 && strText == labels[1])
            m_varValue = CPropertyValue(false);
        else
            return FALSE;
        return TRUE;
    }
    case CPropertyValue::Type::Text:
    case CPropertyValue::Type::Empty:
        break;
    }
    // Text and empty values take the text unparsed, as a new value built from it.
    m_varValue = CPropertyValue(strText);
    return TRUE;
}

BOOL CMFCPropertyGridProperty::OnUpdateValue()
{
    // FALSE when the row is not being edited or the text does not parse; EndEditItem then keeps
    // the editor open.
    if (!m_pWndList || !IsInPlaceEditing())
        return FALSE;
    const CPropertyValue before = m_varValue;
    if (!TextToVar(GetInPlaceText()))
        return FALSE;
    Redraw();
    // The parent hears only of a real change: retyping the same value redraws but sends no notice.
    if (m_varValue != before)
        m_pWndList->OnPropertyChanged(this);
    return TRUE;
}

void CMFCPropertyGridProperty::OnSelectCombo()
{
    const std::vector<CString> choices = GetChoices();
    // The index is the grid's m_nChosenOption, read only while this row is being edited; an index
    // outside the choices does nothing.
    const int nIndex = GetSelectedOption();
    if (nIndex < 0 || nIndex >= static_cast<int>(choices.size()))
        return;
    // The choice's text goes into the editor first, so OnUpdateValue parses it like typed text.
    SetInPlaceText(choices[static_cast<size_t>(nIndex)]);
    OnUpdateValue();
}

BOOL CMFCPropertyGridProperty::IsValueChanged() const
{
    // Groups never count as changed, so they are never drawn bold.
    return !m_bGroup && m_varValue != m_varValueOrig;
}

CString CMFCPropertyGridProperty::GetInPlaceText() const
{
    return IsInPlaceEditing() ? m_pWndList->GetEditorText() : CString();
}

void CMFCPropertyGridProperty::SetInPlaceText(const CString& strText)
{
    if (IsInPlaceEditing())
        m_pWndList->SetEditorText(strText);
}

int CMFCPropertyGridProperty::GetSelectedOption() const
{
    // -1 when this row is not being edited.
    return IsInPlaceEditing() ? m_pWndList->m_nChosenOption : -1;
}
