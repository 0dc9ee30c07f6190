// Date-times of the design database: the ODBC timestamp structure the engine binds, and the
// day-count doubles of TVFSFileInfo (days since 30 December 1899, fraction = local time of day).
#pragma once

#include <cstdint>
#include <string>

namespace qev {

using TDateTime = double;

// Same layout as the ODBC SQL_TIMESTAMP_STRUCT.
struct TDBETimeStamp {
    std::int16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint32_t fraction = 0;  // nanoseconds
};

// Year, month, day, hour, minute, second, and fraction = milliseconds * 1000000.
[[nodiscard]] TDBETimeStamp DateTimeToODBCTimeStamp(TDateTime value);
// The inverse; a zero timestamp (a NULL column) gives 0.
[[nodiscard]] TDateTime ODBCTimeStampToDateTime(const TDBETimeStamp& ts);
// The current local time.
[[nodiscard]] TDateTime NowDateTime();
// The platform's default text form: short date, blank, long time ("2024-02-29 23:59:58").
[[nodiscard]] std::string FormatDateTime(TDateTime value);

}  // namespace qev
