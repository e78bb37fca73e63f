// orvanto-cli bio --birth YYYY-MM-DD --month YYYY-MM [--name TEXT] [--json]
//                 [--png FILE [--dark]]:
// the biorhythm values of every day of a month, one line per day (the date
// and the physical, emotional and intellectual percentages), or one JSON
// object "name", "birth", "month" and "days" (objects "date", "physical",
// "emotional", "intellectual"), and the chart as a PNG picture drawn as the
// biorhythm window draws it.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "biorhythm/bio_chart.h"
#include "calendar/valid_date.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/drawn_output.h"
#include "cli/json_writer.h"
#include "cli/qt_module.h"

namespace orvanto::cli {

namespace {

// The command name that prefixes every usage error message.
constexpr const char* kCommand = "bio";
// Printed as the whole error when --birth or --month is missing after all arguments are read.
constexpr const char* kUsage =
    "usage: bio --birth YYYY-MM-DD --month YYYY-MM [--name TEXT] [--json] [--png FILE [--dark]]";

// Reads exactly count decimal digits starting at position, so "2024" at 0,4 gives 2024. It returns
// nullopt if the span runs past the end or holds any non-digit. A sign or a space therefore fails
// before from_chars is reached.
std::optional<int> Digits(const std::string& text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) return std::nullopt;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data() + position, text.data() + position + count, value);
    return value;
}

// "YYYY-MM", a month of 1753-2078.
std::optional<CivilDate> ParseMonth(const std::string& text) {
    // Shape check first: exactly seven characters with the dash at index 4. So "2024-5" and
    // "2024/05" fail before any digits are read.
    if (text.size() != 7 || text[4] != '-') return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    // The month is validated through its first day. A month number such as 13, or a year outside
    // the accepted range, makes IsValidDate fail.
    if (!year || !month || !IsValidDate(1, *month, *year)) return std::nullopt;
    // Day is fixed at 1; only the year and month are read later.
    return CivilDate{*year, *month, 1};
}

// The birth and month fields stay empty until their options are seen. An empty png means no
// picture is asked for.
struct Request {
    std::optional<CivilDate> birth;
    std::optional<CivilDate> month;
    std::string name;
    std::string png;
    bool dark = false;
};

// The request, or the usage error's message.
std::optional<Request> ParseArgs(const Args& args, std::string& error) {
    Request request;
    // Options may come in any order. A repeated option overwrites the earlier one, so "--name A
    // --name B" keeps B.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // --dark takes no value, so it skips the value step below.
        if (option == "--dark") {
            request.dark = true;
            continue;
        }
        // Any other word, including a bare positional one, is refused.
        if (option != "--birth" && option != "--month" && option != "--name" && option != "--png") {
            error = "unknown argument '" + option + "'";
            return std::nullopt;
        }
        // A value-taking option given as the last argument has nothing to read.
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The pre-increment consumes the value so the loop does not read it as an option. "--name
        // --dark" therefore sets the name to "--dark".
        const std::string& value = args[++i];
        if (option == "--birth") {
            request.birth = ParseIsoDate(value);
            if (!request.birth) {
                error = "expected a birth date YYYY-MM-DD from 1753-01-01 to 2078-12-31, not '" + value + "'";
                return std::nullopt;
            }
        } else if (option == "--month") {
            request.month = ParseMonth(value);
            if (!request.month) {
                error = "expected a month YYYY-MM from 1753-01 to 2078-12, not '" + value + "'";
                return std::nullopt;
            }
        } else if (option == "--name") {
            request.name = value;
        } else {
            request.png = value;
        }
    }
    if (!request.birth || !request.month) {
        error = kUsage;
        return std::nullopt;
    }
    // This check runs only after birth and month are both present, so a missing date is reported
    // first.
    if (request.dark && request.png.empty()) {
        error = "--dark needs --png FILE";
        return std::nullopt;
    }
    return request;
}

}  // namespace

// With no writer, a --png request is handed to the Qt module below.
int RunBioCommand(const Args& args) { return RunBioCommand(args, nullptr); }

int RunBioCommand(const Args& arguments, BioPngWriter writePng) {
    // A copy is taken because TakeJsonOption edits its argument. The untouched arguments, still
    // holding --json, are what RunInQtModule receives.
    Args args = arguments;
    const bool json = TakeJsonOption(args);
    std::string error;
    const std::optional<Request> request = ParseArgs(args, error);
    if (!request) return UsageError(kCommand, error);
    // Argument errors are reported here first. Only a valid request that wants a PNG but has no
    // writer reruns the whole command in the Qt module.
    if (!request->png.empty() && !writePng) return RunInQtModule(kCommand, arguments);

    const bio::ChartSubject subject{request->name, *request->birth, request->month->year,
                                    request->month->month};
    // The window draws nothing for a birth date of today; here every month is drawn.
    const CivilDate noToday{};
    bio::BioChart chart;
    // The chart is drawn in both branches before Days and Value are read. Without a picture, it is
    // drawn with no lettering, default options and light colours.
    if (request->png.empty()) {
        bio::NoLettering lettering;
        chart.Draw(subject, noToday, bio::ChartOptions{}, bio::LightChartColours(), lettering);
    } else if (const int status = writePng(chart, subject, noToday, request->dark, request->png)) {
        return status;
    }
    // Values are printed after any PNG is written, so --png and --json together produce both.
    if (json) {
        JsonWriter writer;
        writer.BeginObject().Key("name").String(request->name);
        writer.Key("birth").String(IsoDate(request->birth->year, request->birth->month, request->birth->day));
        // Sixteen bytes hold "YYYY-MM" and its terminator with room to spare.
        char month[16];
        std::snprintf(month, sizeof month, "%04d-%02d", subject.year, subject.month);
        writer.Key("month").String(month).Key("days").BeginArray();
        for (int day = 1; day <= chart.Days(); ++day) {
            writer.BeginObject().Key("date").String(IsoDate(subject.year, subject.month, day));
            writer.Key("physical").Integer(chart.Value(day, bio::Cycle::Physical));
            writer.Key("emotional").Integer(chart.Value(day, bio::Cycle::Emotional));
            writer.Key("intellectual").Integer(chart.Value(day, bio::Cycle::Intellectual)).EndObject();
        }
        writer.EndArray().EndObject().Print();
        return 0;
    }
    // Each line holds the date and then the physical, emotional and intellectual values as
    // integers, separated by spaces.
    for (int day = 1; day <= chart.Days(); ++day) {
        std::printf("%04d-%02d-%02d %d %d %d\n", subject.year, subject.month, day,
                    chart.Value(day, bio::Cycle::Physical), chart.Value(day, bio::Cycle::Emotional),
                    chart.Value(day, bio::Cycle::Intellectual));
    }
    return 0;
}

}  // namespace orvanto::cli
