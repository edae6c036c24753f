#include "app/FreeTextSearch.h"

#include "app/TextCounter.h"

void CFreeTextSearch::Add(const CString& text)
{
    m_used.insert(text);
}

bool CFreeTextSearch::IsUsed(const CString& text) const
{
    return m_used.count(text) != 0;
}

CString CFreeTextSearch::FindFree(const CString& start)
{
    auto it = m_resume.find(start);
    CString text = it != m_resume.end() ? it->second : start;
    // A text found last time and not taken since is still the answer; the start itself always
    // counts up once.
    if (it == m_resume.end() || IsUsed(text)) {
        do {
            if (!CTextCounter::CountUp(text))
                break;
        } while (IsUsed(text));
    }
    m_resume.insert_or_assign(start, text);
    return text;
}
