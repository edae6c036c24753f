// CPropertyValue: the value of a property-grid row: nothing, a 32-bit integer, a text, a date or
// a yes/no value. Two values are equal when they have the same type and the same content.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CPropertyValue {
public:
    enum class Type { Empty, Long, Text, Date, Bool };

    CPropertyValue() = default;
    CPropertyValue(LONG nValue)
        : m_type(Type::Long)
        , m_nValue(nValue)
    {
    }
    CPropertyValue(const CString& strValue)
        : m_type(Type::Text)
        , m_strValue(strValue)
    {
    }
    CPropertyValue(LPCTSTR lpszValue)
        : m_type(Type::Text)
        , m_strValue(lpszValue)
    {
    }
    CPropertyValue(const COleDateTime& dtValue)
        : m_type(Type::Date)
        , m_dtValue(dtValue)
    {
    }
    CPropertyValue(bool bValue)
        : m_type(Type::Bool)
        , m_nValue(bValue ? 1 : 0)
    {
    }

    Type GetType() const { return m_type; }
    // The content of the type; the other getters answer 0, an empty text, 1899-12-30 or false.
    LONG GetLong() const { return m_type == Type::Long ? m_nValue : 0; }
    const CString& GetText() const { return m_strValue; }
    const COleDateTime& GetDate() const { return m_dtValue; }
    bool GetBool() const { return m_type == Type::Bool && m_nValue != 0; }

    friend bool operator==(const CPropertyValue& a, const CPropertyValue& b)
    {
        if (a.m_type != b.m_type)
            return false;
        switch (a.m_type) {
        case Type::Long:
        case Type::Bool:
            return a.m_nValue == b.m_nValue;
        case Type::Text:
            return a.m_strValue == b.m_strValue;
        case Type::Date:
            return a.m_dtValue == b.m_dtValue;
        case Type::Empty:
            break;
        }
        return true;
    }
    friend bool operator!=(const CPropertyValue& a, const CPropertyValue& b) { return !(a == b); }

private:
    Type m_type = Type::Empty;
    LONG m_nValue = 0;
    CString m_strValue;
    COleDateTime m_dtValue;
};
