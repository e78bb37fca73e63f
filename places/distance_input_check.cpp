/*
 * Checks the text of the calculator's two sides and its altitude box before a distance is worked
 * out, and returns the first failure as a message kind, text, beep and field to focus.
 * CoordinateFields lays the eight coordinate strings out in checking order, with each minutes row
 * pointing back at its own degrees text. That one table then drives the blank, digit and range
 * passes in turn. CheckCalculateInputs adds a decimal, non-negative altitude on top of
 * CheckDistanceFields. AnglesOf turns the boxes into numbers once the checks have passed.
 */
#include "places/distance_input_check.h"

#include <array>

#include "places/coordinate_limits.h"
#include "places/decimal_text.h"

namespace orvanto {

namespace {

// One row of the checking table; its pointers refer into the DistanceSide objects given to
// CoordinateFields, so a row is usable only while those sides live.
struct CoordinateField {
    const std::string* text;
    // The focus target when this row fails.
    DistanceField field;
    // Passed to CheckCoordinateRange, so latitude and longitude rows share one checking path.
    CoordinateAxis axis;
    bool degrees;                    // the degrees, else the minutes
    const std::string* degreesText;  // the degrees that go with these minutes
};

// The eight coordinate fields in checking order: From latitude degrees,
// longitude degrees, latitude minutes, longitude minutes, then those of To.
std::array<CoordinateField, 8> CoordinateFields(const DistanceSide& from, const DistanceSide& to) {
    constexpr CoordinateAxis kLat = CoordinateAxis::Latitude;
    constexpr CoordinateAxis kLon = CoordinateAxis::Longitude;
    return {{
        {&from.latitudeDegrees, DistanceField::FromLatitudeDegrees, kLat, true, &from.latitudeDegrees},
        {&from.longitudeDegrees, DistanceField::FromLongitudeDegrees, kLon, true, &from.longitudeDegrees},
        {&from.latitudeMinutes, DistanceField::FromLatitudeMinutes, kLat, false, &from.latitudeDegrees},
        {&from.longitudeMinutes, DistanceField::FromLongitudeMinutes, kLon, false, &from.longitudeDegrees},
        {&to.latitudeDegrees, DistanceField::ToLatitudeDegrees, kLat, true, &to.latitudeDegrees},
        {&to.longitudeDegrees, DistanceField::ToLongitudeDegrees, kLon, true, &to.longitudeDegrees},
        {&to.latitudeMinutes, DistanceField::ToLatitudeMinutes, kLat, false, &to.latitudeDegrees},
        {&to.longitudeMinutes, DistanceField::ToLongitudeMinutes, kLon, false, &to.longitudeDegrees},
    }};
}

DistanceFeedback Failure(MessageKind kind, const char* text, BeepKind beep, DistanceField focus) {
    return {kind, text, beep, focus};
}

// Falls back to 0 when the text holds no whole number; CheckDistanceFields calls it only after
// every coordinate text has parsed, so the fallback is not reached there.
int WholeNumber(const std::string& text) { return ParseWholeNumber(text).value_or(0); }

}  // namespace

const char* DistanceFieldControlName(DistanceField field) {
    switch (field) {
    case DistanceField::None:
        return "";
    case DistanceField::FromCity:
        return "ComboBox2";
    case DistanceField::ToCity:
        return "ComboBox4";
    case DistanceField::FromLatitudeDegrees:
        return "Edit1";
    case DistanceField::FromLongitudeDegrees:
        return "Edit2";
    case DistanceField::FromLatitudeMinutes:
        return "Edit3";
    case DistanceField::FromLongitudeMinutes:
        return "Edit4";
    case DistanceField::ToLatitudeDegrees:
        return "Edit5";
    case DistanceField::ToLongitudeDegrees:
        return "Edit6";
    case DistanceField::ToLatitudeMinutes:
        return "Edit7";
    case DistanceField::ToLongitudeMinutes:
        return "Edit8";
    case DistanceField::Altitude:
        return "Edit9";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it gets
    // the same "" as None.
    return "";
}

std::optional<DistanceFeedback> CheckDistanceFields(const DistanceSide& from, const DistanceSide& to,
                                                    const std::string& altitude) {
    const auto fields = CoordinateFields(from, to);
    // A field of blanks only is as empty as an empty one: it holds no number.
    bool blank = TrimBlanks(altitude).empty();
    // Once one text is blank, || skips trimming the rest; which field was blank does not matter,
    // since the failure names none.
    for (const CoordinateField& field : fields) blank = blank || TrimBlanks(*field.text).empty();
    // Any blank box, the altitude included, gives this one warning with no beep and focus None,
    // ahead of every character check.
    if (blank)
        return Failure(MessageKind::Warning, kFieldsCannotBeBlank, BeepKind::None, DistanceField::None);

    for (const CoordinateField& field : fields) {
        // Digits and blanks only, and one whole number after trimming.
        if (!HasOnlyDigitsAndBlanks(*field.text) || !ParseWholeNumber(*field.text)) {
            // The first bad field in table order wins: a bad From latitude degrees is reported
            // before a bad To longitude minutes.
            return Failure(MessageKind::Error, kInvalidValue, BeepKind::Simple, field.field);
        }
    }
    for (const CoordinateField& field : fields) {
        // Degrees alone (with no minutes), then the minutes with their degrees.
        const int degrees = WholeNumber(*field.degreesText);
        // Degrees rows pass minutes 0, so only the degrees are judged; minutes rows pass their
        // degrees with the minutes, e.g. From latitude minutes "30" under degrees "45" calls
        // CheckCoordinateRange(Latitude, 45, 30).
        const CoordinateRangeFault fault =
            CheckCoordinateRange(field.axis, degrees, field.degrees ? 0 : WholeNumber(*field.text));
        if (field.degrees && fault == CoordinateRangeFault::Degrees) {
            return Failure(MessageKind::Error, CoordinateRangeMessage(field.axis), BeepKind::Exclamation,
                           field.field);
        }
        // A minutes row reports only minute faults: its degrees row sits earlier in the table and
        // was judged there, so a degrees fault is not shown on the minutes box.
        if (!field.degrees && fault == CoordinateRangeFault::Minutes) {
            return Failure(MessageKind::Error, kMinutesOutOfRange, BeepKind::Exclamation, field.field);
        }
        // Minutes that lie in range but take the coordinate past its axis limit get the axis
        // message, not the 0–59 one, still focused on the minutes box.
        if (!field.degrees && fault == CoordinateRangeFault::MinutesAtLimit) {
            return Failure(MessageKind::Error, CoordinateRangeMessage(field.axis), BeepKind::Exclamation,
                           field.field);
        }
    }
    // The altitude's characters are checked last, so a bad altitude shows only when all eight
    // coordinates are valid.
    if (!HasOnlyAltitudeCharacters(altitude)) {
        return Failure(MessageKind::Error, kInvalidValue, BeepKind::Simple, DistanceField::Altitude);
    }
    return std::nullopt;
}

std::optional<DistanceFeedback> CheckCalculateInputs(const DistanceSide& from, const DistanceSide& to,
                                                     const std::string& altitude, double& altitudeValue) {
    // The shared checks run first, so Calculate and Add city report the same failure for the same
    // boxes.
    if (auto failure = CheckDistanceFields(from, to, altitude)) return failure;
    // "1.2.3" or a lone "-" pass the character test but are no number.
    const std::optional<double> value = ParseDecimal(altitude);
    if (!value) return Failure(MessageKind::Error, kInvalidValue, BeepKind::Simple, DistanceField::Altitude);
    // The sign test follows the parse, so text that is no number gets kInvalidValue rather than
    // the negative message.
    if (*value < 0.0) {
        return Failure(MessageKind::Error, kAltitudeNegative, BeepKind::Exclamation, DistanceField::Altitude);
    }
    // Written only here, so on any failure the caller's variable keeps its previous value.
    altitudeValue = *value;
    return std::nullopt;
}

// The order follows PlaceAngles' braces: latitude degrees, minutes and south, then longitude
// degrees, minutes and west; text that is no whole number becomes 0.
PlaceAngles AnglesOf(const DistanceSide& side) {
    return {WholeNumber(side.latitudeDegrees),  WholeNumber(side.latitudeMinutes),  side.south,
            WholeNumber(side.longitudeDegrees), WholeNumber(side.longitudeMinutes), side.west};
}

}  // namespace orvanto
