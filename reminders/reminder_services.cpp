#include "reminders/reminder_services.h"

#include <ctime>

#include "core/time_zone.h"

namespace orvanto {

int UtcOffsetMinutesAt(const ReminderServices& services, std::int64_t utcSeconds) {
    if (services.utcOffsetMinutesAt) return services.utcOffsetMinutesAt(utcSeconds);
    // With daylight saving taken into account the bias is the zone's whole
    // offset at that moment, behind universal time: its negation is ahead.
    return -TimeZoneBias(TimeZoneFactsAt(static_cast<std::time_t>(utcSeconds)), true);
}

}  // namespace orvanto
