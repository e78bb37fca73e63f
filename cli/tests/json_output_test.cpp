// The --json outputs of orvanto-cli's listings: each document parsed back by
// Python's JSON parser and compared, value by value, with the text output of
// the same command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using orvanto::test::CliRun;
using orvanto::test::TempFolder;

// A Python program that reads the JSON document (argv[1]) and the text
// output (argv[2]) and prints "ok" when they agree.
struct JsonCase {
    // Passed to RunCli as the command name for both runs.
    std::string command;
    // Arguments of the text run; Check appends --json to a copy for the JSON run.
    std::vector<std::string> args;
    std::string check;  // Python statements over `d` (the document) and `t` (the text's lines)
};

class JsonOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The check scripts need python3 with its json module; without it every test of this
        // fixture is skipped rather than failed.
        if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3 is missing";
        // Rewritten before each test. One text holds a comma and another double quotes, so the
        // JSON output must escape them correctly for the parser to accept it.
        std::ofstream(settings_, std::ios::binary) << "[Settings]\nDateFormat=2\n\n[Reminders]\n"
                                                      "732449/0=21010,0,9999,00000000,Holiday, with comma\n"
                                                      "732451/0=11012,3,1430,4CDF0005,Gym \"club\"\n"
                                                      "732451/1=10000,0,9999,00000000,Dentist\n";
    }

    CliRun Run(const std::string& command, const std::vector<std::string>& args) const {
        // LC_ALL=C and TZ=UTC fix locale and zone for both runs, which the checks rely on, such as
        // the phases case expecting every instant to end in +00:00.
        return orvanto::test::RunCli(dir_, command, args, std::nullopt, "LC_ALL=C TZ=UTC");
    }

    // Runs the command with and without --json and the check over both.
    void Check(const JsonCase& c) const {
        // The same command runs twice, the second time with --json, and both runs must exit 0
        // before the documents are compared.
        const CliRun text = Run(c.command, c.args);
        std::vector<std::string> jsonArgs = c.args;
        jsonArgs.push_back("--json");
        const CliRun json = Run(c.command, jsonArgs);
        ASSERT_EQ(text.status, 0) << c.command << ": " << text.err;
        ASSERT_EQ(json.status, 0) << c.command << ": " << json.err;
        // doc.json, text.txt, check.py and py.out are the same four files for every case, each
        // overwritten.
        std::ofstream(dir_ / "doc.json", std::ios::binary) << json.out;
        std::ofstream(dir_ / "text.txt", std::ios::binary) << text.out;
        // The script loads the JSON into d and the text's lines into t, runs the case's statements
        // and prints ok only if none of them raised; a failed assert writes its traceback to
        // py.out instead.
        std::ofstream(dir_ / "check.py", std::ios::binary)
            << "import json, sys\n"
               "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
               "t = open(sys.argv[2], encoding='utf-8').read().splitlines()\n"
            << c.check << "\nprint('ok')\n";
        const std::string command = "python3 '" + (dir_ / "check.py").string() + "' '" +
                                    (dir_ / "doc.json").string() + "' '" + (dir_ / "text.txt").string() +
                                    "' >'" + (dir_ / "py.out").string() + "' 2>&1";
        // The exit status is not looked at: the content of py.out decides.
        std::system(command.c_str());
        // Exactly ok and one newline is expected, so a traceback or any extra output fails the
        // case and shows the JSON.
        EXPECT_EQ(orvanto::test::ReadFile(dir_ / "py.out"), "ok\n") << c.command << "\n" << json.out;
    }

    // Declaration order matters: dir_ is initialised from folder_ and settings_ from dir_, so
    // these members must stay in this order.
    TempFolder folder_{"orvanto-json"};
    fs::path dir_ = folder_.Path();
    fs::path settings_ = dir_ / "CAL.INI";
};

// Every listing with a --json form, each check tying the document's fields to the text's
// tab-separated columns; besides the shape, some counts are fixed, such as 9 phases for --count 9,
// six eclipse entries for --count 3 and 28 bio days for February 2005.
TEST_F(JsonOutputTest, EveryListingAgreesWithItsText) {
    const std::string settings = settings_.string();
    // In the month case the start 1970-03-15 must carry day number 719679, which is 12772 days
    // before 732451, 3 March 2005, the day of two of the records; in the distance case only the
    // kilometre form must equal the rounded kilometres, the miles form just the printed number.
    const std::vector<JsonCase> cases = {
        {"holidays",
         {"2005", "--settings", settings},
         "assert len(d) > 5\n"
         "assert [h['date'] + '\\t' + h['name'] for h in d] == t, t"},
        {"month",
         {"2005", "3", "--settings", settings},
         "assert len(d) >= 3\n"
         "assert ['\\t'.join([str(e['day']), str(e['type']), str(int(e['timed'])), str(e['stepKind']),\n"
         "        str(e['startDayNumber']), e['text']]) for e in d] == t\n"
         "assert all(e['date'] == '2005-03-%02d' % e['day'] for e in d)\n"
         "assert any(e['start'] == '1970-03-15' and e['startDayNumber'] == 719679 for e in d)\n"
         "assert all(isinstance(e['timed'], bool) for e in d)"},
        {"date",
         {"2004-02-29"},
         "assert d['date'] == '2004-02-29'\n"
         "assert t == ['DayNumber: %d' % d['dayNumber'], 'WeekdayOf: %d (%s)' % (d['weekday'], "
         "d['weekdayName']),\n"
         "    'Week (weeks from Sunday): %d' % d['weekFromSunday'], 'Week (weeks from Monday): %d' % "
         "d['weekFromMonday'],\n"
         "    'IsoWeekNumber: %d' % d['isoWeek'], 'Day of year: %d' % d['dayOfYear'],\n"
         "    'Days left in year: %d' % d['daysLeftInYear']], t"},
        {"phases",
         {"--from", "2005-01-01", "--count", "9"},
         "assert len(d) == 9\n"
         "assert all(p['instant'].endswith('+00:00') for p in d)\n"
         "assert [p['instant'][:10] + ' ' + p['instant'][11:19] + '\\t' + p['phase'] for p in d] == t\n"
         "assert [p['phaseIndex'] for p in d][:2] == [6, 0]"},
        {"eclipses",
         {"--from", "2005-01-01", "--count", "3"},
         "assert len(d) == 6\n"
         "assert [e['instant'][:10] + ' ' + e['instant'][11:19] + '\\t' + e['body'] + '\\t' + e['kind'] for "
         "e in d] "
         "== t"},
        {"cities",
         {"--region", "2"},
         "assert len(d) == len(t) > 10\n"
         "for c, line in zip(d, t):\n"
         "    r, i, name, lat, lon = line.split('\\t')\n"
         "    assert (c['region'], c['index'], c['name']) == (int(r), int(i), name)\n"
         "    assert abs(c['latitude'] - float(lat)) < 1e-9 and abs(c['longitude'] - float(lon)) < 1e-9"},
        {"distance",
         {"40.42,-3.70", "48.85,2.35"},
         "assert t == [d['text']] and d['unit'] == 'km'\n"
         "assert d['distance'] == int(d['text'].split(' ')[0].replace(',', '')) == round(d['kilometres'])\n"
         "assert (d['from'], d['to']) == ('40.42,-3.70', '48.85,2.35')"},
        {"distance",
         {"40.42,-3.70", "48.85,2.35", "--english"},
         "assert t == [d['text']] and d['unit'] == 'miles'\n"
         "assert d['distance'] == int(d['text'].split(' ')[0].replace(',', ''))"},
        {"bio",
         {"--birth", "1970-03-15", "--month", "2005-02", "--name", "Anna"},
         "assert (d['name'], d['birth'], d['month']) == ('Anna', '1970-03-15', '2005-02')\n"
         "assert len(d['days']) == 28\n"
         "assert ['%s %d %d %d' % (x['date'], x['physical'], x['emotional'], x['intellectual']) for x in "
         "d['days']] "
         "== t"},
        {"astro",
         {"--events", "--date", "2005-03-01", "--lat", "40.42", "--lon", "-3.70"},
         "assert (d['date'], d['latitude'], d['longitude']) == ('2005-03-01', 40.42, -3.7)\n"
         "names = [line.split('\\t')[0] for line in t]\n"
         "assert names[:-1] == list(d['events']) and names[-1] == 'earth'\n"
         "for line in t[:-1]:\n"
         "    name, value = line.split('\\t')\n"
         "    got = d['events'][name]\n"
         "    assert (value == 'none' and got is None) or got == value.replace(' ', 'T') + '+00:00', line\n"
         "e = [float(x) for x in t[-1].split('\\t')[1:]]\n"
         "assert abs(e[0] - d['earth']['longitude']) < 1e-9 and abs(e[2] - d['earth']['radius']) < 1e-11"},
        {"astro",
         {"--date", "2005-03-01", "--time", "12:00:00", "--lat", "40.42", "--lon", "-3.70", "--zone-hours",
          "1", "--date-format", "2"},
         "r = d['report']\n"
         "assert d['zoneHours'] == 1 and d['date'] == '2005-03-01'\n"
         "text = '\\n'.join(t)\n"
         "for name in ['dateLine', 'julianDate', 'sunRise', 'sunSet', 'moonRise', 'moonAge', 'litFraction',\n"
         "             'nextMoonEclipse', 'nextPerigee', 'civilStart', 'azimuth']:\n"
         "    assert r[name] and r[name] in text, name\n"
         "assert 'Sun rise: ' + r['sunRise'] in t\n"
         "assert len(r['seasons']) == 4 and r['seasons'][0]['thisYear'] in text"},
        {"events",
         {"--settings", settings},
         "assert len(d) == len(t) == 3\n"
         "names = ['number', 'date', 'time', 'warning', 'message', 'type', 'start', 'limit']\n"
         "assert ['\\t'.join(e[n] for n in names) for e in d] == t\n"
         "assert [e['key'] for e in d] == ['732449/0', '732451/0', '732451/1']"},
    };
    // Check is a void helper, so a failed ASSERT inside it ends only that case and the loop goes
    // on with the next.
    for (const JsonCase& c : cases) Check(c);
}

TEST_F(JsonOutputTest, EmptyListingsAreEmptyArrays) {
    // Replaces the file SetUp wrote with one that has no records.
    std::ofstream(settings_, std::ios::binary) << "[Reminders]\n";
    // An empty listing prints an empty JSON array and a newline, whether from no records or from a
    // count of 0.
    EXPECT_EQ(Run("events", {"--settings", settings_.string(), "--json"}).out, "[]\n");
    EXPECT_EQ(Run("phases", {"--from", "2005-01-01", "--count", "0", "--json"}).out, "[]\n");
    EXPECT_EQ(Run("eclipses", {"--from", "2005-01-01", "--count", "0", "--json"}).out, "[]\n");
}

TEST_F(JsonOutputTest, JsonExcludesTheDrawnOutputs) {
    // Both --json and --pdf together are a usage error, status 2, refused before any PDF file is
    // made.
    const CliRun astro = Run("astro", {"--json", "--pdf", (dir_ / "a.pdf").string()});
    EXPECT_EQ(astro.status, 2);
    EXPECT_NE(astro.err.find("give either --json or --pdf"), std::string::npos) << astro.err;
    EXPECT_FALSE(fs::exists(dir_ / "a.pdf"));
}

TEST_F(JsonOutputTest, HelpListsEveryCommandAndOption) {
    const CliRun help = Run("help", {});
    EXPECT_EQ(help.status, 0);
    // Each fragment is searched anywhere in the output, so its place and the wrapping of the help
    // lines around it may change.
    for (const char* text :
         {"astro [--settings FILE]", "[--events] [--json | --pdf FILE]",
          "holidays YEAR [--settings FILE] [--json]", "month YEAR MONTH [--settings FILE] [--json]",
          "date YYYY-MM-DD [--json]", "phases --from YYYY-MM-DD --count N [--json]",
          "cities [--region N] [--json]", "[--altitude N] [--json]", "[--json | --png FILE [--dark]]",
          "add --date YYYY-MM-DD", "--on first|second|third|fourth|last|all WEEKDAY [--in MONTH]",
          "[--until YYYY-MM-DD | --times N]", "edit KEY", "--no-time", "--no-repeat", "--no-limit",
          "--no-start", "delete KEY [--settings FILE]"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
}

}  // namespace
