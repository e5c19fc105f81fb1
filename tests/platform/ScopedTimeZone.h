#pragma once
// A time zone for the duration of a test: TZ in this process only, read again
// with tzset() on the way in and out. A POSIX rule needs no zone database.

#include "LocalTime.h"

#include <cstdlib>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
            m_had = true;
        }
        Set(zone);
    }
    ~ScopedTimeZone() {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        Platform::ReloadTimeZone();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Moves to another zone, as the user does.
    static void Set(const std::string& zone) {
        ::setenv("TZ", zone.c_str(), 1);
        Platform::ReloadTimeZone();
    }

private:
    std::string m_old;
    bool m_had = false;
};
