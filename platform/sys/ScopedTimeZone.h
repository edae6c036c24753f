// CScopedTimeZone: sets the process's time zone (TZ) for its lifetime and puts the previous one
// back when it goes. For tests that need a known zone.
#pragma once

#include <string>

class CScopedTimeZone {
public:
    // tz as for SetProcessTimeZone (platform/sys/LocalTime.h).
    explicit CScopedTimeZone(const char* tz);
    ~CScopedTimeZone();
    CScopedTimeZone(const CScopedTimeZone&) = delete;
    CScopedTimeZone& operator=(const CScopedTimeZone&) = delete;

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};
