// End-to-end tests of "orvanto-cli events": the built program against
// settings files in a temporary folder; the PDF read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using orvanto::test::CliRun;
using orvanto::test::TempFolder;

// DayNumber of some dates of the tests.
constexpr int k28February2005 = 732448;
// 2005 is not a leap year, so 1 March is 28 February plus one; 3 March adds 2, 31 March adds 30
// and 1 April adds 31.
constexpr int k1March2005 = 732449;
constexpr int k3March2005 = 732451;
constexpr int k31March2005 = 732479;
constexpr int k1April2005 = 732480;

// For example Key(732451, '0') gives "732451/0=", and the record's fields are appended to it.
std::string Key(int date, char sequence) { return std::to_string(date) + "/" + sequence + "="; }

class EventsCommandTest : public ::testing::Test {
protected:
    // An empty path would mean the temporary folder was not made, and every file would land in the
    // working folder.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    CliRun Run(const std::vector<std::string>& args) const {
        return orvanto::test::RunCli(dir_, "events", args, std::nullopt, "LC_ALL=C");
    }

    // Writes the [Reminders] section with the lines exactly as given. The expectations show that
    // format 1 prints month first (03/01/2005) and format 2 prints day first (01/03/2005).
    std::string WriteSettings(const std::vector<std::string>& reminders, int dateFormat = 1) const {
        const fs::path path = dir_ / "ORVANTO.INI";
        std::string content = "[Settings]\nDateFormat=" + std::to_string(dateFormat) + "\n\n[Reminders]\n";
        for (const std::string& line : reminders) content += line + "\n";
        // Binary mode keeps the "\n" line ends as they are written.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // The PDF's text as pdftotext lays it out.
    std::string PdfText(const fs::path& pdf) const {
        const fs::path text = dir_ / "pdf.txt";
        const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
        // A missing or failing pdftotext gives empty text, so each find fails and prints what was
        // read.
        if (std::system(command.c_str()) != 0) return {};
        return orvanto::test::ReadFile(text);
    }

    TempFolder folder_{"orvanto-events"};
    fs::path dir_ = folder_.Path();
};

// Rows come in key order, not in the order written: 732449/0 comes before 732451/0, which comes
// before 732451/1. The "junk" line is no key and is not listed, and the comma inside the message
// is kept.
TEST_F(EventsCommandTest, TabSeparatedRowsInKeyOrder) {
    const std::string settings = WriteSettings(
        {Key(k3March2005, '1') + "11012,3,1430,4CDF0005,Gym",
         Key(k3March2005, '0') + "10000,0,9999,00000000,Dentist",
         Key(k1March2005, '0') + "21010,0,9999,00000000,Holiday, with comma", "junk=kept aside"});
    const CliRun run = Run({"--settings", settings});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "001 \t03/01/2005\t--:--\t 0\tHoliday, with comma\tHoliday  every 1 year\t--/--/----\tNo limit\n"
        "002 \t03/03/2005\t--:--\t 0\tDentist\tReminder No repeat\t--/--/----\tNo limit\n"
        "003 \t03/03/2005\t14:30\t 3\tGym\tReminder every 1 week\t03/15/1970\t05 times\n");
}

// The March holiday is numbered 002 although it is the only row shown. This means the numbers
// count every record in key order, with February as 001, before the range and type are applied.
TEST_F(EventsCommandTest, RangeTypeAndJson) {
    const std::string settings = WriteSettings({Key(k28February2005, '0') + "21010,0,9999,00000000,February",
                                                Key(k1March2005, '0') + "21010,0,9999,00000000,\"March\"",
                                                Key(k3March2005, '0') + "10000,0,9999,00000000,Reminder",
                                                Key(k1April2005, '0') + "21010,0,9999,00000000,April"},
                                               2);
    const CliRun run = Run({"--settings", settings, "--from", "2005-03-01", "--to", "2005-03-31", "--type",
                            "holidays", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    // JSON escapes the quotes of the message and adds the record's key, which the tab-separated
    // rows leave out.
    EXPECT_EQ(
        run.out,
        "[\n  {\"number\": \"002 \", \"date\": \"01/03/2005\", \"time\": \"--:--\", \"warning\": \" 0\", "
        "\"message\": \"\\\"March\\\"\", \"type\": \"Holiday  every 1 year\", \"start\": \"--/--/----\", "
        "\"limit\": \"No limit\", \"key\": \"732449/0\"}\n]\n");
    // With no bookmarks in the file, the result is an empty array and not empty output.
    const CliRun none = Run({"--settings", settings, "--type", "bookmarks", "--json"});
    EXPECT_EQ(none.out, "[]\n");
}

// The cases cover a missing value, a date that does not exist, a date before 1753, an unknown
// type, "from" after "to", "--columns" without "--pdf", an unknown column, JSON together with a
// PDF, and a stray word. Each must give status 2 and a message naming the command.
TEST_F(EventsCommandTest, BadArgumentsAreUsageErrors) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--from"},
                                               {"--from", "2005-02-29"},
                                               {"--to", "1752-12-31"},
                                               {"--type", "birthdays"},
                                               {"--from", "2005-03-02", "--to", "2005-03-01"},
                                               {"--columns", "date"},
                                               {"--pdf", "x.pdf", "--columns", "date,colour"},
                                               {"--json", "--pdf", "x.pdf"},
                                               {"extra"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.err.rfind("orvanto-cli events: ", 0), 0u) << run.err;
    }
}

TEST_F(EventsCommandTest, PrintedListInAPdf) {
    // A 97-character message with a double space after the a's. The checks below find the b's and
    // the c's each on a line of their own, indented under the message column, while the total
    // still counts the record once.
    const std::string message = std::string(40, 'a') + "  " + std::string(40, 'b') + std::string(15, 'c');
    const std::string settings = WriteSettings({Key(k3March2005, '0') + "11012,3,1430,4CDF0005," + message,
                                                Key(k1March2005, '0') + "21010,0,9999,00000000,Spring day",
                                                Key(k31March2005, '0') + "20000,0,9999,00000000,Last day",
                                                Key(k1April2005, '0') + "21010,0,9999,00000000,April day"});
    const fs::path pdf = dir_ / "list.pdf";
    const CliRun run =
        Run({"--settings", settings, "--from", "2005-03-01", "--to", "2005-03-31", "--pdf", pdf.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Orvanto Event List"), std::string::npos) << text;
    EXPECT_NE(text.find("All event list from 03/01/2005 to 03/31/2005"), std::string::npos) << text;
    EXPECT_NE(text.find("03/03/2005   14:30   " + std::string(40, 'a')), std::string::npos) << text;
    EXPECT_NE(text.find("\n                     " + std::string(40, 'b') + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n                     " + std::string(15, 'c') + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("St: 03/15/1970 Lim: 05 times"), std::string::npos) << text;
    EXPECT_EQ(text.find("April day"), std::string::npos);
    EXPECT_NE(text.find("Total: 3 events"), std::string::npos) << "the long message counts once";

    // The second run writes over the same PDF. Only the date and limit columns are shown, and the
    // holidays type drops the 3 March reminder, leaving 1 and 31 March: a total of 2.
    const CliRun holidays = Run({"--settings", settings, "--from", "2005-03-01", "--to", "2005-03-31",
                                 "--type", "holidays", "--columns", "date,limit", "--pdf", pdf.string()});
    ASSERT_EQ(holidays.status, 0) << holidays.err;
    const std::string list = PdfText(pdf);
    EXPECT_NE(list.find("Holiday list from 03/01/2005 to 03/31/2005"), std::string::npos) << list;
    EXPECT_NE(list.find("03/01/2005   St: --/--/---- Lim: No limit"), std::string::npos) << list;
    EXPECT_NE(list.find("03/31/2005   St: --/--/---- Lim: No limit"), std::string::npos) << list;
    EXPECT_EQ(list.find("Spring day"), std::string::npos) << "no legend column";
    EXPECT_EQ(list.find("03/03/2005"), std::string::npos) << "reminders are left out";
    EXPECT_NE(list.find("Total: 2 events"), std::string::npos);
}

// The pages keep a printer's margin free on every side, and a line with
// every column fits the width of portrait A4: each word's box lies inside
// the margins of its page, and every record's limit is there.
TEST_F(EventsCommandTest, ThePdfKeepsAPrintersMarginsAndNothingRunsOffThePage) {
    std::vector<std::string> reminders;
    for (int i = 0; i < 80; ++i) {
        // i / 30 is the day offset and i % 30 the sequence: '0'-'9', then 'A'-'T'. So the 80
        // records fall 30, 30 and 20 on 3, 4 and 5 March.
        const int n = i % 30;  // 30 records a day
        const char sequence = static_cast<char>(n < 10 ? '0' + n : 'A' + n - 10);
        reminders.push_back(Key(k3March2005 + i / 30, sequence) + "11012,3,1430,4CDF0005,Appointment " +
                            std::to_string(i) + " with a message that is rather long WWWWWWWWWW");
    }
    const std::string settings = WriteSettings(reminders);
    const fs::path pdf = dir_ / "margins.pdf";
    const CliRun run =
        Run({"--settings", settings, "--from", "2005-03-01", "--to", "2005-03-31", "--pdf", pdf.string()});
    ASSERT_EQ(run.status, 0) << run.err;

    const fs::path boxes = dir_ / "boxes.html";
    // -bbox writes HTML with a page element for each page and the box of each word in points.
    ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf.string() + "' '" + boxes.string() + "'").c_str()), 0);
    std::ifstream in(boxes);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<)re");
    // 8 mm is 8 / 25.4 × 72 ≈ 22.68 pt, and 0.5 pt is taken off for rounding, so about 22.18 pt.
    constexpr double kMargin = 8.0 / 25.4 * 72.0 - 0.5;  // 8 mm in points, less rounding
    int pages = 0;
    int words = 0;
    int limits = 0;
    double width = 0;
    double height = 0;
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        // Each word is checked against the size of the last page element read before it.
        if (std::regex_search(line, match, page)) {
            ++pages;
            width = std::stod(match[1]);
            height = std::stod(match[2]);
        } else if (std::regex_search(line, match, word)) {
            ++words;
            // Each record's line ends with "Lim:", so 80 of them show that no line's end ran off
            // its page.
            if (match[5] == "Lim:") ++limits;
            EXPECT_GE(std::stod(match[1]), kMargin) << line;
            EXPECT_GE(std::stod(match[2]), kMargin) << line;
            EXPECT_LE(std::stod(match[3]), width - kMargin) << line;
            EXPECT_LE(std::stod(match[4]), height - kMargin) << line;
        }
    }
    // Portrait A4 is 210 mm wide: 210 / 25.4 × 72 ≈ 595.3 pt.
    EXPECT_NEAR(width, 595.3, 1.0) << "portrait A4";
    EXPECT_GE(pages, 2);
    EXPECT_GT(words, 800);
    EXPECT_EQ(limits, 80) << "every line's end is on the page";
}

TEST_F(EventsCommandTest, AnEmptyListPrintsTheTotalZero) {
    const std::string settings = WriteSettings({});
    const fs::path pdf = dir_ / "empty.pdf";
    // An empty range still gives a PDF, with the total of zero, while the tab-separated listing of
    // an empty file prints nothing.
    EXPECT_EQ(
        Run({"--settings", settings, "--from", "2005-03-01", "--to", "2005-03-31", "--pdf", pdf.string()})
            .status,
        0);
    EXPECT_NE(PdfText(pdf).find("Total: 0 events"), std::string::npos);
    EXPECT_EQ(Run({"--settings", settings}).out, "");
}

}  // namespace
