// The astronomical report: what is computed for which label, the time conventions and
// the value texts, shared by the data window, the printed report and the command line.
#include "astronomy/astro_report.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "astronomy/eclipses.h"
#include "astronomy/errors.h"
#include "astronomy/julian_day.h"
#include "astronomy/moon_illumination.h"
#include "astronomy/moon_phases.h"
#include "astronomy/moon_position.h"
#include "astronomy/perigee_apogee.h"
#include "astronomy/rise_set.h"
#include "astronomy/seasons.h"
#include "astronomy/solar_position.h"
#include "astronomy/sun_horizontal.h"
#include "astronomy/twilight.h"
#include "calendar/date_text.h"
#include "calendar/twelve_hour.h"

namespace orvanto::astro {

namespace {

constexpr long long kMillisecondsPerDay = 86400000;

std::string Format(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// A serial date split into its calendar date and time of day, rounded to the millisecond.
struct DateTimeParts {
    CalendarDate date;
    int hours = 0, minutes = 0, seconds = 0;
};

DateTimeParts SplitSerial(double serial) {
    const SerialDateTime t = DecodeSerialDateTime(serial);
    return {t.date, t.hour, t.minute, t.second};
}

class ReportBuilder {
public:
    explicit ReportBuilder(const TAstroReportInput& input) : in_(input) {}

    // A zero serial stays zero, so a twilight stored as 0 for "none" is not moved by the zone
    // offset into a real-looking time. Otherwise the zone is added as a day fraction: zoneHours 2
    // adds 2 / 24 = 0.0833 day.
    double ToLocal(double x) const { return x == 0 ? 0 : x + in_.zoneHours / 24.0; }
    double ToUniversal(double x) const { return x - in_.zoneHours / 24.0; }

    std::string Date(double serial) const {
        const DateTimeParts p = SplitSerial(serial);
        return DateText(p.date.year, p.date.month, p.date.day, in_.dateFormat);
    }
    std::string LongTime(double serial) const {
        const DateTimeParts p = SplitSerial(serial);
        return LongTimeText(p.hours, p.minutes, p.seconds, in_.twelveHour);
    }
    std::string ShortTime(double serial) const {
        const DateTimeParts p = SplitSerial(serial);
        return ShortTimeText(p.hours, p.minutes, in_.twelveHour);
    }
    std::string DateAndLongTime(double serial, const char* separator) const {
        return Date(serial) + separator + LongTime(serial);
    }

    // The local time text of a rise, transit or set, or the no-rise-set text.
    std::string EventTime(const std::function<double()>& event) const {
        // The event runs inside the try, so an E_NoRiseSet from it becomes its message text. Any
        // other exception passes on to the caller.
        try {
            return LongTime(ToLocal(event()));
        } catch (const E_NoRiseSet& e) {
            return e.what();
        }
    }

    // This is a reference to the caller's input, so a builder must not outlive the input it was
    // built from; ComputeValues makes one per call.
    const TAstroReportInput& in_;
};

// Either missing event gives the no-rise-set text, because a length cannot be formed from one end.
std::string DaylightText(const TSunDay& sun) {
    if (!sun.rise || !sun.set) return kNoRiseSetText;
    const double rise = *sun.rise;
    const double set = *sun.set;
    double length = set - rise;
    // When the set falls before the rise in the day, the length is the rest of the day (up to its
    // last millisecond) plus the set. Rise 0.75 and set 0.25 give about 0.5 day, one millisecond
    // short.
    if (set < rise) length = (86399999.0 / kMillisecondsPerDay) - rise + set;
    // The length is below one day, so only the time-of-day fields of the split are read.
    const DateTimeParts p = SplitSerial(length);
    return Format("%2.2d:%2.2d:%2.2d", p.hours, p.minutes, p.seconds);
}

// E_NoRiseSet becomes an empty optional, so TSunDay can hold "no event" and be cached. Other
// exceptions propagate.
std::optional<double> EventOrNone(const std::function<double()>& event) {
    try {
        return event();
    } catch (const E_NoRiseSet&) {
        return std::nullopt;
    }
}

// The index order spring, summer, autumn, winter is the one ComputeValues pairs with its season
// captions.
TSeasonInstants ComputeSeasons(int year) {
    static constexpr TSeason kOrder[4] = {ssSpring, ssSummer, ssAutumn, ssWinter};
    TSeasonInstants s;
    s.year = year;
    for (int i = 0; i < 4; ++i) {
        s.thisYear[i] = SeasonStart(static_cast<std::int16_t>(year), kOrder[i]);
        s.nextYear[i] = SeasonStart(static_cast<std::int16_t>(year + 1), kOrder[i]);
    }
    return s;
}

TSunDay ComputeSunDay(double t, long double phi, long double west) {
    TSunDay d;
    // floor(t), latitude and west longitude are the key that Compute compares before reusing this
    // day.
    d.day = std::floor(t);
    d.latitude = phi;
    d.westLongitude = west;
    d.rise = EventOrNone([&] { return SunriseTime(t, phi, west); });
    d.transit = EventOrNone([&] { return SunTransitTime(t, phi, west); });
    d.set = EventOrNone([&] { return SunsetTime(t, phi, west); });
    // The twilight slots go dawn then dusk for civil, nautical and astronomical. ComputeValues
    // reads them in that same order.
    d.twilight[0] = CivilDawn(t, phi, west);
    d.twilight[1] = CivilDusk(t, phi, west);
    d.twilight[2] = NauticalDawn(t, phi, west);
    d.twilight[3] = NauticalDusk(t, phi, west);
    d.twilight[4] = AstronomicalDawn(t, phi, west);
    d.twilight[5] = AstronomicalDusk(t, phi, west);
    return d;
}

// These are declared here because TAstroReport::Compute uses them before their definitions further
// down this file.
TPhaseSpan ComputePhaseSpan(double u, bool minorPhases);

TAstroValues ComputeValues(const TAstroReportInput& in, const TSeasonInstants& seasons, const TSunDay& sun,
                           const TPhaseSpan& phases);

}  // namespace

std::string MoonAgeText(long double age) {
    const long double days = std::trunc(age);
    const DateTimeParts p = SplitSerial(static_cast<double>(age - days));
    return Format("%d", static_cast<int>(days)) + " days " + Format("%2.2d", p.hours) + " hours " +
           Format("%2.2d", p.minutes) + " minutes ";
}

namespace {

struct PhaseChoice {
    TMoonPhase phase = mpNewMoon;
    double when = 0;
};

// The phase whose latest (or earliest) occurrence lies nearest the instant, over the
// principal phases and, when asked, the intermediate ones.
PhaseChoice NearestPhase(double u, bool minorPhases, bool before) {
    // Depending on the direction, each phase's occurrence is looked up at or before the instant,
    // or at or after it.
    const auto at = [&](TMoonPhase p) { return before ? PhaseOnOrBefore(p, u) : PhaseOnOrAfter(p, u); };
    // New moon is the first candidate, so it is the answer when no later-listed phase beats it.
    PhaseChoice kept{mpNewMoon, at(mpNewMoon)};
    constexpr TMoonPhase kOrder[] = {mpWaxingCrescent, mpFirstQuarter, mpWaxingGibbous, mpFullMoon,
                                     mpWaningGibbous,  mpLastQuarter,  mpWaningCrescent};
    for (const TMoonPhase phase : kOrder) {
        // The intermediate phases are the odd TMoonPhase values here; they are skipped unless
        // minorPhases is set.
        const bool minor = phase % 2 == 1;
        if (minor && !minorPhases) continue;
        const double when = at(phase);
        // Looking back, the latest instant wins; looking ahead, the earliest wins. Ties keep the
        // phase already held, except that the waxing crescent also wins a tie with the kept phase
        // when looking back.
        const bool better =
            before ? (phase == mpWaxingCrescent ? when >= kept.when : when > kept.when) : when < kept.when;
        if (better) kept = {phase, when};
    }
    return kept;
}

// The arcseconds become degrees with four decimals: 1920 gives 0.5333.
std::string SubtendsText(long double arcseconds, const TNumberFormat& format) {
    return DecimalText(arcseconds / 3600.0L, 4, format);
}

// Only leading blanks are removed; a text of blanks alone becomes empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string LongDateLine(double serial, const ReportBuilder& builder, int dateFormat) {
    static const char* const kWeekdays[] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                            "Wednesday", "Thursday", "Friday"};
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    const DateTimeParts p = SplitSerial(serial);
    // Serial 0 (30 December 1899) was a Saturday.
    const long long day = static_cast<long long>(std::floor(serial));
    // Adding 7 keeps negative serials in range: serial -1 gives (-1 % 7 + 7) % 7 = 6, Friday.
    const char* weekday = kWeekdays[((day % 7) + 7) % 7];
    // The month must be 1 to 12 to index the table.
    const char* month = kMonths[p.date.month - 1];
    const std::string date = MonthFirst(dateFormat)
                                 ? Format("%s, %s %d, %d", weekday, month, p.date.day, p.date.year)
                                 : Format("%s, %d %s %d", weekday, p.date.day, month, p.date.year);
    return date + ", " + builder.ShortTime(serial);
}

}  // namespace

// With the twelve-hour flag the hours 12 to 23 are "pm" (12 stays 12, 13 becomes 01) and
// 00 to 11 "am": the report's noon rule keeps midnight at 00.
std::string LongTimeText(int hours, int minutes, int seconds, bool twelveHour) {
    // Without the flag the time is 24-hour with two-digit fields, for example 07:05:09.
    if (!twelveHour) return Format("%2.2d:%2.2d:%2.2d", hours, minutes, seconds);
    const TwelveHourTime shown = ToTwelveHour(hours, NoonRule::ZeroMidnight);
    return Format("%2.2d:%2.2d:%2.2d", shown.hour, minutes, seconds) + (shown.afternoon ? " pm" : " am");
}

std::string ShortTimeText(int hours, int minutes, bool twelveHour) {
    if (!twelveHour) return Format("%2.2d:%2.2d", hours, minutes);
    const TwelveHourTime shown = ToTwelveHour(hours, NoonRule::ZeroMidnight);
    return Format("%2.2d:%2.2d", shown.hour, minutes) + (shown.afternoon ? " pm" : " am");
}

std::string CompassText(long double a) {
    struct Sector {
        long double from, to;
        const char* name;
    };
    static constexpr Sector kSectors[] = {
        {337.5L, 360, "N"},     {0, 22.5L, "N"},        {22.5L, 67.5L, "NE"},
        {67.5L, 112.5L, "E"},   {112.5L, 157.5L, "SE"}, {157.5L, 202.5L, "S"},
        {202.5L, 247.5L, "SW"}, {247.5L, 292.5L, "W"},  {292.5L, 337.5L, "NW"},
    };
    for (const Sector& s : kSectors)
        if (a >= s.from && a < s.to) return s.name;
    return "??";
}

// Whole degrees, then the minutes rounded (ties to even) without carrying into the degrees.
std::string AngleText(long double value, const std::string& positive, const std::string& negative) {
    const long double magnitude = std::fabs(value);
    const long double degrees = std::trunc(magnitude);
    // Because minutes are not carried into the degrees, 51.9999 gives 51 degrees and
    // nearbyint(59.994) = 60 minutes.
    const long double minutes = std::nearbyint((magnitude - degrees) * 60);
    // The hemisphere suffix follows the sign of the value; the number itself is written from the
    // magnitude.
    return Format("%d", static_cast<int>(degrees)) + "\xC2\xB0 " + Format("%d", static_cast<int>(minutes)) +
           "'" + (value >= 0 ? positive : negative);
}

namespace {

// The digits of "%.*f" (no sign) split at the point.
struct FixedDigits {
    std::string sign, whole, fraction;  // the fraction without the point
};

// The value is printed as a double with the given count of decimals. With 0 decimals there is no
// point and the fraction stays empty.
FixedDigits SplitFixed(long double value, int decimals) {
    std::string digits = Format("%.*f", decimals, static_cast<double>(value));
    FixedDigits split;
    if (!digits.empty() && digits[0] == '-') {
        // The sign is kept apart so that digit grouping counts only digits.
        split.sign = "-";
        digits.erase(0, 1);
    }
    const auto point = digits.find('.');
    split.whole = digits.substr(0, point);
    if (point != std::string::npos) split.fraction = digits.substr(point + 1);
    return split;
}

std::string JoinFixed(const FixedDigits& split, const std::string& whole, const TNumberFormat& format) {
    // The decimal mark is added only when there are decimals; the caller supplies the whole part,
    // grouped or not.
    return split.sign + whole + (split.fraction.empty() ? "" : format.decimalPoint + split.fraction);
}

}  // namespace

std::string NumberText(long double value, int decimals, const TNumberFormat& format) {
    const FixedDigits split = SplitFixed(value, decimals);
    std::string whole = split.whole;
    // Separators are inserted every three digits from the right. "2460411" takes one at 4, giving
    // "2460,411", then one at 1, giving "2,460,411". Each insert lies left of the previous one, so
    // earlier positions stay valid.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, format.groupSeparator);
    return Trim(JoinFixed(split, whole, format));
}

std::string DecimalText(long double value, int decimals, const TNumberFormat& format) {
    const FixedDigits split = SplitFixed(value, decimals);
    // These are the same digits as NumberText without grouping, so 1234.5 with 2 decimals gives
    // "1234.50".
    return JoinFixed(split, split.whole, format);
}

// A fresh TAstroReport has no cached parts, so every value is computed.
TAstroValues ComputeAstroValues(const TAstroReportInput& in) { return TAstroReport().Compute(in); }

TAstroValues TAstroReport::Compute(const TAstroReportInput& in) {
    const double t = in.windowDate;
    // The year is taken from the local window date and decides whether the cached seasons still
    // apply.
    const int year = SplitSerial(t).date.year;
    if (!seasons_ || seasons_->year != year) seasons_ = ComputeSeasons(year);
    // The input keeps east-positive longitude, but the sun and moon functions here take west
    // longitude, so the sign is flipped.
    const long double west = -in.longitude;
    // The sun's day is recomputed when the calendar day, the latitude or the west longitude
    // differs from the cached one.
    if (!sunDay_ || sunDay_->day != std::floor(t) || sunDay_->latitude != in.latitude ||
        sunDay_->westLongitude != west)
        sunDay_ = ComputeSunDay(t, in.latitude, west);
    // The phase search works in Universal Time, so the zone offset is taken off the local date.
    const double u = t - in.zoneHours / 24.0;
    // The span is reused only while u lies strictly between the two phase instants and minorPhases
    // is unchanged. Reaching a phase instant exactly forces a new search, and the negated
    // comparisons also force one when a stored instant is NaN.
    if (!phases_ || phases_->minorPhases != in.minorPhases || !(phases_->current < u) || !(u < phases_->next))
        phases_ = ComputePhaseSpan(u, in.minorPhases);
    return ComputeValues(in, *seasons_, *sunDay_, *phases_);
}

namespace {

TPhaseSpan ComputePhaseSpan(double u, bool minorPhases) {
    const PhaseChoice current = NearestPhase(u, minorPhases, true);
    const PhaseChoice next = NearestPhase(u, minorPhases, false);
    // The flag is stored with the span so that a change of minorPhases in Compute invalidates it.
    return {minorPhases, current.phase, next.phase, current.when, next.when};
}

TAstroValues ComputeValues(const TAstroReportInput& in, const TSeasonInstants& seasons, const TSunDay& sun,
                           const TPhaseSpan& phases) {
    const ReportBuilder b(in);
    const double t = in.windowDate;
    const long double phi = in.latitude;
    const long double west = -in.longitude;
    TAstroValues v;

    // With an empty city name the title has no "for" part.
    v.title = in.cityName.empty() ? "Astronomical Data" : "Astronomical Data for " + in.cityName;
    const TNumberFormat& nf = in.numberFormat;
    v.julianDate = NumberText(SerialToJulianDay(t), 4, nf);

    const long double sunKm = SunDistanceAU(t) * kAstronomicalUnitKm;
    v.sunDistanceKm = NumberText(sunKm, 0, nf) + " km";
    // Miles are the kilometres times 0.625: 150,000,000 km gives 93,750,000 miles.
    v.sunDistanceMiles = "(" + NumberText(sunKm * 0.625L, 0, nf) + " miles)";
    const long double moonKm = MoonDistance(t);
    v.moonDistance = NumberText(moonKm, 2, nf) + " km  (" + NumberText(moonKm * 0.625L, 2, nf) + " miles)";
    v.moonAge = MoonAgeText(MoonAge(t));
    // The lit fraction is turned into a percentage with two decimals.
    v.litFraction = NumberText(MoonLitFraction(t) * 100, 2, nf) + " %";
    // The lunation number is cut to an integer by the cast, not rounded.
    v.lunation = Format("%d", static_cast<int>(LunationNumber(t)));

    // Seasons of this year and the next; in the southern hemisphere the same instants carry
    // the opposite season's names.
    static constexpr const char* kNorth[4] = {
        "Spring Equinox:", "Summer Solstice:", "Autumn Equinox:", "Winter Solstice:"};
    static constexpr const char* kSouth[4] = {
        "Autumn Equinox:", "Winter Solstice:", "Spring Equinox:", "Summer Solstice:"};
    for (int i = 0; i < 4; ++i) {
        // A latitude of exactly 0 takes the northern names.
        v.seasons[i].caption = phi >= 0 ? kNorth[i] : kSouth[i];
        v.seasons[i].thisYear = b.DateAndLongTime(b.ToLocal(seasons.thisYear[i]), ", ");
        v.seasons[i].nextYear = b.DateAndLongTime(b.ToLocal(seasons.nextYear[i]), ", ");
    }

    // An empty optional, stored when E_NoRiseSet was thrown, shows the no-rise-set text.
    const auto sunEvent = [&](const std::optional<double>& when) {
        return when ? b.LongTime(b.ToLocal(*when)) : std::string(kNoRiseSetText);
    };
    v.sunRise = sunEvent(sun.rise);
    v.sunTransit = sunEvent(sun.transit);
    v.sunSet = sunEvent(sun.set);
    v.daylight = DaylightText(sun);

    // The pointer order matches the TSunDay twilight slots: civil, nautical, astronomical, each
    // dawn then dusk.
    std::string* const twilightTexts[6] = {&v.civilStart,  &v.civilEnd,          &v.nauticalStart,
                                           &v.nauticalEnd, &v.astronomicalStart, &v.astronomicalEnd};
    for (int i = 0; i < 6; ++i) *twilightTexts[i] = b.LongTime(b.ToLocal(sun.twilight[i]));

    // Moon events are computed on every call and never cached; a moon that does not rise or set
    // shows the exception's text.
    v.moonRise = b.EventTime([&] { return MoonriseTime(t, phi, west); });
    v.moonTransit = b.EventTime([&] { return MoonTransitTime(t, phi, west); });
    v.moonSet = b.EventTime([&] { return MoonsetTime(t, phi, west); });

    const auto phaseDate = [&](double when) {
        // The phase instant is shifted to local time once for the date and once for the short
        // time.
        return b.Date(b.ToLocal(when)) + ",  " + b.ShortTime(b.ToLocal(when));
    };
    v.currentPhaseName = std::string(MoonPhaseName(static_cast<TMoonPhase>(phases.currentPhase))) + ",";
    v.currentPhaseDate = phaseDate(phases.current);
    v.nextPhaseName = std::string(MoonPhaseName(static_cast<TMoonPhase>(phases.nextPhase))) + ",";
    v.nextPhaseDate = phaseDate(phases.next);

    // The eclipse searches start from the window date; the date and the kind are kept as separate
    // texts for the sun but joined into one text for the moon.
    const EclipseFound sunEclipse = NextEclipse(t, EclipseType::Solar);
    v.nextSunEclipseDate = b.DateAndLongTime(b.ToLocal(sunEclipse.date), ",  ");
    v.nextSunEclipseKind = EclipseKindText(sunEclipse.kind);
    const EclipseFound moonEclipse = NextEclipse(t, EclipseType::Lunar);
    v.nextMoonEclipse =
        b.DateAndLongTime(b.ToLocal(moonEclipse.date), ",  ") + ",  " + EclipseKindText(moonEclipse.kind);

    v.sunSubtends = SubtendsText(SunDiameter(t), nf);
    v.moonSubtends = SubtendsText(MoonDiameter(t), nf);

    v.nextPerigee = b.DateAndLongTime(b.ToLocal(NextPerigee(t)), ",  ");
    v.nextApogee = b.DateAndLongTime(b.ToLocal(NextApogee(t)), ",  ");

    // Elevation and azimuth use the clock's Universal Time hours, not the window date's time of
    // day.
    const THorizontal now = SunHorizontalNow(t, in.universalHours, phi, west);
    v.elevation = DecimalText(now.Elevation, 2, nf) + " deg";
    v.azimuth = DecimalText(now.Azimuth, 2, nf) + "  (" + CompassText(now.Azimuth) + ")";
    // A negative elevation means the sun is below the horizon, and the note says so.
    v.positionNote = now.Elevation >= 0 ? "" : "(not visible)";

    v.latitudeText = AngleText(in.latitude, " N", " S");
    // Longitude is east positive, so a negative value is written with " W".
    v.longitudeText = AngleText(in.longitude, " E", " W");
    v.dateLine = LongDateLine(t, b, in.dateFormat);
    return v;
}

}  // namespace

std::vector<TReportLine> AstroReportLines(const TAstroValues& v) {
    // Rows are line-height units, and skipped numbers become blank lines. The title is bold at 14
    // points and the section headings bold at 10. The miles, phase dates, subtends and position
    // note are not printed.
    std::vector<TReportLine> lines = {
        {0, "Orvanto Astronomical Report", true, 14},
        {3, "Date", true, 10},
        {4, v.dateLine},
        {5, "Julian Date: " + v.julianDate},
        {7, "Location", true, 10},
        {8, "Latitude: " + v.latitudeText},
        {9, "Longitude: " + v.longitudeText},
        {11, "The Moon", true, 10},
        {12, "Current phase: " + v.currentPhaseName},
        {13, "Moon rise: " + v.moonRise},
        {14, "Moon transit: " + v.moonTransit},
        {15, "Moon set: " + v.moonSet},
        {16, "Lit fraction: " + v.litFraction},
        {17, "Age of Moon: " + v.moonAge},
        {18, "Lunation: " + v.lunation},
        {19, "Next phase: " + v.nextPhaseName},
        {20, "Distance: " + v.moonDistance},
        {21, "Next eclipse: " + v.nextMoonEclipse},
        {22, "Next perigee: " + v.nextPerigee},
        {23, "Next apogee: " + v.nextApogee},
        {25, "The Sun", true, 10},
        {26, "Sun rise: " + v.sunRise},
        {27, "Sun transit: " + v.sunTransit},
        {28, "Sun set: " + v.sunSet},
        {29, "Daylight: " + v.daylight},
        {30, "Distance: " + v.sunDistanceKm},
        {31, "Elevation: " + v.elevation},
        {32, "Azimuth: " + v.azimuth},
        {33, "Next eclipse: " + v.nextSunEclipseDate + ", " + v.nextSunEclipseKind},
        {34, "Civil twilight start: " + v.civilStart},
        {35, "Civil twilight end: " + v.civilEnd},
        {36, "Nautical twilight start: " + v.nauticalStart},
        {37, "Nautical twilight end: " + v.nauticalEnd},
        {38, "Astronomical twilight start: " + v.astronomicalStart},
        {39, "Astronomical twilight end: " + v.astronomicalEnd},
        {41, "The Seasons", true, 10},
    };
    for (int i = 0; i < 4; ++i) {
        const TSeasonRow& s = v.seasons[i];
        // The season rows follow their heading at rows 42 to 45, in the stored season order.
        lines.push_back({42 + i, s.caption + "  " + s.thisYear + ", " + s.nextYear});
    }
    return lines;
}

std::string AstroReportText(const TAstroValues& values) {
    std::string text;
    int row = 0;
    for (const TReportLine& line : AstroReportLines(values)) {
        // Rows skipped since the last line are filled with empty lines. Rows 0 then 3 give the
        // title, two blank lines and row 3. Rows must ascend; a row not above the current one
        // follows with no gap.
        for (; row < line.row; ++row) text += "\n";
        text += line.text + "\n";
        row = line.row + 1;
    }
    return text;
}

}  // namespace orvanto::astro
