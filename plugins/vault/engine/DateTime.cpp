/*
 * Converts between day-count doubles and ODBC timestamps through whole milliseconds and the chrono
 * calendar. Both directions shift by the same epoch offset. The current time is built as a
 * timestamp and converted, and text is printed from the fields of a converted value.
 */
#include "DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qev {
namespace {

using namespace std::chrono;

// Days from 1899-12-30 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 25569;

}  // namespace

TDBETimeStamp DateTimeToODBCTimeStamp(TDateTime value) {
    TDBETimeStamp ts;
    // NaN and infinity give the all-zero timestamp, since llround has no meaningful result for
    // them.
    if (!std::isfinite(value)) return ts;
    // Rounding before splitting lets a carry reach the date: 0.999999999 becomes 86400000 ms,
    // which is day 1 at 00:00:00, not second 60.
    const std::int64_t totalMs = static_cast<std::int64_t>(std::llround(value * 86400000.0));
    std::int64_t dayCount = totalMs / 86400000;
    std::int64_t msOfDay = totalMs % 86400000;
    // Integer division truncates toward zero, so negative values need a borrow: -0.25 is -21600000
    // ms, which becomes day -1 at 18:00.
    if (msOfDay < 0) {
        msOfDay += 86400000;
        --dayCount;
    }
    const year_month_day ymd{sys_days{std::chrono::days{dayCount - kUnixEpochDays}}};
    ts.year = static_cast<std::int16_t>(static_cast<int>(ymd.year()));
    ts.month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
    ts.day = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
    ts.hour = static_cast<std::uint16_t>(msOfDay / 3600000);
    ts.minute = static_cast<std::uint16_t>(msOfDay / 60000 % 60);
    ts.second = static_cast<std::uint16_t>(msOfDay / 1000 % 60);
    ts.fraction = static_cast<std::uint32_t>(msOfDay % 1000) * 1000000u;
    return ts;
}

TDateTime ODBCTimeStampToDateTime(const TDBETimeStamp& ts) {
    if (ts.year == 0 && ts.month == 0 && ts.day == 0) return 0.0;
    const year_month_day ymd{year{ts.year}, month{ts.month}, day{ts.day}};
    // An impossible date such as 30 February gives 0, the same result as a zero timestamp.
    if (!ymd.ok()) return 0.0;
    const std::int64_t dayCount = sys_days{ymd}.time_since_epoch().count() + kUnixEpochDays;
    const double ms =
        ((ts.hour * 60.0 + ts.minute) * 60.0 + ts.second) * 1000.0 + ts.fraction / 1000000;
    return static_cast<double>(dayCount) + ms / 86400000.0;
}

TDateTime NowDateTime() {
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // Taken from the same clock reading as secs, so the two cannot straddle a second boundary.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    TDBETimeStamp ts;
    ts.year = static_cast<std::int16_t>(local.tm_year + 1900);
    ts.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    ts.day = static_cast<std::uint16_t>(local.tm_mday);
    ts.hour = static_cast<std::uint16_t>(local.tm_hour);
    ts.minute = static_cast<std::uint16_t>(local.tm_min);
    ts.second = static_cast<std::uint16_t>(local.tm_sec);
    ts.fraction = static_cast<std::uint32_t>(ms) * 1000000u;
    return ODBCTimeStampToDateTime(ts);
}

std::string FormatDateTime(TDateTime value) {
    const TDBETimeStamp ts = DateTimeToODBCTimeStamp(value);
    char text[64];
    // Milliseconds are dropped, not rounded: 23:59:59.999 prints as 23:59:59.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", ts.year, ts.month, ts.day,
                  ts.hour, ts.minute, ts.second);
    return text;
}

}  // namespace qev
