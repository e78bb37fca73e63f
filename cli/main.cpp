// orvanto-cli: a headless front end over the calendar's engine, for scripts,
// terminals, tests and benchmarks.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

// One row of the dispatch table: the name compared with argv[1], the function that receives the
// words after it and returns the exit status, and the line printed for it in the usage text.
struct Command {
    const char* name;
    int (*run)(const orvanto::cli::Args&);
    const char* synopsis;
};

// main searches this table from the top, so the first row whose name matches wins. The three
// "calendar" rows all call the same function and are there only so the usage text shows one
// synopsis per sub-command. Row order is also the order of the usage listing.
const Command kCommands[] = {
    {"holidays", orvanto::cli::RunHolidaysCommand, "holidays YEAR [--settings FILE] [--json]"},
    {"date", orvanto::cli::RunDateCommand, "date YYYY-MM-DD [--json]"},
    {"month", orvanto::cli::RunMonthCommand, "month YEAR MONTH [--settings FILE] [--json]"},
    {"check", orvanto::cli::RunCheckCommand,
     "check [--settings FILE] [--today YYYY-MM-DD] [--now HH:MM[:SS]] [--answer ok|keep|nokeep]"},
    {"astro", orvanto::cli::RunAstroCommand,
     "astro [--settings FILE] [--date YYYY-MM-DD] [--time HH:MM[:SS]] [--lat DEG --lon DEG] "
     "[--city NAME] [--zone-hours N] [--date-format 1|2] [--12h] [--minor-phases] "
     "[--events] [--json | --pdf FILE]"},
    {"phases", orvanto::cli::RunPhasesCommand, "phases --from YYYY-MM-DD --count N [--json]"},
    {"eclipses", orvanto::cli::RunEclipsesCommand, "eclipses --from YYYY-MM-DD --count N [--json]"},
    {"cities", orvanto::cli::RunCitiesCommand, "cities [--region N] [--json]"},
    {"distance", orvanto::cli::RunDistanceCommand,
     "distance FROM TO [--metric|--english] [--altitude N] [--json]"},
    {"sntp", orvanto::cli::RunSntpCommand, "sntp HOST [--port N] [--timeout MS]"},
    {"bio", orvanto::cli::RunBioCommand,
     "bio --birth YYYY-MM-DD --month YYYY-MM [--name TEXT] [--json | --png FILE [--dark]]"},
    {"print", orvanto::cli::RunPrintCommand,
     "print month|year|card --from YYYY-MM [--count N] [--settings FILE] [--moon|--no-moon] "
     "[--holidays inside|below|both|none] [--events inside|below|both|none] [--colors] [--landscape] "
     "[--paper A4|Letter] --pdf FILE"},
    {"events", orvanto::cli::RunEventsCommand,
     "events [--settings FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--type "
     "reminders|holidays|bookmarks|all] "
     "[--json | --pdf FILE [--columns date,time,legend,warning,frequency,limit]]"},
    {"add", orvanto::cli::RunAddCommand,
     "add --date YYYY-MM-DD [--time HH:MM] [--type reminder|holiday|bookmark] [--warn DAYS] "
     "[--every N years|months|weeks|days | --on first|second|third|fourth|last|all WEEKDAY [--in MONTH]] "
     "[--until YYYY-MM-DD | --times N] [--start YYYY-MM-DD] [--settings FILE] TEXT"},
    {"edit", orvanto::cli::RunEditCommand,
     "edit KEY [--date YYYY-MM-DD] [--time HH:MM | --no-time] [--type reminder|holiday|bookmark] "
     "[--warn DAYS] [--every N UNIT | --on WHICH WEEKDAY [--in MONTH] | --no-repeat] "
     "[--until YYYY-MM-DD | --times N | --no-limit] [--start YYYY-MM-DD | --no-start] [--settings FILE] "
     "[TEXT]"},
    {"delete", orvanto::cli::RunDeleteCommand, "delete KEY [--settings FILE]"},
    {"export", orvanto::cli::RunExportCommand,
     "export --ics FILE [--settings FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
     "[--type reminders|holidays|bookmarks|all] [--with-holidays]"},
    {"import", orvanto::cli::RunImportCommand,
     "import FILE.ics [--settings FILE] [--dry-run] [--today YYYY-MM-DD]"},
    // A command with sub-commands has one line of help for each.
    {"calendar", orvanto::cli::RunCalendarCommand,
     "calendar add URL [--user NAME] [--password-file FILE|-] [--subscribe holidays|bookmarks] [--default] "
     "[--trust-certificate SHA256] [--offline] [--settings FILE]"},
    {"calendar", orvanto::cli::RunCalendarCommand, "calendar list [--json] [--settings FILE]"},
    {"calendar", orvanto::cli::RunCalendarCommand, "calendar remove URL|ID [--settings FILE]"},
    {"sync", orvanto::cli::RunSyncCommand, "sync [--json] [--password-file FILE|-] [--settings FILE]"},
};

// Prints every row's synopsis, each repeated "calendar" row included. The stream is stderr when
// the usage follows an error and stdout when help was asked for.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: orvanto-cli COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const Command& command : kCommands) std::fprintf(out, "  %s\n", command.synopsis);
}

}  // namespace

int main(int argc, char** argv) {
    // With no command word at all, the usage goes to stderr and the status is 2, the same status
    // as for an unknown command.
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    // --version and the help words are recognised only in the command position. After a command
    // name they reach that command as ordinary arguments.
    if (name == "--version") {
        std::printf("orvanto-cli %s\n", ORVANTO_VERSION);
        return 0;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    // Args holds only the words after the command name. For example, "orvanto-cli month 2024 3"
    // hands RunMonthCommand the words "2024" and "3".
    const orvanto::cli::Args args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (name == command.name) return command.run(args);
    }
    // No row matched. Status 2 sets this usage mistake apart from the status a command returns for
    // its own failures.
    std::fprintf(stderr, "orvanto-cli: unknown command '%s'\n", name.c_str());
    PrintUsage(stderr);
    return 2;
}
