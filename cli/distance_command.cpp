// orvanto-cli distance FROM TO [--metric|--english] [--altitude N] [--json]: the
// distance calculator's result for two places (with --json an object "from",
// "to", "kilometres" unrounded, "distance" and "unit" as the text shows them,
// and "text"). A place is a name of the city
// library ("Abbotsford, BC") or decimal degrees "lat,lon" for a typed-in
// place; it is taken in whole degrees and minutes, as the calculator shows it.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_writer.h"
#include "places/city_library.h"
#include "places/coordinate_text.h"
#include "places/decimal_text.h"
#include "places/distance_input_check.h"
#include "places/sphere_distance.h"

namespace orvanto::cli {

namespace {

// The usage text is both the whole error for a wrong number of places and the tail of the error
// for an unknown option.
constexpr const char* kUsage = "usage: distance FROM TO [--metric|--english] [--altitude N] [--json]";

// Folds only the ASCII letters A to Z and leaves every other byte as it is, so matching that
// ignores case covers ASCII names only.
std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Splits each coordinate with SplitDecimalDegrees and keeps degrees and minutes as decimal text,
// with the sign in the separate negative flags. The side then holds the same fields a typed-in
// place of the calculator holds, under the name given.
DistanceSide SideOf(const std::string& name, double latitude, double longitude) {
    const DegreesMinutes lat = SplitDecimalDegrees(latitude);
    const DegreesMinutes lon = SplitDecimalDegrees(longitude);
    return {name,         std::to_string(lat.degrees), std::to_string(lat.minutes),
            lat.negative, std::to_string(lon.degrees), std::to_string(lon.minutes),
            lon.negative};
}

// "lat,lon" in decimal degrees, when the text is that.
std::optional<DistanceSide> TypedInPlace(const std::string& text, std::string& error) {
    // The text must have exactly one comma. "Abbotsford, BC" passes this test but fails to parse
    // "Abbotsford", so it returns nullopt with no error and the caller falls back to the library.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return std::nullopt;
    const std::optional<double> latitude = ParseDecimal(text.substr(0, comma));
    const std::optional<double> longitude = ParseDecimal(text.substr(comma + 1));
    // A half that is not a decimal means the text is no coordinate pair. The error stays empty so
    // that lookup by name still runs.
    if (!latitude || !longitude) return std::nullopt;
    // Both bounds are inclusive, so 90 and -180 are accepted. Setting the error makes the caller
    // stop here instead of trying the text as a library name.
    if (*latitude < -90.0 || *latitude > 90.0 || *longitude < -180.0 || *longitude > 180.0) {
        error = "'" + text + "': latitude must be within -90..90 and longitude within -180..180";
        return std::nullopt;
    }
    // The typed text becomes the side's name, so "from" and "to" show the argument as it was
    // given.
    return SideOf(text, *latitude, *longitude);
}

// A library place by its name: the exact name first, else ignoring case.
std::optional<DistanceSide> LibraryPlace(const RegionLists& regions, const std::string& name) {
    // The exact pass runs over every region before any pass that ignores case. An exact match in a
    // later region therefore beats a match by case only in an earlier one, and within each pass
    // the first entry in region order wins.
    for (const bool ignoreCase : {false, true}) {
        for (const RegionList& list : regions) {
            for (const CityEntry& entry : list) {
                const bool same = ignoreCase ? LowerCase(entry.name) == LowerCase(name) : entry.name == name;
                // Returns the library's own spelling of the name, not the argument as typed.
                if (same)
                    return SideOf(entry.name, DecimalOrZero(entry.latitude), DecimalOrZero(entry.longitude));
            }
        }
    }
    return std::nullopt;
}

}  // namespace

int RunDistanceCommand(const Args& arguments) {
    // The arguments are copied because TakeJsonOption erases from its vector. Removing every
    // "--json" first keeps it from being taken as an unknown option.
    Args args = arguments;
    const bool json = TakeJsonOption(args);
    std::vector<std::string> places;
    DistanceUnits units = DistanceUnits::Metric;
    // The altitude stays text until CheckCalculateInputs checks it and yields its number.
    std::string altitude = "0";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--metric") {
            units = DistanceUnits::Metric;
        } else if (arg == "--english") {
            units = DistanceUnits::English;
        } else if (arg == "--altitude") {
            // The next argument is consumed even if it starts with "--": "--altitude --metric"
            // takes "--metric" as the altitude text.
            if (i + 1 >= args.size()) return UsageError("distance", "--altitude needs a value");
            altitude = args[++i];
        } else if (arg.rfind("--altitude=", 0) == 0) {
            // 11 is the length of "--altitude=". A bare "--altitude=" leaves empty text for the
            // input check to judge.
            altitude = arg.substr(11);
        } else if (arg.rfind("--", 0) == 0) {
            return UsageError("distance", "unknown option '" + arg + "' (" + kUsage + ")");
        } else {
            places.push_back(arg);
        }
    }
    if (places.size() != 2) return UsageError("distance", kUsage);

    const RegionLists regions = LoadLibraryRegions();
    DistanceSide sides[2];
    for (int i = 0; i < 2; ++i) {
        std::string error;
        std::optional<DistanceSide> side = TypedInPlace(places[i], error);
        // The error is tested before the result, so an out-of-range pair ends the command instead
        // of being looked up as a name.
        if (!error.empty()) return UsageError("distance", error);
        if (!side) side = LibraryPlace(regions, places[i]);
        if (!side) return UsageError("distance", "unknown place '" + places[i] + "'");
        sides[i] = *side;
    }

    double altitudeValue = 0.0;
    // Both places are resolved before this check, so an unknown place is reported ahead of a bad
    // altitude.
    if (auto failure = CheckCalculateInputs(sides[0], sides[1], altitude, altitudeValue)) {
        return UsageError("distance", failure->text);
    }
    const double km =
        SphereDistanceKm(AnglesOf(sides[0]), AnglesOf(sides[1]), HeightKm(altitudeValue, units));
    if (json) {
        const bool metric = units == DistanceUnits::Metric;
        JsonWriter writer;
        writer.BeginObject().Key("from").String(sides[0].city).Key("to").String(sides[1].city);
        writer.Key("kilometres").Number(km);
        // "distance" is rounded to the nearest whole unit, with halves away from zero (12.5 km
        // gives 13). In English units the kilometres are converted to miles first, while
        // "kilometres" stays unrounded.
        writer.Key("distance").Integer(std::llround(metric ? km : km * kMilesPerKm));
        writer.Key("unit").String(metric ? "km" : "miles").Key("text").String(DistanceText(km, units));
        writer.EndObject().Print();
        return 0;
    }
    std::printf("%s\n", DistanceText(km, units).c_str());
    return 0;
}

}  // namespace orvanto::cli
