// Operating-system file times as the record's date-times: days since 30 December 1899 in local
// time, the fraction being the time of day.
#pragma once

#include <ctime>

namespace qev {

double LocalDateTimeFromTimespec(const timespec& ts);

}  // namespace qev
