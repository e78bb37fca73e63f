// Test support of the iCalendar room: a settings file in a temporary folder,
// the process's zone set for a test, and the records of a section.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "calendar/day_number.h"
#include "core/ini_file.h"
#include "reminders/reminder_record.h"
#include "test_support/zone_scope.h"

namespace orvanto::ical_test {

class TempSettings {
public:
    TempSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvanto-ical-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        WriteFile("ORVANTO.INI", "[Settings]\nShowGhost=2\n\n[Reminders]\n");
    }
    ~TempSettings() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    std::string Path() const { return File("ORVANTO.INI"); }
    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    IniFile Ini() const { return IniFile(Path()); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path folder_;
};

using ZoneScope = test::ZoneScope;

// What an independent reader (python-icalendar, with the checks of
// validate_ics.py) finds wrong with an iCalendar text: empty when nothing.
// Debian's own interpreter runs it, where python3-icalendar is installed.
inline std::string IcsFaults(const std::string& text) {
    const TempSettings folder;
    folder.WriteFile("check.ics", text);
    const std::string command = "/usr/bin/python3 " ORVANTO_SOURCE_DIR "/ical/tests/validate_ics.py " +
                                folder.File("check.ics") + " > " + folder.File("faults.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string faults = folder.ReadFile("faults.txt");
    if (status != 0 && faults.empty()) return "the validator did not run (is python3-icalendar installed?)";
    return status == 0 ? std::string() : faults;
}

inline std::string Line(int year, int month, int day, char sequence, const std::string& value) {
    return std::to_string(DayNumber(year, month, day)) + "/" + sequence + "=" + value;
}

inline ReminderRecord Record(int year, int month, int day, const std::string& value) {
    return *ParseReminder(Line(year, month, day, '0', value));
}

}  // namespace orvanto::ical_test
