// The limits of a coordinate typed as whole degrees and minutes: a latitude
// reaches at most 90 degrees (a pole), a longitude at most 180; at the limit
// itself no minutes are left, and minutes run from 0 to 59.
#pragma once

namespace orvanto {

enum class CoordinateAxis { Latitude, Longitude };

inline constexpr int kLatitudeLimitDegrees = 90;
inline constexpr int kLongitudeLimitDegrees = 180;
inline constexpr int kLargestMinutes = 59;

inline constexpr const char* kLatitudeRangeMessage = "Latitude must be between 0 and 90 degrees.";
inline constexpr const char* kLongitudeRangeMessage = "Longitude must be between 0 and 180 degrees.";

// What is wrong with a coordinate's degrees and minutes (both 0 or more).
enum class CoordinateRangeFault {
    None,
    Degrees,         // beyond the axis's limit
    Minutes,         // above 59
    MinutesAtLimit,  // minutes beyond a limit reached by the degrees (90 degrees 30 minutes)
};

int DegreesLimit(CoordinateAxis axis);

// The message that names the axis's limit.
const char* CoordinateRangeMessage(CoordinateAxis axis);

// Degrees first, then minutes.
CoordinateRangeFault CheckCoordinateRange(CoordinateAxis axis, int degrees, int minutes);

}  // namespace orvanto
