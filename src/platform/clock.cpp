/*
 * Holds the program's clock, calendar and random helpers. Elapsed milliseconds count from a
 * steady-clock origin taken at static initialisation. A "local date" is a system time in seconds
 * shifted by the zone offset, so that it reads as local wall time. Such seconds convert both ways
 * with proleptic Gregorian calendar fields. One mutex-guarded random engine serves every thread.
 */
#include <chrono>
#include <ctime>
#include <mutex>
#include <random>

#include "platform/platform.h"

namespace {
const auto kStart = std::chrono::steady_clock::now();
std::mutex randomLock;
// Seeded once, and shared; randomLock serialises each draw because the engine keeps state.
std::mt19937 randomEngine{std::random_device{}()};

int64_t LocalOffset(time_t t) {
    struct tm local;
    localtime_r(&t, &local);
    // Seconds east of UTC in force at t, daylight saving included, for example +3600 at UTC+1.
    return local.tm_gmtoff;
}
}  // namespace

int64_t MillisecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart).count();
}

int32_t SystemTimeToLocalDate(int64_t systemTime) {
    // System time 0 at UTC+1 gives 3600, which reads as 01:00 on 1 January 1970.
    return static_cast<int32_t>(systemTime + LocalOffset(static_cast<time_t>(systemTime)));
}

int32_t NowLocalDate() { return SystemTimeToLocalDate(static_cast<int64_t>(time(nullptr))); }

int64_t LocalDateToSystemTime(int32_t localDate) {
    // Let mktime resolve the zone offset in force at that local moment.
    time_t asUtc = static_cast<time_t>(localDate);
    struct tm fields;
    // Taking the local date as UTC yields its wall-clock fields; mktime then reads them back as
    // local time. For example, 3600 at UTC+1 becomes 01:00 on 1 January 1970, which gives 0.
    gmtime_r(&asUtc, &fields);
    fields.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&fields));
}

CalendarTime CalendarOfLocalDate(int64_t localDate) {
    int64_t days = localDate / 86400;
    int64_t rest = localDate % 86400;
    // Floors toward minus infinity: -1 becomes day -1, rest 86399, which is 23:59:59 on 31
    // December 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days to civil date, counted in 400-year eras from 1 March 0000.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so February is last and a leap day falls at the end of the
    // year. Local date 0 gives day 0, z 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear
    // 306 and shiftedMonth 10. That yields 1 January, and with the carry below, 1970.
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    CalendarTime when;
    when.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    when.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the following civil year.
    when.year = yearOfEra + era * 400 + (when.month <= 2 ? 1 : 0);
    when.hour = static_cast<int>(rest / 3600);
    when.minute = static_cast<int>(rest / 60 % 60);
    when.second = static_cast<int>(rest % 60);
    return when;
}

int64_t LocalDateOfCalendar(const CalendarTime& when) {
    const int64_t year = when.year - (when.month <= 2 ? 1 : 0);
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (when.month > 2 ? when.month - 3 : when.month + 9) + 2) / 5 + when.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Subtracting 719468 counts days from 1 January 1970; that date gives era 4, dayOfEra 135080
    // and days 0.
    const int64_t days = era * 146097 + dayOfEra - 719468;
    // Out-of-range fields are not normalised: an hour of 25 simply adds 25 * 3600 seconds.
    return days * 86400 + when.hour * 3600 + when.minute * 60 + when.second;
}

int RandomInt(int low, int high) {
    std::lock_guard<std::mutex> guard(randomLock);
    // Both ends are included in the range.
    return std::uniform_int_distribution<int>(low, high)(randomEngine);
}
