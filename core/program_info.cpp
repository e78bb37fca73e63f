// The terminal answers of the calendar program.
#include "core/program_info.h"

namespace orvanto {

// Arguments are checked in order, and the first exact match wins: "--version --help" gives
// Version, while "--help --version" gives Help. A variant such as "--Help" or "--help=1" matches
// nothing, and an empty list gives None.
InfoRequest FindInfoRequest(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help") return InfoRequest::Help;
        if (argument == "--version") return InfoRequest::Version;
    }
    return InfoRequest::None;
}

// The adjacent literals form a single string. It ends in a newline, so a caller can print it
// unchanged.
std::string ProgramHelpText() {
    return "usage: orvanto [-C | -M] [SETTINGS]\n"
           "       orvanto --action new-reminder | events [SETTINGS]\n"
           "       orvanto --help | --version\n"
           "\n"
           "A desktop month calendar with reminders, holidays and moon phases.\n"
           "\n"
           "  -C, /C      check the reminders that fell due, then quit without a window\n"
           "  -M, /M      check the reminders, then start minimized\n"
           "  SETTINGS    the settings file to use instead of ORVANTO.INI\n"
           "  --action    new-reminder: the add dialog for today; events: the event list\n"
           "              (in the calendar already running for the settings file)\n"
           "  --help      print this text and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "Files: beside the program when its folder is writable and holds ORVANTO.INI,\n"
           "otherwise in $XDG_CONFIG_HOME/orvanto (settings, places, biorhythm list) and\n"
           "$XDG_DATA_HOME/orvanto (the wallpaper bitmap). A second start for the same\n"
           "settings file hands over to the calendar that runs. See orvanto(1).\n";
}

// The program name and version are joined by one space and closed by a newline, so "orvanto" and
// "X" give "orvanto X\n".
std::string ProgramVersionText(const std::string& program, const std::string& version) {
    return program + " " + version + "\n";
}

}  // namespace orvanto
