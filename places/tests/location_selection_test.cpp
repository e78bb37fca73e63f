// The Location page: choosing a place or typing one in, the checks of
// "&OK" and the texts written to section "Location".
#include "places/location_selection.h"
#include "places/coordinate_limits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "places/tests/places_test_support.h"

namespace orvanto {
namespace {

using test::RecordingSound;
using test::ScriptedPrompt;
using test::TempFolder;
using ::testing::ElementsAre;

// Each test gets a fresh temporary folder, page, scripted prompt and sound recorder, so nothing
// written to the settings carries over.
class LocationSelectionTest : public ::testing::Test {
protected:
    // Opens ORVANTO.INI in the temporary folder; every call gives a new IniFile object on the same
    // path.
    IniFile Settings() { return IniFile(folder_.File("ORVANTO.INI").string()); }

    // Selects the custom region before filling the boxes, as a user would. Every box is set, so on
    // a reused page each call replaces the whole previous entry.
    void TypeCustom(const char* name, const char* latDeg, const char* latMin, bool south, const char* lonDeg,
                    const char* lonMin, bool west) {
        page_.ClickRegion(kCustomRegionIndex);
        LocationBoxes& boxes = page_.Boxes();
        boxes.name = name;
        boxes.latitudeDegrees = latDeg;
        boxes.latitudeMinutes = latMin;
        boxes.south = south;
        boxes.longitudeDegrees = lonDeg;
        boxes.longitudeMinutes = lonMin;
        boxes.west = west;
    }

    TempFolder folder_;
    LocationSelection page_;
    ScriptedPrompt prompt_;
    RecordingSound sound_;
};

// A falsy result from CheckAndWrite means success. The coordinates are rebuilt from degrees and
// minutes: 49 degrees 2 minutes gives 49 + 2/60 = 49.033, written "49.03", and 122 degrees 19
// minutes west gives -(122 + 19/60) = -122.317, written "-122.32".
TEST_F(LocationSelectionTest, ChoosingAbbotsfordStoresItsRebuiltCoordinates) {
    page_.ClickPlace(0, 0);
    EXPECT_EQ(page_.Boxes().region, "North America");
    EXPECT_FALSE(page_.BoxesEnabled());
    IniFile settings = Settings();
    EXPECT_FALSE(page_.CheckAndWrite(settings, prompt_, sound_));
    EXPECT_EQ(settings.ReadInteger("Location", "RegionIndex", 99), 0);
    EXPECT_EQ(settings.ReadInteger("Location", "CityIndex", 99), 0);
    EXPECT_EQ(settings.ReadString("Location", "CityName", ""), "Abbotsford, BC");
    EXPECT_EQ(settings.ReadString("Location", "Latitude", ""), "49.03");
    EXPECT_EQ(settings.ReadString("Location", "Longitude", ""), "-122.32");
}

// A custom place is stored with region index 7 and city index -1. 0 degrees 30 minutes south gives
// -0.5, written "-0.50", so the sign survives a zero degree; 51 degrees 5 minutes east gives
// 51.083, written "51.08".
TEST_F(LocationSelectionTest, ACustomPlaceIsStoredAndReadBackTheSame) {
    TypeCustom("Home, Somewhere", "0", "30", true, "51", "5", false);
    IniFile settings = Settings();
    ASSERT_FALSE(page_.CheckAndWrite(settings, prompt_, sound_));
    EXPECT_EQ(settings.ReadInteger("Location", "RegionIndex", 99), 7);
    EXPECT_EQ(settings.ReadInteger("Location", "CityIndex", 99), -1);
    EXPECT_EQ(settings.ReadString("Location", "Latitude", ""), "-0.50");
    EXPECT_EQ(settings.ReadString("Location", "Longitude", ""), "51.08");

    // A new page that only loads the settings shows what is read back. The boxes hold the typed
    // degree and minute texts ("0", "30", south) rather than the decimal value.
    LocationSelection reopened;
    reopened.Load(settings);
    EXPECT_TRUE(reopened.CustomMode());
    EXPECT_TRUE(reopened.RootExpanded());
    EXPECT_EQ(reopened.Boxes().region, "Custom");
    EXPECT_EQ(reopened.Boxes().name, "Home, Somewhere");
    EXPECT_EQ(reopened.Boxes().latitudeDegrees, "0");
    EXPECT_EQ(reopened.Boxes().latitudeMinutes, "30");
    EXPECT_TRUE(reopened.Boxes().south);
    EXPECT_EQ(reopened.Boxes().longitudeDegrees, "51");
    EXPECT_EQ(reopened.Boxes().longitudeMinutes, "5");
    EXPECT_FALSE(reopened.Boxes().west);
}

// One typed place and the message, beep and focus of the first check it must fail.
struct CustomCase {
    const char* name;
    const char* latDeg;
    const char* latMin;
    const char* lonDeg;
    const char* lonMin;
    const char* message;
    BeepKind beep;
    LocationField focus;
};

// Each row fails exactly one check, in the order listed. Empty minutes count as not numerical, and
// "1.5" is refused, so only whole numbers pass. Characters of both coordinates are checked before
// any range, as the 180 / "x" row shows. At 90 degrees 60 minutes the minutes range is reported,
// not the latitude limit. A blank name is checked last.
TEST_F(LocationSelectionTest, TheCustomChecksInTheirOrder) {
    const CustomCase cases[] = {
        {"A, B", "abc", "0", "0", "0", kLatitudeNotNumerical, BeepKind::Simple,
         LocationField::LatitudeDegrees},
        {"A, B", "0", "", "0", "0", kLatitudeNotNumerical, BeepKind::Simple, LocationField::LatitudeMinutes},
        {"A, B", "0", "0", "1.5", "0", kLongitudeNotNumerical, BeepKind::Simple,
         LocationField::LongitudeDegrees},
        {"A, B", "180", "0", "x", "0", kLongitudeNotNumerical, BeepKind::Simple,
         LocationField::LongitudeDegrees},
        {"A, B", "180", "0", "0", "0", kLatitudeRangeMessage, BeepKind::Exclamation,
         LocationField::LatitudeDegrees},
        // No place lies beyond a pole: 91 to 179 degrees of latitude are refused.
        {"A, B", "91", "0", "0", "0", kLatitudeRangeMessage, BeepKind::Exclamation,
         LocationField::LatitudeDegrees},
        {"A, B", "90", "1", "0", "0", kLatitudeRangeMessage, BeepKind::Exclamation,
         LocationField::LatitudeMinutes},
        {"A, B", "10", "60", "0", "0", kLocationMinutesRange, BeepKind::Exclamation,
         LocationField::LatitudeMinutes},
        {"A, B", "90", "60", "0", "0", kLocationMinutesRange, BeepKind::Exclamation,
         LocationField::LatitudeMinutes},
        {"A, B", "10", "0", "200", "0", kLongitudeRangeMessage, BeepKind::Exclamation,
         LocationField::LongitudeDegrees},
        {"A, B", "10", "0", "181", "0", kLongitudeRangeMessage, BeepKind::Exclamation,
         LocationField::LongitudeDegrees},
        {"A, B", "10", "0", "180", "30", kLongitudeRangeMessage, BeepKind::Exclamation,
         LocationField::LongitudeMinutes},
        {"A, B", "10", "0", "20", "99", kLocationMinutesRange, BeepKind::Exclamation,
         LocationField::LongitudeMinutes},
        {"   ", "10", "0", "20", "0", kMissingCityName, BeepKind::Exclamation, LocationField::Name},
    };
    // The same page is reused for every row; TypeCustom rewrites every box each time, with south
    // off and west on.
    for (const CustomCase& c : cases) {
        TypeCustom(c.name, c.latDeg, c.latMin, false, c.lonDeg, c.lonMin, true);
        // Check only returns the failure: the prompt and sound are not used here, and every
        // failure is of kind Error.
        const auto failure = page_.Check();
        ASSERT_TRUE(failure) << c.message;
        EXPECT_EQ(failure->text, c.message);
        EXPECT_EQ(failure->kind, MessageKind::Error);
        EXPECT_EQ(failure->beep, c.beep) << c.message;
        EXPECT_EQ(failure->focus, c.focus) << c.message;
    }
}

// Exactly 90 degrees and 180 degrees pass with either sign, as do 89 degrees 59 minutes and 179
// degrees 59 minutes. South and west make the stored texts "-90.00" and "-180.00".
TEST_F(LocationSelectionTest, ThePolesAndTheDateLineThemselvesAreAccepted) {
    TypeCustom("Pole", "90", "0", false, "180", "0", true);
    EXPECT_FALSE(page_.Check());
    TypeCustom("South", "89", "59", true, "179", "59", false);
    EXPECT_FALSE(page_.Check());
    IniFile settings = Settings();
    TypeCustom("Pole", "90", "0", true, "180", "0", true);
    ASSERT_FALSE(page_.CheckAndWrite(settings, prompt_, sound_));
    EXPECT_EQ(settings.ReadString("Location", "Latitude", ""), "-90.00");
    EXPECT_EQ(settings.ReadString("Location", "Longitude", ""), "-180.00");
}

// Latitude's limit is 90 and longitude's 180. Degrees above the limit or below 0 give Degrees.
// Minutes outside 0..59 give Minutes. At the limit itself any minute above 0 gives MinutesAtLimit,
// so 90 degrees 1 minute fails while 90 degrees 0 minutes passes.
TEST(CoordinateLimits, EachAxisWithItsOwnLimit) {
    struct Case {
        CoordinateAxis axis;
        int degrees;
        int minutes;
        CoordinateRangeFault fault;
    };
    const Case cases[] = {
        {CoordinateAxis::Latitude, 0, 0, CoordinateRangeFault::None},
        {CoordinateAxis::Latitude, 89, 59, CoordinateRangeFault::None},
        {CoordinateAxis::Latitude, 90, 0, CoordinateRangeFault::None},
        {CoordinateAxis::Latitude, 90, 1, CoordinateRangeFault::MinutesAtLimit},
        {CoordinateAxis::Latitude, 91, 0, CoordinateRangeFault::Degrees},
        {CoordinateAxis::Latitude, 179, 0, CoordinateRangeFault::Degrees},
        {CoordinateAxis::Latitude, 10, 60, CoordinateRangeFault::Minutes},
        {CoordinateAxis::Longitude, 179, 59, CoordinateRangeFault::None},
        {CoordinateAxis::Longitude, 180, 0, CoordinateRangeFault::None},
        {CoordinateAxis::Longitude, 180, 1, CoordinateRangeFault::MinutesAtLimit},
        {CoordinateAxis::Longitude, 181, 0, CoordinateRangeFault::Degrees},
        {CoordinateAxis::Longitude, -1, 0, CoordinateRangeFault::Degrees},
        {CoordinateAxis::Longitude, 0, -1, CoordinateRangeFault::Minutes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckCoordinateRange(c.axis, c.degrees, c.minutes), c.fault)
            << c.degrees << " " << c.minutes;
    }
    // Both messages name only the degree range, even when the fault lies in the minutes.
    EXPECT_STREQ(CoordinateRangeMessage(CoordinateAxis::Latitude),
                 "Latitude must be between 0 and 90 degrees.");
    EXPECT_STREQ(CoordinateRangeMessage(CoordinateAxis::Longitude),
                 "Longitude must be between 0 and 180 degrees.");
}

// A region clicked without a place leaves the place index at -1, and OK is refused.
TEST_F(LocationSelectionTest, ARegionWithoutAPlaceIsRefusedAndNothingIsWritten) {
    page_.ClickRegion(3);
    EXPECT_EQ(page_.RegionIndex(), 3);
    EXPECT_EQ(page_.PlaceIndex(), -1);
    IniFile settings = Settings();
    const auto failure = page_.CheckAndWrite(settings, prompt_, sound_);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->focus, LocationField::Tree);
    // Unlike Check, CheckAndWrite shows the message through the prompt and plays the exclamation
    // sound itself, and it writes nothing: no RegionIndex key exists afterwards.
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Please select a city within this region."));
    EXPECT_THAT(sound_.played, ElementsAre("SystemExclamation"));
    EXPECT_FALSE(settings.ValueExists("Location", "RegionIndex"));
}

// A stored region with city index -1 expands that region and selects its first place. A city index
// the page cannot select (162 here) leaves no place and empty boxes. Region -1 leaves the root
// collapsed.
TEST_F(LocationSelectionTest, OpeningSelectsTheStoredPlaceOrNothing) {
    IniFile settings = Settings();
    settings.WriteInteger("Location", "RegionIndex", 3);
    settings.WriteInteger("Location", "CityIndex", -1);
    page_.Load(settings);
    EXPECT_EQ(page_.ExpandedRegion(), 3);
    EXPECT_EQ(page_.PlaceIndex(), 0);
    EXPECT_EQ(page_.Boxes().name, "Aalborg, Denmark");

    settings.WriteInteger("Location", "CityIndex", 162);
    page_.Load(settings);
    EXPECT_EQ(page_.PlaceIndex(), -1);
    EXPECT_EQ(page_.Boxes().name, "");

    settings.WriteInteger("Location", "RegionIndex", -1);
    page_.Load(settings);
    EXPECT_FALSE(page_.RootExpanded());
    EXPECT_EQ(page_.RegionIndex(), -1);
}

// After clicking the root and another place, only the last choice is stored: region 6, place 63,
// with its own name and coordinates.
TEST_F(LocationSelectionTest, ChoosingAnotherPlaceLaterStoresTheNewOne) {
    page_.ClickPlace(0, 0);
    page_.ClickRoot();
    page_.ClickPlace(6, 63);
    IniFile settings = Settings();
    ASSERT_FALSE(page_.CheckAndWrite(settings, prompt_, sound_));
    EXPECT_EQ(settings.ReadInteger("Location", "RegionIndex", 99), 6);
    EXPECT_EQ(settings.ReadInteger("Location", "CityIndex", 99), 63);
    EXPECT_EQ(settings.ReadString("Location", "CityName", ""), "Yap Island, Micronesia");
    EXPECT_EQ(settings.ReadString("Location", "Latitude", ""), "9.50");
    EXPECT_EQ(settings.ReadString("Location", "Longitude", ""), "138.08");
}

}  // namespace
}  // namespace orvanto
