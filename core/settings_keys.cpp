/*
 * Holds the table of known settings keys, each with its type, the default a read falls back on
 * when the file lacks the key, and the value a new settings file gets. A second table gives a few
 * readers a default of their own for a key, which overrides the common read default for that
 * reader only. Lookups match section and key names without regard to ASCII case. ReadDefault
 * resolves the default a reader should use; the ReadSetting functions pass it to an IniFile read
 * as the fallback. DefaultSettingsContent builds the text of a new file from the new-file column.
 */
#include "core/settings_keys.h"

#include <algorithm>
#include <stdexcept>

namespace orvanto {

namespace {

using T = SettingType;
using R = SettingsReader;
// Marks an empty column: a key with no read default makes ReadDefault throw, and a key with no
// new-file value is left out of a new file.
constexpr std::optional<std::string_view> kNone = std::nullopt;

// section, key, type, read default, value in a new file
constexpr SettingKey kKeys[] = {
    {"Settings", "ShowMoon", T::Boolean, "1", "1"},
    {"Settings", "MoonHint", T::Integer, "1", "1"},
    {"Settings", "MoonAspect", T::Integer, "2", "1"},
    {"Settings", "DateFormat", T::Integer, "2", "1"},
    {"Settings", "OldEurope", T::Boolean, "0", "0"},
    {"Settings", "ShowThanks", T::Boolean, "1", "1"},
    {"Settings", "ShowEaster", T::Boolean, "1", "1"},
    {"Settings", "EasterRelated", T::Boolean, "1", "1"},
    {"Settings", "ShowPesach", T::Boolean, "0", "0"},
    {"Settings", "MinorPhases", T::Boolean, "0", "0"},
    {"Settings", "DSTCorrection", T::Boolean, "1", "1"},
    {"Settings", "AllTimed", T::Boolean, "0", "0"},
    {"Settings", "SideDays", T::Integer, "1", "1"},
    {"Settings", "SavePos", T::Boolean, "0", "0"},
    {"Settings", "MinToTray", T::Boolean, "1", "1"},
    {"Settings", "HideININame", T::Boolean, kNone, "0"},
    {"Settings", "DelayRes", T::Boolean, "0", "0"},
    {"Settings", "ShowGhost", T::Integer, "2", "2"},
    {"Settings", "InBrackets", T::Boolean, "1", "1"},
    {"Settings", "IgnoreMissed", T::Boolean, "0", "0"},
    {"Settings", "ExpireAfter", T::Integer, "0", kNone},
    {"Settings", "IgnoreDayColor", T::Boolean, "0", kNone},
    {"Settings", "IgnoreWeekColor", T::Boolean, "0", kNone},
    {"Settings", "IgnorePending", T::Boolean, "0", "0"},
    // A new file holds 1; a file without the key gives the default of a
    // system without the 95 family's tray trouble (see the reader table).
    {"Settings", "ShuffleIcon", T::Boolean, "0", "1"},
    {"Settings", "HintPause", T::Integer, "3", "3"},
    {"Settings", "WaveFile", T::Text, "", ""},
    {"Settings", "HistoryFile", T::Text, "", kNone},
    {"Settings", "Top", T::Integer, "-1", "-1"},
    {"Settings", "Left", T::Integer, "-1", "-1"},
    {"Settings", "Wallpaper", T::Integer, "0", kNone},
    {"Settings", "WPX", T::Integer, "0", kNone},
    {"Settings", "WPY", T::Integer, "0", kNone},
    {"Settings", "OldWallpaper", T::Text, "", kNone},
    {"Settings", "OldWallpaperTile", T::Text, "0", kNone},
    {"Settings", "OldWallpaperStyle", T::Text, "0", kNone},
    {"Settings", "WinResize", T::Boolean, "1", kNone},
    // Reminders as desktop notifications instead of the popup window; the
    // question offering them on a desktop without a notification area is
    // asked once.
    {"Settings", "Notifications", T::Boolean, "0", kNone},
    {"Settings", "NotificationsOffered", T::Boolean, "0", kNone},

    {"Colors", "Theme", T::Integer, "0", "0"},
    {"Colors", "TitleColor", T::Colour, "0", "0"},
    {"Colors", "TitleBColor", T::Colour, "12632256", "16777215"},
    {"Colors", "TodayColor", T::Colour, "16711680", "16777215"},
    {"Colors", "TodayFColor", T::Colour, "0", "0"},
    {"Colors", "NormalColor", T::Colour, "0", "0"},
    {"Colors", "SundayColor", T::Colour, "255", "255"},
    {"Colors", "MonthColor", T::Colour, "0", "0"},
    {"Colors", "EventsColor", T::Colour, "16711680", "16711680"},
    {"Colors", "TimedEventsColor", T::Colour, "16711935", "16711935"},
    {"Colors", "MixedEventsColor", T::Colour, "16776960", "16776960"},
    {"Colors", "HolidayColor", T::Colour, "32768", "32768"},
    {"Colors", "BookmarkColor", T::Colour, "65535", "65535"},
    {"Colors", "BlinkOnToday", T::Boolean, "0", "0"},

    {"Location", "RegionIndex", T::Integer, "-1", kNone},
    {"Location", "CityIndex", T::Integer, "-1", kNone},
    {"Location", "CityName", T::Text, "Not defined", kNone},
    {"Location", "Latitude", T::Text, kGreenwichLatitude, kNone},
    {"Location", "Longitude", T::Text, kGreenwichLongitude, kNone},

    {"SNTP", "TimeCorrection", T::Boolean, "0", kNone},
    {"SNTP", "AutoServer", T::Boolean, "0", kNone},
    {"SNTP", "TimeServer", T::Text, "", kNone},
    {"SNTP", "CorrectEvery", T::Integer, "60", kNone},
    {"SNTP", "TimeOut", T::Integer, "30", kNone},

    {"Print", "LastType", T::Integer, "0", kNone},
    {"Print", "PrintMoon", T::Boolean, "1", kNone},
    {"Print", "PrintHoly", T::Boolean, "1", kNone},
    {"Print", "PrintEvent", T::Boolean, "1", kNone},
};

// section, key, reader, the default that reader uses instead of the common one
constexpr ReaderDefault kReaderDefaults[] = {
    {"Settings", "ShowPesach", R::MainWindowAfterDialog, "1"},
    {"Settings", "ShowGhost", R::SettingsDialog, "1"},
    {"Settings", "ShuffleIcon", R::SettingsDialog, "1"},
    {"Location", "RegionIndex", R::DistanceCalculator, "-2"},
    {"Location", "CityIndex", R::DistanceCalculator, "-2"},
    {"Location", "CityName", R::AstronomicalWindow, "Greenwich Obs, England"},
    {"Location", "Latitude", R::SettingsDialog, "0"},
    {"Location", "Latitude", R::DistanceCalculator, "0"},
    // The settings dialog opens with clock correction off, as the main
    // window reads it: a file without "SNTP" never has the dialog switch
    // on time-server traffic the user did not choose.
    {"SNTP", "AutoServer", R::MainWindowAfterDialog, "1"},
    {"SNTP", "TimeServer", R::MainWindow, kDefaultTimeServer},
};

// The sections of a new file, in order; an empty line between them.
constexpr std::string_view kNewFileSections[] = {"Settings", "Colors"};

// std::equal with four iterators first requires equal lengths, so "ShowMoon " never matches
// "ShowMoon". Only the bytes A to Z are folded (+32 gives a to z), so "showmoon" matches
// "ShowMoon", while bytes outside ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

// A span over the whole static table, in table order, valid for the life of the program.
std::span<const SettingKey> SettingKeys() { return kKeys; }

// Likewise a span over the reader table, in its own order.
std::span<const ReaderDefault> ReaderSpecificDefaults() { return kReaderDefaults; }

// A linear scan that returns the first entry matching both names, or nullptr for a key the table
// does not hold.
const SettingKey* FindSettingKey(std::string_view section, std::string_view key) {
    for (const SettingKey& entry : kKeys) {
        if (SameName(entry.section, section) && SameName(entry.key, key)) return &entry;
    }
    return nullptr;
}

// The reader's own entry wins. For example, ShowGhost gives "1" to SettingsDialog and "2" to every
// other reader. Latitude has two reader entries, and each one matches only its own reader. With no
// reader entry, the common default is used. A key the table lacks, or one whose read default is
// kNone (HideININame, for every reader), throws std::out_of_range.
std::string_view ReadDefault(std::string_view section, std::string_view key, SettingsReader reader) {
    for (const ReaderDefault& entry : kReaderDefaults) {
        if (entry.reader == reader && SameName(entry.section, section) && SameName(entry.key, key)) {
            return entry.value;
        }
    }
    const SettingKey* entry = FindSettingKey(section, key);
    if (entry == nullptr || !entry->readDefault) {
        throw std::out_of_range("no read default for " + std::string(section) + "/" + std::string(key));
    }
    return *entry->readDefault;
}

// For the two sections, the result is "[Settings]\n" followed by its key lines, then
// "\n[Colors]\n" and its lines, each written as key=value in table order. Keys whose new-file
// value is kNone, such as ExpireAfter, are skipped.
std::string DefaultSettingsContent() {
    std::string content;
    for (std::string_view section : kNewFileSections) {
        // The first section starts the text, and each later one is preceded by one empty line.
        if (!content.empty()) content += "\n";
        content += "[" + std::string(section) + "]\n";
        for (const SettingKey& entry : kKeys) {
            // This plain string_view comparison is case-sensitive, unlike SameName. The section
            // names in kNewFileSections must therefore be spelled exactly as they are in kKeys.
            if (entry.section == section && entry.newFileValue) {
                content += std::string(entry.key) + "=" + std::string(*entry.newFileValue) + "\n";
            }
        }
    }
    return content;
}

// Any nonzero integer counts as true, in line with IniFile::ReadBool.
bool ReadSettingBool(const IniFile& ini, std::string_view section, std::string_view key,
                     SettingsReader reader) {
    return ReadSettingInteger(ini, section, key, reader) != 0;
}

int ReadSettingInteger(const IniFile& ini, std::string_view section, std::string_view key,
                       SettingsReader reader) {
    // The default is resolved and parsed before the file is read. A key without a read default
    // therefore throws even when the file holds it.
    const int fallback = std::stoi(std::string(ReadDefault(section, key, reader)));
    return ini.ReadInteger(std::string(section), std::string(key), fallback);
}

// The default is handed over unparsed. As with any single text read, the value comes back cut at
// 1023 characters.
std::string ReadSettingText(const IniFile& ini, std::string_view section, std::string_view key,
                            SettingsReader reader) {
    return ini.ReadString(std::string(section), std::string(key),
                          std::string(ReadDefault(section, key, reader)));
}

}  // namespace orvanto
