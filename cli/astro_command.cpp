// orvanto-cli astro: the astronomical report for a date and a place, as text.
//
//   astro [--settings FILE] [--date YYYY-MM-DD] [--time HH:MM[:SS]] [--lat DEG --lon DEG]
//         [--city NAME] [--zone-hours N] [--date-format 1|2] [--12h] [--minor-phases]
//         [--events] [--json | --pdf FILE]
//
// Location, date format and the minor-phases switch come from the settings file
// (ORVANTO.INI beside the program unless --settings names another; their defaults
// without one) unless given; --lon is east positive like the settings file. The
// date and time are local; without --time the time of day is the clock's. --events
// prints instead the day's events in Universal Time, one "name<TAB>YYYY-MM-DD HH:MM:SS"
// line each ("none" where the event does not occur), and the Earth's heliocentric
// longitude, latitude (degrees) and radius (AU) at 0h, for scripts. --pdf writes the
// printed report (the data window's "&Print") into a PDF file instead of the text.
// --json writes one JSON object instead: the place and date and, with --events,
// "events" (each an ISO 8601 instant with "+00:00", or null) and "earth", otherwise
// "report" with every value text of the report by its English name.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "astronomy/astro_report.h"
#include "astronomy/errors.h"
#include "astronomy/julian_day.h"
#include "astronomy/rise_set.h"
#include "astronomy/seasons.h"
#include "astronomy/twilight.h"
#include "astronomy/vsop87.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/drawn_output.h"
#include "cli/json_writer.h"
#include "cli/qt_module.h"
#include "cli/settings_option.h"
#include "core/clock.h"
#include "core/decimal_number.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/time_format.h"
#include "core/time_zone.h"
#include "places/city_library.h"

namespace orvanto::cli {

namespace {

// The command name given to UsageError and RunInQtModule.
constexpr const char* kCommand = "astro";

// An empty optional means the option was not given, so the settings file, or the clock for the
// date, decides that value.
struct AstroOptions {
    std::optional<std::string> settingsPath;
    std::optional<std::string> date, time, city, pdf;
    std::optional<long double> latitude, longitude;
    std::optional<int> zoneHours, dateFormat;
    bool twelveHour = false;
    bool minorPhases = false;
    bool events = false;
    bool json = false;
};

// A decimal number of the command line or the settings file: "." as the
// point whatever the user's locale.
std::optional<long double> ParseNumber(const std::string& text) {
    // ParseDecimal yields a double, so the long double holds no more precision than a double.
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    return static_cast<long double>(*value);
}

// HH:MM or HH:MM:SS as a fraction of a day.
std::optional<double> ParseTime(const std::string& text) {
    int h = 0, m = 0, s = 0;
    char tail = 0;
    // The trailing %c catches text after the seconds: "06:30:00x" fills four fields and is
    // refused. "06:30" gives 23400 / 86400, about 0.2708.
    const int fields = std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail);
    if (fields != 2 && fields != 3) return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    return (h * 3600 + m * 60 + s) / 86400.0;
}

// Folds only ASCII A to Z, so a place name with accented capitals matches only when typed with the
// same bytes.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The library place named NAME (compared without regard to case); a unique beginning of
// a name is enough.
std::optional<CityEntry> FindCity(const std::string& name, std::string& error) {
    // An exact match returns at once, even if other names begin with it. Prefix matches are
    // counted across every region, and the first one found is kept. For example, "par" matching
    // both "Paris" and "Parma" gives two matches and an error. An empty name is a prefix of every
    // name.
    const std::string wanted = Lower(name);
    std::optional<CityEntry> prefixMatch;
    int prefixMatches = 0;
    for (const RegionList& region : LoadLibraryRegions()) {
        for (const CityEntry& city : region) {
            const std::string candidate = Lower(city.name);
            if (candidate == wanted) return city;
            if (candidate.rfind(wanted, 0) == 0) {
                if (!prefixMatch) prefixMatch = city;
                ++prefixMatches;
            }
        }
    }
    if (prefixMatches == 1) return prefixMatch;
    error = prefixMatches == 0 ? "no place named '" + name + "' in the city library"
                               : "'" + name + "' names more than one place; give more of the name";
    return std::nullopt;
}

// Consulted only when no argument follows, so that a valued option given last is reported as
// lacking its value.
bool IsValuedOption(const std::string& a) {
    for (const char* name : {"--settings", "--date", "--time", "--city", "--lat", "--lon", "--zone-hours",
                             "--date-format", "--pdf"})
        if (a == name) return true;
    return false;
}

// Returns the first error text, or nothing when the arguments are fine. The value lambda advances
// i, so the argument after a valued option is consumed as its value. Repeating an option keeps the
// last value. The cross-checks run only after every argument is read.
std::optional<std::string> ParseArguments(const Args& args, AstroOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const auto value = [&]() -> const std::string& { return args[++i]; };
        if (a == "--12h") {
            o.twelveHour = true;
        } else if (a == "--minor-phases") {
            o.minorPhases = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (!hasValue && IsValuedOption(a)) {
            return a + " needs a value";
        } else if (a == "--settings") {
            o.settingsPath = NamedSettingsFile(value());
            // value() has already advanced i, so args[i] is the file name that was refused.
            if (!o.settingsPath) return UnusableSettingsFileText(args[i]);
        } else if (a == "--date") {
            o.date = value();
        } else if (a == "--time") {
            o.time = value();
        } else if (a == "--city") {
            o.city = value();
        } else if (a == "--pdf") {
            o.pdf = value();
        } else if (a == "--lat" || a == "--lon") {
            const std::optional<long double> number = ParseNumber(value());
            const long double limit = a == "--lat" ? 90 : 180;
            // For example, --lat 91 or --lon -181 is refused, and so is any text ParseNumber does
            // not read.
            if (!number || std::fabs(static_cast<double>(*number)) > limit)
                return a + " takes degrees from -" + std::to_string(static_cast<int>(limit)) + " to " +
                       std::to_string(static_cast<int>(limit));
            (a == "--lat" ? o.latitude : o.longitude) = number;
        } else if (a == "--zone-hours") {
            o.zoneHours = ParseInteger(value());
            if (!o.zoneHours || *o.zoneHours < -12 || *o.zoneHours > 14)
                return "--zone-hours takes whole hours from -12 to 14";
        } else if (a == "--date-format") {
            o.dateFormat = ParseInteger(value());
            if (!o.dateFormat || (*o.dateFormat != 1 && *o.dateFormat != 2))
                return "--date-format takes 1 (month first) or 2 (day first)";
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    if (o.latitude.has_value() != o.longitude.has_value()) return "--lat and --lon go together";
    if (o.city && o.latitude) return "give either --city or --lat and --lon";
    if (o.pdf && o.events) return "give either --events or --pdf";
    if (o.pdf && o.json) return "give either --json or --pdf";
    return std::nullopt;
}

// The serial is rounded to whole seconds before it is split, so 23:59:59.6 rolls into the next
// day. The division floors negative seconds as well. For example, serial 45000.75 gives 3888064800
// seconds, which is day 45000 and rest 64800, shown as 18:00:00.
std::string UniversalText(double serial) {
    const long long seconds = std::llround(serial * 86400.0);
    const long long day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const long long rest = seconds - day * 86400;
    const astro::CalendarDate d = astro::DecodeSerialDate(static_cast<double>(day));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02lld:%02lld:%02lld", d.year, d.month, d.day,
                  rest / 3600, rest / 60 % 60, rest % 60);
    return buffer;
}

struct DayEvent {
    const char* name;
    std::optional<std::string> universal;  // "YYYY-MM-DD HH:MM:SS", none where it does not occur
};

// The day's events in Universal Time for scripts that compare them with other ephemerides.
std::vector<DayEvent> DayEvents(double day, long double latitude, long double eastLongitude) {
    // The astro functions take longitude positive to the west, so 10 degrees east is passed as
    // -10.
    const long double west = -eastLongitude;
    std::vector<DayEvent> events;
    // A result of 0 and an E_NoRiseSet both leave the event without a time. Every event is still
    // pushed, so the list always has the same sixteen names in the same order.
    const auto line = [&events](const char* name, const std::function<double()>& event) {
        std::optional<std::string> text;
        try {
            const double when = event();
            if (when != 0) text = UniversalText(when);
        } catch (const astro::E_NoRiseSet&) {
        }
        events.push_back({name, text});
    };
    using namespace astro;
    line("sunrise", [&] { return SunriseTime(day, latitude, west); });
    line("suntransit", [&] { return SunTransitTime(day, latitude, west); });
    line("sunset", [&] { return SunsetTime(day, latitude, west); });
    line("moonrise", [&] { return MoonriseTime(day, latitude, west); });
    line("moontransit", [&] { return MoonTransitTime(day, latitude, west); });
    line("moonset", [&] { return MoonsetTime(day, latitude, west); });
    line("civildawn", [&] { return CivilDawn(day, latitude, west); });
    line("civildusk", [&] { return CivilDusk(day, latitude, west); });
    line("nauticaldawn", [&] { return NauticalDawn(day, latitude, west); });
    line("nauticaldusk", [&] { return NauticalDusk(day, latitude, west); });
    line("astronomicaldawn", [&] { return AstronomicalDawn(day, latitude, west); });
    line("astronomicaldusk", [&] { return AstronomicalDusk(day, latitude, west); });
    // The seasons are those of the calendar year of the day, even when the day falls after the
    // December solstice.
    const auto year = static_cast<std::int16_t>(DecodeSerialDate(day).year);
    line("marchequinox", [&] { return SeasonStart(year, ssSpring); });
    line("junesolstice", [&] { return SeasonStart(year, ssSummer); });
    line("septemberequinox", [&] { return SeasonStart(year, ssAutumn); });
    line("decembersolstice", [&] { return SeasonStart(year, ssWinter); });
    return events;
}

// The Earth line is computed for the serial day itself, that is 0h of the date, and follows the
// sixteen event lines.
void PrintEvents(double day, long double latitude, long double eastLongitude) {
    for (const DayEvent& event : DayEvents(day, latitude, eastLongitude))
        std::printf("%s\t%s\n", event.name, event.universal.value_or("none").c_str());
    const astro::THeliocentric earth = astro::EarthHeliocentric(day);
    std::printf("earth\t%.10f\t%.10f\t%.12f\n", static_cast<double>(earth.L), static_cast<double>(earth.B),
                static_cast<double>(earth.R));
}

// The date and place every astro JSON document begins with.
void PlaceMembers(JsonWriter& writer, double day, const astro::TAstroReportInput& in) {
    // The date comes from the day serial; the city is empty when --lat and --lon gave the place.
    const astro::CalendarDate d = astro::DecodeSerialDate(day);
    writer.Key("date").String(IsoDate(d.year, d.month, d.day));
    writer.Key("city").String(in.cityName);
    writer.Key("latitude").Number(static_cast<double>(in.latitude));
    writer.Key("longitude").Number(static_cast<double>(in.longitude));
    writer.Key("zoneHours").Integer(in.zoneHours);
}

void PrintEventsJson(double day, const astro::TAstroReportInput& in) {
    JsonWriter writer;
    writer.BeginObject();
    PlaceMembers(writer, day, in);
    writer.Key("events").BeginObject();
    for (const DayEvent& event : DayEvents(day, in.latitude, in.longitude)) {
        writer.Key(event.name);
        // An offset of 0 gives the instant with "+00:00"; events that do not occur become JSON
        // null.
        if (event.universal)
            writer.String(IsoInstant(*event.universal, 0));
        else
            writer.Null();
    }
    writer.EndObject();
    const astro::THeliocentric earth = astro::EarthHeliocentric(day);
    writer.Key("earth").BeginObject();
    writer.Key("longitude")
        .Number(static_cast<double>(earth.L))
        .Key("latitude")
        .Number(static_cast<double>(earth.B));
    writer.Key("radius").Number(static_cast<double>(earth.R)).EndObject();
    writer.EndObject().Print();
}

// The report's value texts by name, in the order the report shows them.
struct ReportText {
    const char* name;
    std::string astro::TAstroValues::*text;
};
constexpr ReportText kReportTexts[] = {
    {"title", &astro::TAstroValues::title},
    {"dateLine", &astro::TAstroValues::dateLine},
    {"latitude", &astro::TAstroValues::latitudeText},
    {"longitude", &astro::TAstroValues::longitudeText},
    {"julianDate", &astro::TAstroValues::julianDate},
    {"sunDistanceKm", &astro::TAstroValues::sunDistanceKm},
    {"sunDistanceMiles", &astro::TAstroValues::sunDistanceMiles},
    {"moonDistance", &astro::TAstroValues::moonDistance},
    {"moonAge", &astro::TAstroValues::moonAge},
    {"litFraction", &astro::TAstroValues::litFraction},
    {"lunation", &astro::TAstroValues::lunation},
    {"sunRise", &astro::TAstroValues::sunRise},
    {"sunTransit", &astro::TAstroValues::sunTransit},
    {"sunSet", &astro::TAstroValues::sunSet},
    {"daylight", &astro::TAstroValues::daylight},
    {"civilStart", &astro::TAstroValues::civilStart},
    {"civilEnd", &astro::TAstroValues::civilEnd},
    {"nauticalStart", &astro::TAstroValues::nauticalStart},
    {"nauticalEnd", &astro::TAstroValues::nauticalEnd},
    {"astronomicalStart", &astro::TAstroValues::astronomicalStart},
    {"astronomicalEnd", &astro::TAstroValues::astronomicalEnd},
    {"moonRise", &astro::TAstroValues::moonRise},
    {"moonTransit", &astro::TAstroValues::moonTransit},
    {"moonSet", &astro::TAstroValues::moonSet},
    {"currentPhaseName", &astro::TAstroValues::currentPhaseName},
    {"currentPhaseDate", &astro::TAstroValues::currentPhaseDate},
    {"nextPhaseName", &astro::TAstroValues::nextPhaseName},
    {"nextPhaseDate", &astro::TAstroValues::nextPhaseDate},
    {"nextSunEclipseDate", &astro::TAstroValues::nextSunEclipseDate},
    {"nextSunEclipseKind", &astro::TAstroValues::nextSunEclipseKind},
    {"nextMoonEclipse", &astro::TAstroValues::nextMoonEclipse},
    {"sunSubtends", &astro::TAstroValues::sunSubtends},
    {"moonSubtends", &astro::TAstroValues::moonSubtends},
    {"nextPerigee", &astro::TAstroValues::nextPerigee},
    {"nextApogee", &astro::TAstroValues::nextApogee},
    {"elevation", &astro::TAstroValues::elevation},
    {"azimuth", &astro::TAstroValues::azimuth},
    {"positionNote", &astro::TAstroValues::positionNote},
};

void PrintReportJson(double day, const astro::TAstroReportInput& in, const astro::TAstroValues& values) {
    JsonWriter writer;
    writer.BeginObject();
    PlaceMembers(writer, day, in);
    writer.Key("report").BeginObject();
    // The fixed texts come first, then "seasons" as an array of caption, thisYear and nextYear for
    // each row.
    for (const ReportText& text : kReportTexts) writer.Key(text.name).String(values.*text.text);
    writer.Key("seasons").BeginArray();
    for (const astro::TSeasonRow& row : values.seasons) {
        writer.BeginObject().Key("caption").String(row.caption).Key("thisYear").String(row.thisYear);
        writer.Key("nextYear").String(row.nextYear).EndObject();
    }
    writer.EndArray().EndObject().EndObject().Print();
}

}  // namespace

// Without a PDF writer, --pdf is handed on to the Qt module.
int RunAstroCommand(const Args& args) { return RunAstroCommand(args, nullptr); }

// Order: arguments, settings, place, formats and zone, date, then either the events or the report
// for date and time.
int RunAstroCommand(const Args& args, AstroPdfWriter writePdf) {
    AstroOptions o;
    if (const std::optional<std::string> error = ParseArguments(args, o)) return UsageError(kCommand, *error);
    // The same arguments are run again in the Qt module, which has a PDF writer.
    if (o.pdf && !writePdf) return RunInQtModule(kCommand, args);

    const IniFile ini(SettingsPathOrDefault(o.settingsPath));
    const auto text = [&](std::string_view section, std::string_view key) {
        return ReadSettingText(ini, section, key, SettingsReader::AstronomicalWindow);
    };
    const auto integer = [&](std::string_view key) {
        return ReadSettingInteger(ini, kSettingsSection, key, SettingsReader::AstronomicalWindow);
    };
    const auto boolean = [&](std::string_view key) {
        return ReadSettingBool(ini, kSettingsSection, key, SettingsReader::AstronomicalWindow);
    };

    astro::TAstroReportInput in;
    in.cityName = text(kLocationSection, "CityName");
    // A latitude or longitude that does not read becomes 0.
    in.latitude = ParseNumber(text(kLocationSection, "Latitude")).value_or(0);
    in.longitude = ParseNumber(text(kLocationSection, "Longitude")).value_or(0);
    // --city and then --lat/--lon override the settings place; ParseArguments already refused the
    // two together. Coordinates clear the city name.
    if (o.city) {
        std::string error;
        const std::optional<CityEntry> city = FindCity(*o.city, error);
        if (!city) return UsageError(kCommand, error);
        in.cityName = city->name;
        in.latitude = ParseNumber(city->latitude).value_or(0);
        in.longitude = ParseNumber(city->longitude).value_or(0);
    } else if (o.latitude) {
        in.cityName.clear();
        in.latitude = *o.latitude;
        in.longitude = *o.longitude;
    }
    in.dateFormat = o.dateFormat.value_or(integer("DateFormat"));
    // These switches can only be turned on: a true setting cannot be turned off from the command
    // line.
    in.minorPhases = o.minorPhases || boolean("MinorPhases");
    in.twelveHour = o.twelveHour || SystemTwelveHourClock();
    // Without --zone-hours, the system time zone and the "DSTCorrection" setting decide the hours,
    // through TimeZoneBias with its sign reversed.
    in.zoneHours = o.zoneHours.value_or(
        -TimeZoneBiasHours(TimeZoneBias(SystemTimeZoneFacts(), boolean("DSTCorrection"))));

    const SystemClock clock;
    const double localNow = clock.LocalNow();
    // The local date of the clock, unless --date replaces it. The events always use this day and
    // ignore --time.
    double day = std::floor(localNow);
    if (o.date) {
        const std::optional<double> parsed = ParseIsoDateSerial(*o.date);
        if (!parsed) return UsageError(kCommand, "--date takes a date YYYY-MM-DD of 1753 to 2078");
        day = *parsed;
    }
    if (o.events) {
        if (o.json)
            PrintEventsJson(day, in);
        else
            PrintEvents(day, in.latitude, in.longitude);
        return 0;
    }
    // Without --time, both the local time of day and the universal hours come from the clock.
    double timeOfDay = localNow - std::floor(localNow);
    double universalHours = (clock.UtcNow() - std::floor(clock.UtcNow())) * 24;
    if (o.time) {
        const std::optional<double> parsed = ParseTime(*o.time);
        if (!parsed) return UsageError(kCommand, "--time takes a time HH:MM or HH:MM:SS");
        timeOfDay = *parsed;
        // Universal time is local time minus the zone. For example, 06:00 in zone 2 gives 0.25 -
        // 0.0833 = 0.1667, that is 4 hours. 01:00 in zone 2 falls before midnight, and the floor
        // turns it into 23 hours.
        const double universal = day + timeOfDay - in.zoneHours / 24.0;
        universalHours = (universal - std::floor(universal)) * 24;
    }
    // windowDate holds the local date and time, while universalHours holds only the hour of day in
    // Universal Time.
    in.windowDate = day + timeOfDay;
    in.universalHours = universalHours;

    const astro::TAstroValues values = astro::ComputeAstroValues(in);
    // The PDF writer's result becomes the exit code.
    if (o.pdf) return writePdf(values, *o.pdf);
    if (o.json) {
        PrintReportJson(day, in, values);
        return 0;
    }
    std::fputs(astro::AstroReportText(values).c_str(), stdout);
    return 0;
}

}  // namespace orvanto::cli
