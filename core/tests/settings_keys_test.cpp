/*
 * Checks the settings key table against the bytes of a new settings file and against the default
 * each reader falls back to when a key is missing. DefaultSettingsContent must equal
 * kExpectedNewFile, both directly and once IniFile has written it to disk, and that file holds
 * only the Settings and Colors sections. The table must list each section/key pair once, every
 * reader-specific default must name a listed key, and non-text defaults must parse as integers.
 * ReadDefault and the typed reads are then checked reader by reader.
 */
#include "core/settings_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "core/tests/temp_folder.h"

namespace orvanto {
namespace {

// Holds the values written to a new file, not those readers fall back to: DateFormat is 1 here
// while MainWindow reads "2" when it is missing.
constexpr const char* kExpectedNewFile =
    "[Settings]\n"
    "ShowMoon=1\n"
    "MoonHint=1\n"
    "MoonAspect=1\n"
    "DateFormat=1\n"
    "OldEurope=0\n"
    "ShowThanks=1\n"
    "ShowEaster=1\n"
    "EasterRelated=1\n"
    "ShowPesach=0\n"
    "MinorPhases=0\n"
    "DSTCorrection=1\n"
    "AllTimed=0\n"
    "SideDays=1\n"
    "SavePos=0\n"
    "MinToTray=1\n"
    "HideININame=0\n"
    "DelayRes=0\n"
    "ShowGhost=2\n"
    "InBrackets=1\n"
    "IgnoreMissed=0\n"
    "IgnorePending=0\n"
    "ShuffleIcon=1\n"
    "HintPause=3\n"
    "WaveFile=\n"
    "Top=-1\n"
    "Left=-1\n"
    "\n"
    "[Colors]\n"
    "Theme=0\n"
    "TitleColor=0\n"
    "TitleBColor=16777215\n"
    "TodayColor=16777215\n"
    "TodayFColor=0\n"
    "NormalColor=0\n"
    "SundayColor=255\n"
    "MonthColor=0\n"
    "EventsColor=16711680\n"
    "TimedEventsColor=16711935\n"
    "MixedEventsColor=16776960\n"
    "HolidayColor=32768\n"
    "BookmarkColor=65535\n"
    "BlinkOnToday=0\n";

TEST(SettingsKeysTest, NewFileIsByteForByteTheDefaultContent) {
    EXPECT_EQ(DefaultSettingsContent(), kExpectedNewFile);
}

TEST(SettingsKeysTest, NewFileWrittenThroughIniFileHasTheSameBytes) {
    const test::TempFolder folder;
    IniFile ini(folder.File("ORVANTO.INI"));
    ini.WriteWholeFile(DefaultSettingsContent());
    EXPECT_EQ(test::ReadFileBytes(ini.FileName()), kExpectedNewFile);
    // Location, SNTP and Print keys have read defaults below but no place in a new file, so their
    // readers start from those defaults.
    EXPECT_FALSE(ini.SectionExists("Location"));
    EXPECT_FALSE(ini.SectionExists("SNTP"));
    EXPECT_FALSE(ini.SectionExists("Print"));
}

TEST(SettingsKeysTest, EveryKeyIsListedOnceAndEveryReaderDefaultNamesAKey) {
    std::set<std::string> seen;
    // Joining as "section/key" lets one key name appear in two sections; insert's second field is
    // false only on a repeated pair.
    for (const SettingKey& entry : SettingKeys()) {
        EXPECT_TRUE(seen.insert(std::string(entry.section) + "/" + std::string(entry.key)).second)
            << entry.key;
    }
    for (const ReaderDefault& entry : ReaderSpecificDefaults()) {
        // FindSettingKey returns nullptr for a pair the table lacks, so a default for an unlisted
        // key fails here.
        EXPECT_NE(FindSettingKey(entry.section, entry.key), nullptr) << entry.key;
    }
}

TEST(SettingsKeysTest, NumericDefaultsAreNumbers) {
    for (const SettingKey& entry : SettingKeys()) {
        // Text keys and keys with no read default are skipped; for the rest std::stoi must not
        // throw, so "-1" passes and a word would fail.
        if (entry.type == SettingType::Text || !entry.readDefault) continue;
        EXPECT_NO_THROW((void)std::stoi(std::string(*entry.readDefault))) << entry.key;
    }
}

struct DefaultCase {
    const char* section;
    const char* key;
    SettingsReader reader;
    const char* expected;
};

class ReaderDefaultTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(ReaderDefaultTest, GivesTheReadersDefault) {
    const DefaultCase& c = GetParam();
    EXPECT_EQ(ReadDefault(c.section, c.key, c.reader), c.expected) << c.section << "/" << c.key;
}

// One key can give each reader its own default, e.g. ShowPesach is "0" for MainWindow but "1" for
// MainWindowAfterDialog; the last case, in lower case, shows that names match without regard to
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderDefaultTest,
    ::testing::Values(DefaultCase{"Settings", "DateFormat", SettingsReader::MainWindow, "2"},
                      DefaultCase{"Settings", "MoonAspect", SettingsReader::MainWindow, "2"},
                      DefaultCase{"Settings", "ShowPesach", SettingsReader::MainWindow, "0"},
                      DefaultCase{"Settings", "ShowPesach", SettingsReader::MainWindowAfterDialog, "1"},
                      DefaultCase{"Settings", "ShowGhost", SettingsReader::MainWindow, "2"},
                      DefaultCase{"Settings", "ShowGhost", SettingsReader::SettingsDialog, "1"},
                      DefaultCase{"Settings", "ShuffleIcon", SettingsReader::MainWindow, "0"},
                      DefaultCase{"Settings", "ShuffleIcon", SettingsReader::SettingsDialog, "1"},
                      DefaultCase{"Settings", "ExpireAfter", SettingsReader::StartupPass, "0"},
                      DefaultCase{"Settings", "WinResize", SettingsReader::SettingsDialog, "1"},
                      DefaultCase{"Settings", "OldWallpaperTile", SettingsReader::MainWindow, "0"},
                      DefaultCase{"Colors", "TitleBColor", SettingsReader::MainWindow, "12632256"},
                      DefaultCase{"Colors", "TodayColor", SettingsReader::MainWindow, "16711680"},
                      DefaultCase{"Location", "RegionIndex", SettingsReader::SettingsDialog, "-1"},
                      DefaultCase{"Location", "RegionIndex", SettingsReader::DistanceCalculator, "-2"},
                      DefaultCase{"Location", "CityIndex", SettingsReader::DistanceCalculator, "-2"},
                      DefaultCase{"Location", "CityName", SettingsReader::SettingsDialog, "Not defined"},
                      DefaultCase{"Location", "CityName", SettingsReader::DistanceCalculator, "Not defined"},
                      DefaultCase{"Location", "CityName", SettingsReader::AstronomicalWindow,
                                  "Greenwich Obs, England"},
                      DefaultCase{"Location", "Latitude", SettingsReader::MainWindow, "51.4667"},
                      DefaultCase{"Location", "Latitude", SettingsReader::AstronomicalWindow, "51.4667"},
                      DefaultCase{"Location", "Latitude", SettingsReader::SettingsDialog, "0"},
                      DefaultCase{"Location", "Latitude", SettingsReader::DistanceCalculator, "0"},
                      DefaultCase{"Location", "Longitude", SettingsReader::AstronomicalWindow, "0"},
                      DefaultCase{"SNTP", "TimeCorrection", SettingsReader::MainWindow, "0"},
                      DefaultCase{"SNTP", "TimeCorrection", SettingsReader::SettingsDialog, "0"},
                      DefaultCase{"SNTP", "AutoServer", SettingsReader::MainWindow, "0"},
                      DefaultCase{"SNTP", "AutoServer", SettingsReader::MainWindowAfterDialog, "1"},
                      DefaultCase{"SNTP", "AutoServer", SettingsReader::SettingsDialog, "0"},
                      DefaultCase{"SNTP", "TimeServer", SettingsReader::MainWindow, "pool.ntp.org"},
                      DefaultCase{"SNTP", "TimeServer", SettingsReader::MainWindowAfterDialog, ""},
                      DefaultCase{"SNTP", "TimeServer", SettingsReader::SettingsDialog, ""},
                      DefaultCase{"SNTP", "CorrectEvery", SettingsReader::MainWindow, "60"},
                      DefaultCase{"SNTP", "TimeOut", SettingsReader::SettingsDialog, "30"},
                      DefaultCase{"Print", "LastType", SettingsReader::PrintDialog, "0"},
                      DefaultCase{"Print", "PrintHoly", SettingsReader::PrintDialog, "1"},
                      DefaultCase{"settings", "dateformat", SettingsReader::MainWindow, "2"}));

TEST(SettingsKeysTest, KeysNoOneReadsHaveNoDefault) {
    // HideININame is written to a new file, yet ReadDefault throws std::out_of_range for it just
    // as for an unknown key.
    EXPECT_THROW(ReadDefault("Settings", "HideININame", SettingsReader::MainWindow), std::out_of_range);
    EXPECT_THROW(ReadDefault("Settings", "NoSuchKey", SettingsReader::MainWindow), std::out_of_range);
}

TEST(SettingsKeysTest, TypedReadsUseTheReadersDefault) {
    const test::TempFolder folder;
    // The file has only an empty Settings section, so each read below misses and falls back to the
    // reader's default, e.g. TitleBColor gives 12632256, not the new-file value 16777215.
    test::WriteFileBytes(folder.File("a.ini"), "[Settings]\n");
    const IniFile ini(folder.File("a.ini"));
    EXPECT_EQ(ReadSettingInteger(ini, kColorsSection, "TitleBColor", SettingsReader::MainWindow), 12632256);
    EXPECT_FALSE(ReadSettingBool(ini, kSettingsSection, "ShowPesach", SettingsReader::MainWindow));
    EXPECT_TRUE(ReadSettingBool(ini, kSettingsSection, "ShowPesach", SettingsReader::MainWindowAfterDialog));
    EXPECT_EQ(ReadSettingText(ini, kLocationSection, "CityName", SettingsReader::AstronomicalWindow),
              "Greenwich Obs, England");
}

}  // namespace
}  // namespace orvanto
