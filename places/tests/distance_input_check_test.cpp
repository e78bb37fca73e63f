// The input checks of Calculate and Add city, in their order, with message,
// sound and focus.
#include "places/distance_input_check.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanto {
namespace {

// A side that passes every check; each case below spoils a copy of it, so whatever failure appears
// comes from that case's change alone.
DistanceSide Valid() { return {"Abbotsford, BC", "49", "2", false, "122", "19", true}; }

// One row of the table: what a case does, the change that spoils otherwise valid inputs, and the
// kind, text, beep and focus of the first failure that change must produce.
struct CheckCase {
    const char* what;
    // Changes to the From side, the To side and the altitude.
    void (*change)(DistanceSide& from, DistanceSide& to, std::string& altitude);
    MessageKind kind;
    const char* text;
    BeepKind beep;
    DistanceField focus;
};

// Parameterised over CheckCase, so each row runs and reports under its own index.
class DistanceCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Both sides start from Valid() and the altitude from "0". A case with two changes shows which of
// two faults the check order reports first.
TEST_P(DistanceCheckTest, ReportsTheFirstFailure) {
    const CheckCase& c = GetParam();
    DistanceSide from = Valid();
    DistanceSide to = Valid();
    std::string altitude = "0";
    c.change(from, to, altitude);
    double value = 0;
    const auto failure = CheckCalculateInputs(from, to, altitude, value);
    // ASSERT rather than EXPECT: the lines after it dereference the failure, so a missing failure
    // must stop the case here.
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->kind, c.kind) << c.what;
    EXPECT_EQ(failure->text, c.text) << c.what;
    EXPECT_EQ(failure->beep, c.beep) << c.what;
    EXPECT_EQ(failure->focus, c.focus) << c.what;
}

// Read together, the rows give the order of the checks. A blank field is a Warning with no beep
// and no focus. A bad character is an Error with a simple beep and focus on its field. A range
// fault is an Error with an exclamation beep.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceCheckTest,
    ::testing::Values(
        CheckCase{"empty altitude", [](DistanceSide&, DistanceSide&, std::string& a) { a = ""; },
                  MessageKind::Warning, "Fields cannot be blank.", BeepKind::None, DistanceField::None},
        CheckCase{"blank minutes",
                  [](DistanceSide&, DistanceSide& t, std::string&) { t.longitudeMinutes = "  "; },
                  MessageKind::Warning, "Fields cannot be blank.", BeepKind::None, DistanceField::None},
        // Blank wins over an invalid field met earlier in the order.
        CheckCase{"blank after letters",
                  [](DistanceSide& f, DistanceSide& t, std::string&) {
                      // "x" alone would give "Invalid value.", yet the blank To minutes further on
                      // wins, so blanks are looked for in every field first.
                      f.latitudeDegrees = "x";
                      t.latitudeMinutes = "";
                  },
                  MessageKind::Warning, "Fields cannot be blank.", BeepKind::None, DistanceField::None},
        CheckCase{"letter in From longitude degrees",
                  [](DistanceSide& f, DistanceSide&, std::string&) { f.longitudeDegrees = "12a"; },
                  MessageKind::Error, "Invalid value.", BeepKind::Simple,
                  DistanceField::FromLongitudeDegrees},
        // Characters of all eight fields are checked before any range.
        CheckCase{"sign in To minutes after a range error in From",
                  [](DistanceSide& f, DistanceSide& t, std::string&) {
                      // 180 degrees of latitude is out of range, but "-5" in the To minutes is
                      // reported as an invalid character. A minus sign is refused as a character,
                      // not as a range.
                      f.latitudeDegrees = "180";
                      t.latitudeMinutes = "-5";
                  },
                  MessageKind::Error, "Invalid value.", BeepKind::Simple, DistanceField::ToLatitudeMinutes},
        CheckCase{"two numbers in one field",
                  [](DistanceSide& f, DistanceSide&, std::string&) { f.latitudeMinutes = "1 2"; },
                  MessageKind::Error, "Invalid value.", BeepKind::Simple, DistanceField::FromLatitudeMinutes},
        CheckCase{"latitude 91 degrees, beyond the pole",
                  [](DistanceSide&, DistanceSide& t, std::string&) { t.latitudeDegrees = "91"; },
                  MessageKind::Error, "Latitude must be between 0 and 90 degrees.", BeepKind::Exclamation,
                  DistanceField::ToLatitudeDegrees},
        CheckCase{"latitude 90 degrees 1 minute",
                  [](DistanceSide&, DistanceSide& t, std::string&) {
                      // 90 degrees is itself allowed, so the fault is the one minute beyond it,
                      // and the focus goes to the minutes field rather than the degrees.
                      t.latitudeDegrees = "90";
                      t.latitudeMinutes = "1";
                  },
                  MessageKind::Error, "Latitude must be between 0 and 90 degrees.", BeepKind::Exclamation,
                  DistanceField::ToLatitudeMinutes},
        CheckCase{"longitude 181 degrees",
                  [](DistanceSide&, DistanceSide& t, std::string&) { t.longitudeDegrees = "181"; },
                  MessageKind::Error, "Longitude must be between 0 and 180 degrees.", BeepKind::Exclamation,
                  DistanceField::ToLongitudeDegrees},
        CheckCase{"longitude 180 degrees 30 minutes",
                  [](DistanceSide& f, DistanceSide&, std::string&) {
                      // Likewise 180 degrees of longitude is allowed, and 30 minutes past it fails
                      // on the minutes field.
                      f.longitudeDegrees = "180";
                      f.longitudeMinutes = "30";
                  },
                  MessageKind::Error, "Longitude must be between 0 and 180 degrees.", BeepKind::Exclamation,
                  DistanceField::FromLongitudeMinutes},
        CheckCase{
            "a long row of digits",
            [](DistanceSide& f, DistanceSide&, std::string&) { f.longitudeDegrees = "99999999999999999999"; },
            MessageKind::Error, "Longitude must be between 0 and 180 degrees.", BeepKind::Exclamation,
            DistanceField::FromLongitudeDegrees},
        CheckCase{"minutes 60",
                  [](DistanceSide& f, DistanceSide&, std::string&) { f.longitudeMinutes = " 60 "; },
                  MessageKind::Error, "Value must be between 0 and 59.", BeepKind::Exclamation,
                  DistanceField::FromLongitudeMinutes},
        CheckCase{"altitude 1e3", [](DistanceSide&, DistanceSide&, std::string& a) { a = "1e3"; },
                  MessageKind::Error, "Invalid value.", BeepKind::Simple, DistanceField::Altitude},
        CheckCase{"altitude 1.2.3", [](DistanceSide&, DistanceSide&, std::string& a) { a = "1.2.3"; },
                  MessageKind::Error, "Invalid value.", BeepKind::Simple, DistanceField::Altitude},
        CheckCase{"altitude -5", [](DistanceSide&, DistanceSide&, std::string& a) { a = "-5"; },
                  MessageKind::Error, "Altitude cannot be negative.", BeepKind::Exclamation,
                  DistanceField::Altitude}));

// value starts at -1, so the expected 12.5 can only come from the check writing it. The blanks
// around " 12.5 " are dropped before conversion.
TEST(DistanceCheckTest, PassesAndReadsTheAltitude) {
    double value = -1;
    EXPECT_FALSE(CheckCalculateInputs(Valid(), Valid(), " 12.5 ", value));
    EXPECT_DOUBLE_EQ(value, 12.5);
    // Add city's checks stop before the altitude is converted.
    EXPECT_FALSE(CheckDistanceFields(Valid(), Valid(), "-5"));
    // A true result is a failure: "1e3" still fails here, so the altitude's characters are checked
    // by CheckDistanceFields, while its sign is not.
    EXPECT_TRUE(CheckDistanceFields(Valid(), Valid(), "1e3"));
    // The poles and the date line themselves are places.
    const DistanceSide pole{"North Pole", "90", "0", false, "180", "0", true};
    // 90 degrees 0 minutes and 180 degrees 0 minutes pass, on the From side as on the To side.
    EXPECT_FALSE(CheckDistanceFields(pole, Valid(), "0"));
}

// Maps each field to the form control that takes the focus: the From latitude degrees is the first
// edit box, the To longitude minutes the eighth, the altitude the ninth, and the To place the
// fourth combo box.
TEST(DistanceCheckTest, ControlNames) {
    EXPECT_STREQ(DistanceFieldControlName(DistanceField::FromLatitudeDegrees), "Edit1");
    EXPECT_STREQ(DistanceFieldControlName(DistanceField::ToLongitudeMinutes), "Edit8");
    EXPECT_STREQ(DistanceFieldControlName(DistanceField::Altitude), "Edit9");
    EXPECT_STREQ(DistanceFieldControlName(DistanceField::ToCity), "ComboBox4");
}

}  // namespace
}  // namespace orvanto
