/*
 * Turns a file time into a day count with a fraction by splitting it into local date and time of
 * day and counting the days arithmetically.
 */
#include "OsFileTimes.h"

namespace qev {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end: 1970-01-01 becomes day 306 of
    // year 1969.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

}  // namespace

double LocalDateTimeFromTimespec(const timespec& ts) {
    // An all-zero time gives 0.0, not the 25569 days that 1970-01-01 would count.
    if (ts.tv_sec == 0 && ts.tv_nsec == 0) return 0.0;
    std::tm local{};
    const std::time_t t = ts.tv_sec;
    if (!::localtime_r(&t, &local)) return 0.0;
    const long days = DaysFromCivil(local.tm_year + 1900L, static_cast<unsigned>(local.tm_mon + 1),
                                    static_cast<unsigned>(local.tm_mday)) -
                      DaysFromCivil(1899, 12, 30);
    const double seconds =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
    return static_cast<double>(days) + seconds / 86400.0;
}

}  // namespace qev
