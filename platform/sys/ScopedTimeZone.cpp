#include "platform/sys/ScopedTimeZone.h"

#include "platform/sys/LocalTime.h"

#include <cstdlib>

CScopedTimeZone::CScopedTimeZone(const char* tz)
{
    if (const char* old = std::getenv("TZ")) {
        m_hadZone = true;
        // Copied now, since the string getenv points to may change once setenv runs.
        m_oldZone = old;
    }
    SetProcessTimeZone(tz);
}

CScopedTimeZone::~CScopedTimeZone()
{
    // An unset TZ is unset again rather than set to empty.
    SetProcessTimeZone(m_hadZone ? m_oldZone.c_str() : nullptr);
}
