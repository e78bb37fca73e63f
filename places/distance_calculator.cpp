/*
 * Holds the distance calculator's state apart from its window. The constructor reads section
 * "Location" of the settings, keeps the library region lists in `library_`, merges the personal
 * city file into a copy in `regions_`, then places the From side at home and the To side at region
 * 0. Selecting a region or place fills a side's boxes from `regions_`. Calculate checks both
 * sides' boxes and stores the distance in `lastKm_` and its text in `resultText_`. AddCity writes
 * to the personal file and, once a place is added, rebuilds `regions_` from `library_` and the
 * file's record lines.
 */
#include "places/distance_calculator.h"

#include <utility>

#include "places/coordinate_text.h"
#include "places/decimal_text.h"
#include "places/personal_city_file.h"

namespace orvanto {

namespace {

constexpr const char* kLocationSection = "Location";

// Only A to Z are folded to lower case; every other byte, including those of multi-byte
// characters, must match exactly.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Custom, -1 and -2 all fall outside 0 to kCityRegionCount - 1.
bool IsLibraryRegion(int region) { return region >= 0 && region < kCityRegionCount; }

// "RegionIndex" when section "Location" has none.
constexpr int kNoHomeRegion = -2;

// An exact, case-sensitive search that returns the first match, or -1 when the name is absent;
// unlike FindHomeCityAgain, case counts here.
int FindByName(const RegionList& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

HomeLocation ReadHomeLocation(const IniFile& settings) {
    HomeLocation home;
    // A missing key gives -2, which the constructor treats as kNoHomeRegion.
    home.regionIndex = settings.ReadInteger(kLocationSection, "RegionIndex", -2);
    home.cityIndex = settings.ReadInteger(kLocationSection, "CityIndex", -2);
    home.cityName = settings.ReadString(kLocationSection, "CityName", "Not defined");
    home.latitude = settings.ReadString(kLocationSection, "Latitude", "0");
    home.longitude = settings.ReadString(kLocationSection, "Longitude", "0");
    return home;
}

int FindHomeCityAgain(const RegionLists& library, const RegionLists& merged, int regionIndex, int cityIndex) {
    // Custom, missing or negative indexes have no library entry whose name could be looked up, so
    // they are returned as stored.
    if (!IsLibraryRegion(regionIndex) || cityIndex < 0) return cityIndex;
    const RegionList& before = library[regionIndex];
    if (static_cast<std::size_t>(cityIndex) >= before.size()) return cityIndex;
    const std::string& name = before[cityIndex].name;
    const RegionList& after = merged[regionIndex];
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (SameNameIgnoringCase(after[i].name, name)) return static_cast<int>(i);
    }
    // When the name is not found in the merged list, the stored index is returned unchanged.
    return cityIndex;
}

DistanceCalculator::DistanceCalculator(const IniFile& settings, std::filesystem::path programFolder,
                                       Prompt& prompt, Sound& sound, ReportedFileProblems* reported)
    : folder_(std::move(programFolder)), prompt_(prompt), sound_(sound) {
    const HomeLocation home = ReadHomeLocation(settings);
    library_ = LoadLibraryRegions();
    // `library_` keeps the lists without personal records; FindHomeCityAgain and
    // RebuildRegionLists start from it.
    regions_ = library_;
    file_ = LoadPersonalCities(folder_, regions_, prompt_, reported);
    // The name lookup runs only when a personal file existed; otherwise the stored index is used
    // as it is.
    const int cityIndex = file_.fileExisted
                              ? FindHomeCityAgain(library_, regions_, home.regionIndex, home.cityIndex)
                              : home.cityIndex;

    if (home.regionIndex == kCustomRegionIndex) {
        // SelectRegion first sets the Custom defaults; the saved city name and coordinates then
        // overwrite them.
        SelectRegion(DistanceSideId::From, kCustomRegionIndex);
        const std::string name = TrimBlanks(home.cityName);
        // A name made only of blanks shows "Not defined"; any other name is kept untrimmed.
        from_.boxes.city = name.empty() ? "Not defined" : home.cityName;
        ShowCoordinates(from_, home.latitude, home.longitude);
    } else if (IsLibraryRegion(home.regionIndex)) {
        SelectRegion(DistanceSideId::From, home.regionIndex);
        // SelectRegion has already selected place 0; this moves to the home city, and an index
        // outside the list leaves no place selected and an empty city box.
        SelectPlace(DistanceSideId::From, cityIndex);
    } else if (home.regionIndex == kNoHomeRegion) {
        // A missing RegionIndex falls back to region 0 and its first place.
        SelectRegion(DistanceSideId::From, 0);
    } else {
        // A value outside the region list: nothing is selected.
        ClearSide(from_);
    }
    // Only home region 0 gives English units; every other value, including Custom and -2, gives
    // metric.
    units_ = home.regionIndex == 0 ? DistanceUnits::English : DistanceUnits::Metric;
    SelectRegion(DistanceSideId::To, 0);
}

const CalculatorSide& DistanceCalculator::Side(DistanceSideId side) const {
    return side == DistanceSideId::From ? from_ : to_;
}

CalculatorSide& DistanceCalculator::MutableSide(DistanceSideId side) {
    return side == DistanceSideId::From ? from_ : to_;
}

DistanceSide& DistanceCalculator::Boxes(DistanceSideId side) { return MutableSide(side).boxes; }

void DistanceCalculator::ClearSide(CalculatorSide& side) {
    side.region = -1;
    side.place = -1;
    side.boxes = DistanceSide{};
}

void DistanceCalculator::SelectRegion(DistanceSideId sideId, int region) {
    CalculatorSide& side = MutableSide(sideId);
    if (region == kCustomRegionIndex) {
        side.region = region;
        side.place = -1;
        side.boxes = DistanceSide{"", "0", "0", false, "0", "0", true};
        return;
    }
    // Any other value leaves the side unchanged.
    if (!IsLibraryRegion(region)) return;
    side.region = region;
    SelectPlace(sideId, 0);
}

void DistanceCalculator::SelectPlace(DistanceSideId sideId, int place) {
    CalculatorSide& side = MutableSide(sideId);
    // A Custom or unselected side has no list, so selecting a place does nothing.
    if (!IsLibraryRegion(side.region)) return;
    const RegionList& list = regions_[side.region];
    // An index outside the list clears the place and city box but leaves the coordinate boxes and
    // the result text as they were.
    if (place < 0 || static_cast<std::size_t>(place) >= list.size()) {
        side.place = -1;
        side.boxes.city.clear();
        return;
    }
    // The shown distance no longer matches the new place, so its text is cleared.
    resultText_.clear();
    side.place = place;
    side.boxes.city = list[place].name;
    ShowCoordinates(side, list[place].latitude, list[place].longitude);
}

void DistanceCalculator::ShowCoordinates(CalculatorSide& side, const std::string& latitude,
                                         const std::string& longitude) {
    const DegreesMinutes lat = SplitCoordinateText(latitude);
    const DegreesMinutes lon = SplitCoordinateText(longitude);
    side.boxes.latitudeDegrees = std::to_string(lat.degrees);
    side.boxes.latitudeMinutes = std::to_string(lat.minutes);
    // A negative coordinate sets the south or west flag, with degrees and minutes shown as whole
    // numbers.
    side.boxes.south = lat.negative;
    side.boxes.longitudeDegrees = std::to_string(lon.degrees);
    side.boxes.longitudeMinutes = std::to_string(lon.minutes);
    side.boxes.west = lon.negative;
}

std::optional<DistanceFeedback> DistanceCalculator::Calculate(const std::string& altitude) {
    double altitudeValue = 0.0;
    // CheckCalculateInputs fills `altitudeValue`; on failure `lastKm_` and `resultText_` are left
    // untouched.
    if (auto failure = CheckCalculateInputs(from_.boxes, to_.boxes, altitude, altitudeValue)) {
        Deliver(*failure, prompt_, sound_);
        return failure;
    }
    // The altitude is converted to kilometres in the current units before the distance is
    // computed.
    lastKm_ = SphereDistanceKm(AnglesOf(from_.boxes), AnglesOf(to_.boxes), HeightKm(altitudeValue, units_));
    ShowLastResult();
    return std::nullopt;
}

AddCityOutcome DistanceCalculator::AddCity(DistanceSideId side, const std::string& altitude,
                                           RegionChooser& chooser, std::optional<DistanceFeedback>* failure) {
    // The button is enabled only for a typed-in place.
    if (!Side(side).Custom()) return AddCityOutcome::Cancelled;
    // Both sides are checked, so an invalid other side also refuses the add.
    if (auto checked = CheckDistanceFields(from_.boxes, to_.boxes, altitude)) {
        Deliver(*checked, prompt_, sound_);
        if (failure) *failure = checked;
        return AddCityOutcome::Refused;
    }
    // The name check is passed back only through `failure` and does not stop the call; the outcome
    // comes from the free function.
    if (failure) *failure = CheckCityName(Side(side).boxes.city, side);
    const AddCityOutcome outcome =
        orvanto::AddCity(Side(side).boxes, side, file_, folder_, prompt_, sound_, chooser);
    // The lists are rebuilt only when a place was really added, so the new place becomes
    // selectable at once.
    if (outcome == AddCityOutcome::Added) RebuildRegionLists();
    return outcome;
}

void DistanceCalculator::RebuildRegionLists() {
    // Starting again from `library_` merges the personal records once per rebuild rather than on
    // top of an earlier merge.
    regions_ = library_;
    for (const std::string& line : file_.recordLines) MergeRecordLine(line, regions_);
    SortRegionLists(regions_);
    for (CalculatorSide* side : {&from_, &to_}) {
        if (!IsLibraryRegion(side->region) || side->place < 0) continue;
        // Sorting can move places, so each library side is found again by its city text; when the
        // text is not found, the place becomes -1.
        side->place = FindByName(regions_[side->region], side->boxes.city);
    }
}

void DistanceCalculator::SetUnits(DistanceUnits units) {
    units_ = units;
    resultText_.clear();
    // A `lastKm_` of 0.0 counts as no result yet, so the label stays empty.
    if (lastKm_ != 0.0) ShowLastResult();
}

const char* DistanceCalculator::AltitudeUnitLabel() const {
    return units_ == DistanceUnits::English ? "feet" : "meters";
}

void DistanceCalculator::ShowLastResult() { resultText_ = DistanceText(lastKm_, units_); }

}  // namespace orvanto
