// The limits of a typed coordinate.
#include "places/coordinate_limits.h"

namespace orvanto {

int DegreesLimit(CoordinateAxis axis) {
    return axis == CoordinateAxis::Latitude ? kLatitudeLimitDegrees : kLongitudeLimitDegrees;
}

const char* CoordinateRangeMessage(CoordinateAxis axis) {
    return axis == CoordinateAxis::Latitude ? kLatitudeRangeMessage : kLongitudeRangeMessage;
}

CoordinateRangeFault CheckCoordinateRange(CoordinateAxis axis, int degrees, int minutes) {
    const int limit = DegreesLimit(axis);
    // Degrees are checked before minutes, so 95 degrees 70 minutes reports Degrees; negative
    // values fail too.
    if (degrees < 0 || degrees > limit) return CoordinateRangeFault::Degrees;
    if (minutes < 0 || minutes > kLargestMinutes) return CoordinateRangeFault::Minutes;
    // At the limit only 0 minutes pass: latitude 90 degrees 1 minute fails, 90 degrees 0 minutes
    // passes.
    if (degrees == limit && minutes > 0) return CoordinateRangeFault::MinutesAtLimit;
    return CoordinateRangeFault::None;
}

}  // namespace orvanto
