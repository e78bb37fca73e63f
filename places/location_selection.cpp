/*
 * Models the location page's state and rules without its widgets: which library region and place,
 * or which typed-in custom location, is chosen, the boxes that show it, and how it is checked and
 * stored. Load resets everything and then replays the Click methods the tree uses, so the boxes
 * come out as if the user had clicked. Check reads only boxes_ and the custom flag. CheckAndWrite
 * runs Check and, only when it passes, Write turns the boxes back into the stored keys.
 * ShowCoordinates does the reverse, splitting coordinate text into degree and minute boxes and
 * hemisphere choices.
 */
#include "places/location_selection.h"

#include <utility>

#include "places/city_regions.h"
#include "places/coordinate_limits.h"
#include "places/coordinate_text.h"
#include "places/decimal_text.h"

namespace orvanto {

namespace {

// The settings section of every key read and written here.
constexpr const char* kLocationSection = "Location";

LocationFeedback Failure(const char* text, BeepKind beep, LocationField focus) {
    return {MessageKind::Error, text, beep, focus};
}

}  // namespace

const char* LocationFieldControlName(LocationField field) {
    switch (field) {
    case LocationField::Tree:
        return "TreeView1";
    case LocationField::Name:
        return "Edit2";
    case LocationField::LatitudeDegrees:
        return "Edit3";
    case LocationField::LongitudeDegrees:
        return "Edit4";
    case LocationField::LatitudeMinutes:
        return "Edit5";
    case LocationField::LongitudeMinutes:
        return "Edit6";
    }
    return "";
}

// Delegates to the RegionLists constructor with the library's regions.
LocationSelection::LocationSelection() : LocationSelection(LoadLibraryRegions()) {}

LocationSelection::LocationSelection(RegionLists regions) : regions_(std::move(regions)) {}

void LocationSelection::Load(const IniFile& settings) {
    const int region = settings.ReadInteger(kLocationSection, "RegionIndex", -1);
    const int city = settings.ReadInteger(kLocationSection, "CityIndex", -1);
    // Everything is reset first, so a second Load starts from nothing instead of keeping the
    // previous selection.
    region_ = -1;
    place_ = -1;
    custom_ = false;
    boxes_ = LocationBoxes{};
    rootExpanded_ = false;
    expandedRegion_ = -1;

    // ClickRegion sets the custom flag and default hemispheres, then the stored coordinates
    // overwrite the boxes and the south and west choices; only the root is expanded, and
    // expandedRegion_ stays -1.
    if (region == kCustomRegionIndex) {
        ClickRegion(kCustomRegionIndex);
        const std::string name = settings.ReadString(kLocationSection, "CityName", "Not defined");
        // A stored name of blanks only shows as "Not defined", the same as a missing key.
        boxes_.name = TrimBlanks(name).empty() ? "Not defined" : name;
        ShowCoordinates(settings.ReadString(kLocationSection, "Latitude", "0"),
                        settings.ReadString(kLocationSection, "Longitude", "0"));
        rootExpanded_ = true;
    } else if (region >= 0 && region < kCityRegionCount) {
        rootExpanded_ = true;
        expandedRegion_ = region;
        // A missing CityIndex (-1) selects the region's first place: RegionIndex 2 with no
        // CityIndex clicks place 0 of region 2.
        const int place = city == -1 ? 0 : city;
        // An index past the list selects nothing and leaves region_ at -1, but the region still
        // shows expanded.
        if (place >= 0 && static_cast<std::size_t>(place) < regions_[region].size()) {
            ClickPlace(region, place);
        }
    }
}

// Clears the selection and the boxes but leaves the south and west choices as they were.
void LocationSelection::ClickRoot() {
    custom_ = false;
    region_ = -1;
    place_ = -1;
    boxes_.region.clear();
    boxes_.name.clear();
    EmptyCoordinateBoxes();
}

void LocationSelection::ClickRegion(int region) {
    // Accepts 0 through kCustomRegionIndex; any other index leaves the state unchanged.
    if (region < 0 || region > kCustomRegionIndex) return;
    boxes_.name.clear();
    EmptyCoordinateBoxes();
    custom_ = region == kCustomRegionIndex;
    // Only custom mode resets the hemispheres, to north and west; a library region keeps the
    // previous choices until a place fills them.
    if (custom_) {
        boxes_.south = false;
        boxes_.west = true;
    }
    region_ = region;
    place_ = -1;
    boxes_.region = kRegionNames[region];
}

void LocationSelection::ClickPlace(int region, int place) {
    // Places exist only in library regions, so the custom index is refused here; a bad region or
    // place index ignores the click.
    if (region < 0 || region >= kCityRegionCount) return;
    const RegionList& list = regions_[region];
    if (place < 0 || static_cast<std::size_t>(place) >= list.size()) return;
    custom_ = false;
    region_ = region;
    place_ = place;
    boxes_.region = kRegionNames[region];
    boxes_.name = list[place].name;
    ShowCoordinates(list[place].latitude, list[place].longitude);
}

std::optional<LocationFeedback> LocationSelection::Check() const {
    // In library mode the boxes come from the library, so only a chosen place is required:
    // ClickPlace fills the name, while ClickRegion and ClickRoot empty it.
    if (!custom_) {
        if (TrimBlanks(boxes_.name).empty()) {
            return Failure(kSelectCityInRegion, BeepKind::Exclamation, LocationField::Tree);
        }
        return std::nullopt;
    }
    struct Box {
        const std::string* text;
        LocationField field;
        const char* notNumerical;
    };
    // The array order sets the order of failures: latitude before longitude, and degrees before
    // minutes within each.
    const Box boxes[] = {
        {&boxes_.latitudeDegrees, LocationField::LatitudeDegrees, kLatitudeNotNumerical},
        {&boxes_.latitudeMinutes, LocationField::LatitudeMinutes, kLatitudeNotNumerical},
        {&boxes_.longitudeDegrees, LocationField::LongitudeDegrees, kLongitudeNotNumerical},
        {&boxes_.longitudeMinutes, LocationField::LongitudeMinutes, kLongitudeNotNumerical},
    };
    for (const Box& box : boxes) {
        // An empty box holds no number either.
        if (!HasOnlyDigitsAndBlanks(*box.text) || !ParseWholeNumber(*box.text)) {
            return Failure(box.notNumerical, BeepKind::Simple, box.field);
        }
    }
    struct Axis {
        CoordinateAxis axis;
        const Box& degrees;
        const Box& minutes;
    };
    // Latitude is range-checked first; each ParseWholeNumber below has a value because the loop
    // above returned on any box that did not parse.
    for (const Axis& a : {Axis{CoordinateAxis::Latitude, boxes[0], boxes[1]},
                          Axis{CoordinateAxis::Longitude, boxes[2], boxes[3]}}) {
        switch (CheckCoordinateRange(a.axis, *ParseWholeNumber(*a.degrees.text),
                                     *ParseWholeNumber(*a.minutes.text))) {
        case CoordinateRangeFault::None:
            break;
        case CoordinateRangeFault::Degrees:
            return Failure(CoordinateRangeMessage(a.axis), BeepKind::Exclamation, a.degrees.field);
        case CoordinateRangeFault::Minutes:
            // Minutes outside 0–59 get the page's own text; MinutesAtLimit, minutes in range but
            // past the axis limit, gets the axis message; both focus the minutes box.
            return Failure(kLocationMinutesRange, BeepKind::Exclamation, a.minutes.field);
        case CoordinateRangeFault::MinutesAtLimit:
            return Failure(CoordinateRangeMessage(a.axis), BeepKind::Exclamation, a.minutes.field);
        }
    }
    // The name is checked last, so coordinate errors show before a missing name.
    if (TrimBlanks(boxes_.name).empty()) {
        return Failure(kMissingCityName, BeepKind::Exclamation, LocationField::Name);
    }
    return std::nullopt;
}

std::optional<LocationFeedback> LocationSelection::CheckAndWrite(IniFile& settings, Prompt& prompt,
                                                                 Sound& sound) {
    if (auto failure = Check()) {
        // Sound and message go out here; the caller uses the returned value only to move the
        // focus.
        Deliver(*failure, prompt, sound);
        return failure;
    }
    Write(settings);
    return std::nullopt;
}

void LocationSelection::Write(IniFile& settings) const {
    // Dereferenced unchecked because Write runs only after Check passed: in custom mode these
    // boxes were shown to parse, and in library mode they hold what ShowCoordinates put there.
    const int latitudeMinutes = *ParseWholeNumber(boxes_.latitudeMinutes);
    const int longitudeMinutes = *ParseWholeNumber(boxes_.longitudeMinutes);
    // Custom mode stores kCustomRegionIndex with CityIndex -1, so the next Load takes the custom
    // path and reads the name and coordinates back.
    settings.WriteInteger(kLocationSection, "RegionIndex", custom_ ? kCustomRegionIndex : region_);
    settings.WriteInteger(kLocationSection, "CityIndex", custom_ ? -1 : place_);
    settings.WriteString(kLocationSection, "CityName", boxes_.name);
    // Degrees go in as typed text and minutes as the parsed number, with the hemisphere choice as
    // the sign flag.
    settings.WriteString(kLocationSection, "Latitude",
                         LocationCoordinateText(boxes_.latitudeDegrees, latitudeMinutes, boxes_.south));
    settings.WriteString(kLocationSection, "Longitude",
                         LocationCoordinateText(boxes_.longitudeDegrees, longitudeMinutes, boxes_.west));
}

// The south and west choices are left alone; each caller sets them itself where needed.
void LocationSelection::EmptyCoordinateBoxes() {
    boxes_.latitudeDegrees.clear();
    boxes_.latitudeMinutes.clear();
    boxes_.longitudeDegrees.clear();
    boxes_.longitudeMinutes.clear();
}

// Each split value's negative flag becomes the south or west choice.
void LocationSelection::ShowCoordinates(const std::string& latitude, const std::string& longitude) {
    const DegreesMinutes lat = SplitCoordinateText(latitude);
    const DegreesMinutes lon = SplitCoordinateText(longitude);
    boxes_.latitudeDegrees = std::to_string(lat.degrees);
    boxes_.latitudeMinutes = std::to_string(lat.minutes);
    boxes_.south = lat.negative;
    boxes_.longitudeDegrees = std::to_string(lon.degrees);
    boxes_.longitudeMinutes = std::to_string(lon.minutes);
    boxes_.west = lon.negative;
}

}  // namespace orvanto
