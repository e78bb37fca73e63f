// The calendar layouts as geometry: the measures of the month page, the year
// page and the card sheet at A4 and Letter, portrait and landscape, worked
// out again from their formulas, and what the pages hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/printing/calendar_print_jobs.h"
#include "ui/printing/calendar_print_shapes.h"
#include "ui/printing/card_sheet_layout.h"
#include "ui/printing/month_page_layout.h"
#include "ui/printing/tests/fake_text_measure.h"
#include "ui/printing/year_page_layout.h"

namespace orvanto {
namespace {

using test::FakeTextMeasure;

// Rounds to the nearest integer with std::nearbyint, which in the default rounding mode sends
// halves to the even neighbour (2.5 gives 2, 3.5 gives 4), so the expected values below are
// rounded that way.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

// Copies the page's text items in the order they were added; the checks that pick a match by index
// (such as the second "1" on the year page) depend on that order.
std::vector<PrintText> Texts(const PrintedPage& page) {
    std::vector<PrintText> texts;
    for (const PrintItem& item : page.items) {
        if (const auto* text = std::get_if<PrintText>(&item)) texts.push_back(*text);
    }
    return texts;
}

// Copies the page's boxes in drawing order, outlined boxes and shadow bands alike, so a box's
// shadow bands can be found just after it.
std::vector<PrintBox> Boxes(const PrintedPage& page) {
    std::vector<PrintBox> boxes;
    for (const PrintItem& item : page.items) {
        if (const auto* box = std::get_if<PrintBox>(&item)) boxes.push_back(*box);
    }
    return boxes;
}

// The outlined boxes (the shadows are filled bands without an outline).
std::vector<PrintBox> OutlinedBoxes(const PrintedPage& page) {
    // Shadow bands carry a pen width of zero; dropping them leaves the title, header and day boxes
    // in their drawing order.
    std::vector<PrintBox> boxes = Boxes(page);
    std::erase_if(boxes, [](const PrintBox& box) { return box.penWidth == 0; });
    return boxes;
}

// Exact matches only: "Valentine" does not match the uncleaned "[Valentine]", so a count of one
// also shows that the entry text was cleaned.
std::vector<PrintText> TextsOf(const PrintedPage& page, const std::string& value) {
    std::vector<PrintText> found = Texts(page);
    std::erase_if(found, [&](const PrintText& text) { return text.text != value; });
    return found;
}

int CountTexts(const PrintedPage& page, const std::string& value) {
    return static_cast<int>(TextsOf(page, value).size());
}

// The layout functions take the orientation apart from the geometry, so each paper carries both.
struct Paper {
    const char* name;
    PageGeometry geometry;
    bool landscape;
};

// Every test that loops over papers runs on these four.
const Paper kPapers[] = {
    {"A4 portrait", test::kA4Portrait, false},
    {"A4 landscape", test::kA4Landscape, true},
    {"Letter portrait", test::kLetterPortrait, false},
    {"Letter landscape", test::kLetterLandscape, true},
};

// Month data with no entries and no moon phases unless they are given.
MonthPrintData Month(int year, int month, std::vector<PrintEntry> entries = {},
                     std::vector<PrintPhase> phases = {}) {
    return MonthPrintData{year, month, std::move(entries), std::move(phases)};
}

// The month measures are recomputed here: for a base of 700, c0 = 630, the gap is 70, the shadow
// 23, the cell 630 + 47 / 7 = 636 and the grid width 4900 - 0 - 23 = 4877.
TEST(MonthPageMetricsTest, FollowTheFormulasOnEveryPaper) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const FakeTextMeasure measure(paper.geometry.dotsPerInch);
        const MonthPageMetrics m = ComputeMonthPageMetrics(paper.geometry, paper.landscape, measure);
        // The base is a seventh of the sheet's short side: its width in portrait, its height in
        // landscape.
        const int b = (paper.landscape ? paper.geometry.height : paper.geometry.width) / 7;
        const int c0 = Round(0.9 * b);
        const int g = b - c0;
        const int s = g / 3;
        EXPECT_EQ(m.base, b);
        EXPECT_EQ(m.gap, g);
        EXPECT_EQ(m.shadow, s);
        EXPECT_EQ(m.cell, c0 + (g - s) / 7);
        // Seven pitches of base, less the remainder of the gap over seven and one shadow, so the
        // last shadow ends inside the grid width.
        EXPECT_EQ(m.gridWidth, 7 * b - g % 7 - g / 3);
        const int h = measure.Height("pP", kMonthTitleFont);
        EXPECT_EQ(m.titleHeight, h);
        EXPECT_EQ(m.headerHeight, Round(1.5 * measure.Height("pP", kMonthHeaderFont)));
        // The first row starts two title heights down, below the week header and one gap.
        EXPECT_EQ(m.firstRowTop, 2 * h + m.headerHeight + g);
        EXPECT_EQ(m.unit, measure.Height("pP", kMonthDayFont) / 2);
        EXPECT_EQ(m.entryWidth, m.cell - Round(1.7 * m.unit));
        EXPECT_EQ(m.moonSize, Round(1.4 * m.unit));
        // In landscape the lists begin right of the grid: seven cells, seven shadows and the six
        // gaps between columns.
        EXPECT_EQ(LandscapeListLeft(m), 7 * m.cell + 7 * s + 6 * g);
        // Six rows and the header fit on the paper.
        EXPECT_LE(m.firstRowTop + 6 * (m.cell + m.gap), paper.geometry.height);
    }
}

// With the default options February 2015 gives exactly one title box, seven week header boxes and
// 28 day boxes, in that order.
TEST(MonthPageLayoutTest, TitleHeaderAndDayBoxesStandWhereTheMeasuresPutThem) {
    const FakeTextMeasure measure(600);
    CalendarPrintOptions options;
    const PrintedPage page = LayoutMonthPage(Month(2015, 2), options, test::kA4Portrait, measure);
    const MonthPageMetrics m = ComputeMonthPageMetrics(test::kA4Portrait, false, measure);
    const std::vector<PrintBox> boxes = OutlinedBoxes(page);
    ASSERT_EQ(boxes.size(), 1u + 7u + 28u);
    EXPECT_EQ(boxes[0].rect, (PrintRectangle{0, 0, m.gridWidth, Round(1.5 * m.titleHeight)}));
    EXPECT_EQ(boxes[0].penWidth, 3);
    // Header boxes step by one cell plus one gap, two title heights below the top.
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(boxes[1 + column].rect,
                  (PrintRectangle{column * (m.cell + m.gap), 2 * m.titleHeight, m.cell, m.headerHeight}));
    }
    // 1 February 2015 is a Sunday: the first box of the first row.
    EXPECT_EQ(boxes[8].rect, (PrintRectangle{0, m.firstRowTop, m.cell, m.cell}));
    // 28 February 2015 is a Saturday: the last column of the fourth row.
    EXPECT_EQ(boxes.back().rect,
              (PrintRectangle{6 * (m.cell + m.gap), m.firstRowTop + 3 * (m.cell + m.gap), m.cell, m.cell}));
    // The shadow bands of the first day box.
    const std::vector<PrintBox> all = Boxes(page);
    // The day box is looked up among all boxes because its two shadow bands are drawn right after
    // it.
    const auto first =
        std::find_if(all.begin(), all.end(), [&](const PrintBox& box) { return box.rect == boxes[8].rect; });
    ASSERT_NE(first, all.end());
    // The bottom band starts one shadow to the right of the box and lies under it, one shadow
    // high.
    EXPECT_EQ((first + 1)->rect, (PrintRectangle{m.shadow, m.firstRowTop + m.cell, m.cell, m.shadow}));
    // The right band starts one shadow below the box's top and lies beside it, one shadow wide.
    EXPECT_EQ((first + 2)->rect, (PrintRectangle{m.cell, m.firstRowTop + m.shadow, m.shadow, m.cell}));
    // The day number, right-aligned at x + c - F.
    const std::vector<PrintText> one = TextsOf(page, "1");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x + measure.Width("1", kMonthDayNumberFont), m.cell - m.unit);
    EXPECT_EQ(one[0].y, m.firstRowTop + Round(0.75 * m.unit));
    EXPECT_EQ(CountTexts(page, "February 2015"), 1);
}

// With oldEurope the week starts on Monday: February 2015 starts on a Sunday, so it takes four
// rows from Sunday but five from Monday.
TEST(MonthPageLayoutTest, RowsFollowTheMonthAndTheWeekStart) {
    struct Case {
        int year, month;
        bool oldEurope;
        int rows;
    };
    const Case cases[] = {
        {2015, 2, false, 4},                                           // starts on a Sunday, 28 days
        {2015, 2, true, 5},                                            // the Sunday is the last column
        {2015, 8, false, 6},                                           // starts on a Saturday, 31 days
        {2015, 8, true, 6},  {2015, 3, false, 5}, {2021, 2, true, 4},  // starts on a Monday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(MonthRowCount(c.year, c.month, c.oldEurope), c.rows);
        const FakeTextMeasure measure(600);
        CalendarPrintOptions options;
        options.oldEurope = c.oldEurope;
        // With sideDays at 2 only the month's own days get boxes, so the count is the eight header
        // boxes plus the days of the month.
        options.sideDays = 2;
        const PrintedPage page = LayoutMonthPage(Month(c.year, c.month), options, test::kA4Portrait, measure);
        // Title, week header and one box per day of the month.
        EXPECT_EQ(OutlinedBoxes(page).size(), 8u + static_cast<unsigned>(c.month == 2 ? 28 : 31));
        // With sideDays at 1 every cell of every row gets a box: for August 2015, 8 + 7 * 6 = 50.
        options.sideDays = 1;
        const PrintedPage dimmed =
            LayoutMonthPage(Month(c.year, c.month), options, test::kA4Portrait, measure);
        EXPECT_EQ(OutlinedBoxes(dimmed).size(), 8u + 7u * c.rows);
    }
}

// August 2015 starts on a Saturday and ends on a Monday: six rows, so six July days before and
// five September days after.
TEST(MonthPageLayoutTest, SideDaysAreGreyNumbersOfTheNeighbourMonths) {
    const FakeTextMeasure measure(600);
    CalendarPrintOptions options;
    options.sideDays = 1;
    // August 2015: 26..31 July before the 1st, 1..5 September after the 31st.
    const PrintedPage page = LayoutMonthPage(Month(2015, 8), options, test::kA4Portrait, measure);
    // "1" to "5" also appear in black as August days; exactly one grey copy of each shows the
    // September cells.
    for (const char* day : {"26", "27", "28", "29", "30", "31", "1", "2", "3", "4", "5"}) {
        const std::vector<PrintText> texts = TextsOf(page, day);
        const int grey = static_cast<int>(std::count_if(
            texts.begin(), texts.end(), [](const PrintText& t) { return t.colour == kPrintGrey; }));
        EXPECT_EQ(grey, 1) << day;
    }
    const std::vector<PrintBox> boxes = OutlinedBoxes(page);
    // The eleven neighbour-month cells are outlined with a grey pen.
    EXPECT_EQ(
        std::count_if(boxes.begin(), boxes.end(), [](const PrintBox& box) { return box.pen == kPrintGrey; }),
        11);
    // With sideDays at 0 no neighbour-month number is printed at all.
    options.sideDays = 0;
    const PrintedPage hidden = LayoutMonthPage(Month(2015, 8), options, test::kA4Portrait, measure);
    for (const PrintText& text : Texts(hidden)) EXPECT_NE(text.colour, kPrintGrey) << text.text;
}

TEST(MonthPageLayoutTest, EntriesInsideAreCleanedCutAndStopAtTheBoxBottom) {
    const FakeTextMeasure measure(600);
    CalendarPrintOptions options;
    // The first entry has blanks and brackets to clean, the second is far wider than a day box,
    // and the third is a kind-3 entry, which the default options still print.
    std::vector<PrintEntry> entries = {
        {10, "  [Founders Day]  ", 2}, {11, std::string(200, 'x'), 1}, {12, "A bookmark", 3}};
    // Thirty entries on the 20th, more than one day box can hold.
    for (int i = 0; i < 30; ++i) entries.push_back({20, "Entry " + std::to_string(i), 1});
    const PrintedPage page = LayoutMonthPage(Month(2015, 2, entries), options, test::kA4Portrait, measure);
    const MonthPageMetrics m = ComputeMonthPageMetrics(test::kA4Portrait, false, measure);
    EXPECT_EQ(CountTexts(page, "Founders Day"), 1);
    EXPECT_EQ(CountTexts(page, "A bookmark"), 1);
    for (const PrintText& text : Texts(page)) {
        if (text.font == kMonthEntryFont) {
            // Every entry line, the long one included, is cut to the entry width.
            EXPECT_LE(measure.Width(text.text, text.font), m.entryWidth) << text.text;
        }
    }
    // Whole lines only: k lh + F + th99 + lh <= c; the last of them says how
    // many entries were left out.
    int fitting = 0;
    while ((fitting + 1) * m.entryLineHeight + m.unit + m.numberHeight <= m.cell) ++fitting;
    int printed = 0;
    for (const PrintText& text : Texts(page)) printed += text.text.rfind("Entry ", 0) == 0 ? 1 : 0;
    // The last line that fits holds the "+N" mark instead of an entry, so one entry less is
    // printed.
    EXPECT_EQ(printed, fitting - 1);
    // With four lines, three entries print and the mark reads "+27".
    EXPECT_EQ(CountTexts(page, "+" + std::to_string(30 - printed)), 1);
    // The first entry line of the 10th (row 1, column 2).
    const std::vector<PrintText> founders = TextsOf(page, "Founders Day");
    // 10 February 2015 is a Tuesday: row 1, column 2; the entry starts one unit in from the box's
    // left edge.
    EXPECT_EQ(founders[0].x, 2 * (m.cell + m.gap) + m.unit);
    // The first entry line sits under the day number: one unit plus the number height below the
    // box's top.
    EXPECT_EQ(founders[0].y, m.firstRowTop + (m.cell + m.gap) + m.unit + m.numberHeight);
}

// A day box holds whole entry lines only, on every paper: when its entries do
// not all fit, the last line that fits says how many more there are ("+N"),
// so no line is cut at the box's bottom and none is lost without a sign.
TEST(MonthPageLayoutTest, ADayBoxPrintsWholeLinesAndCountsTheEntriesLeftOut) {
    for (const Paper& paper : kPapers) {
        const FakeTextMeasure measure(paper.geometry.dotsPerInch);
        const MonthPageMetrics m = ComputeMonthPageMetrics(paper.geometry, paper.landscape, measure);
        // The same count of whole lines as in the test above, worked out for each paper.
        int room = 0;
        while ((room + 1) * m.entryLineHeight + m.unit + m.numberHeight <= m.cell) ++room;
        // At least two lines are needed so that the room - 1 case still holds one entry.
        ASSERT_GE(room, 2) << paper.name;
        // The counts straddle the limit: under it, exactly at it, one over it and far over it.
        for (int count : {1, room - 1, room, room + 1, room + 7, 36}) {
            SCOPED_TRACE(testing::Message() << paper.name << ", " << count << " entries");
            std::vector<PrintEntry> entries;
            for (int i = 0; i < count; ++i) entries.push_back({20, "Entry " + std::to_string(i), 1});
            CalendarPrintOptions options;
            options.landscape = paper.landscape;
            const PrintedPage page =
                LayoutMonthPage(Month(2015, 2, entries), options, paper.geometry, measure);
            // The 20th of February 2015 is a Friday: row 2, column 5.
            const int boxTop = m.firstRowTop + 2 * (m.cell + m.gap);
            int entryLines = 0;
            std::string mark;
            for (const PrintText& text : Texts(page)) {
                if (text.font != kMonthEntryFont) continue;
                // The bottom of every entry line, the mark included, must lie inside the day box.
                EXPECT_LE(text.y + m.entryLineHeight, boxTop + m.cell) << text.text << " is cut";
                if (text.text.rfind("Entry ", 0) == 0)
                    ++entryLines;
                else
                    mark = text.text;
            }
            const int leftOut = count - entryLines;
            // With room for 4 lines and 5 entries, 3 entries print plus the mark "+2", 4 lines in
            // all; with 4 entries all 4 print and there is no mark.
            EXPECT_EQ(entryLines + (leftOut > 0 ? 1 : 0), std::min(count, room));
            EXPECT_EQ(mark, leftOut > 0 ? "+" + std::to_string(leftOut) : std::string());
        }
    }
}

TEST(MonthPageLayoutTest, OptionsChooseWhatIsPrintedInsideAndInTheLists) {
    const FakeTextMeasure measure(600);
    // An event (kind 1), a holiday (kind 2) and a kind-3 entry; the table shows that kind 3
    // follows the events switch and is printed only inside the day boxes.
    const std::vector<PrintEntry> entries = {{3, "Call mother", 1}, {14, "[Valentine]", 2}, {16, "Mark", 3}};
    struct Case {
        bool holidays, events;
        EntryPlacement holidayPlacement, eventPlacement;
        int valentine, call, mark, holidaysHeading, eventsHeading;
    };
    // Both puts an entry inside its day box and in its list, hence two Valentines; a list heading
    // appears only for a kind that is switched on and placed Below or Both.
    const Case cases[] = {
        {true, true, EntryPlacement::Inside, EntryPlacement::Inside, 1, 1, 1, 0, 0},
        {true, true, EntryPlacement::Below, EntryPlacement::Below, 1, 1, 0, 1, 1},
        {true, true, EntryPlacement::Both, EntryPlacement::Both, 2, 2, 1, 1, 1},
        {false, true, EntryPlacement::Both, EntryPlacement::Inside, 0, 1, 1, 0, 0},
        {true, false, EntryPlacement::Inside, EntryPlacement::Both, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CalendarPrintOptions options;
        options.holidays = c.holidays;
        options.events = c.events;
        options.holidayPlacement = c.holidayPlacement;
        options.eventPlacement = c.eventPlacement;
        const PrintedPage page =
            LayoutMonthPage(Month(2015, 2, entries), options, test::kA4Portrait, measure);
        EXPECT_EQ(CountTexts(page, "Valentine"), c.valentine);
        EXPECT_EQ(CountTexts(page, "Call mother"), c.call);
        EXPECT_EQ(CountTexts(page, "Mark"), c.mark);
        EXPECT_EQ(CountTexts(page, "Holidays"), c.holidaysHeading);
        EXPECT_EQ(CountTexts(page, "Events"), c.eventsHeading);
    }
}

TEST(MonthPageLayoutTest, ListsStandBelowInPortraitAndBesideInLandscape) {
    const FakeTextMeasure measure(600);
    const std::vector<PrintEntry> entries = {{3, "Call mother", 1}, {14, "Valentine", 2}};
    CalendarPrintOptions options;
    options.holidayPlacement = EntryPlacement::Below;
    options.eventPlacement = EntryPlacement::Below;

    const MonthPageMetrics portrait = ComputeMonthPageMetrics(test::kA4Portrait, false, measure);
    const PrintedPage below = LayoutMonthPage(Month(2015, 2, entries), options, test::kA4Portrait, measure);
    // February 2015 fills four rows, so the lists start one gap below the fourth row.
    const int listTop =
        portrait.firstRowTop + 3 * (portrait.cell + portrait.gap) + portrait.cell + portrait.gap;
    EXPECT_EQ(TextsOf(below, "Holidays")[0].x, 0);
    EXPECT_EQ(TextsOf(below, "Holidays")[0].y, listTop);
    // In portrait the events list takes the right half under the grid.
    EXPECT_EQ(TextsOf(below, "Events")[0].x, portrait.gridWidth / 2);
    EXPECT_EQ(TextsOf(below, "Events")[0].y, listTop);
    // The colons line up at the width of "99: ".
    const PrintText day = TextsOf(below, "3: ")[0];
    // Day numbers are right-aligned to the width of "99: ", so one- and two-digit days keep their
    // colons in one column.
    EXPECT_EQ(day.x + measure.Width("3: ", kListLineFont),
              portrait.gridWidth / 2 + measure.Width("99: ", kListLineFont));
    // The first list line sits one and a half heading heights below the heading.
    EXPECT_EQ(TextsOf(below, "Call mother")[0].y,
              listTop + Round(1.5 * measure.Height("Events", kListHeadingFont)));

    options.landscape = true;
    const MonthPageMetrics wide = ComputeMonthPageMetrics(test::kA4Landscape, true, measure);
    const PrintedPage beside = LayoutMonthPage(Month(2015, 2, entries), options, test::kA4Landscape, measure);
    const PrintText holidays = TextsOf(beside, "Holidays")[0];
    const PrintText events = TextsOf(beside, "Events")[0];
    EXPECT_EQ(holidays.x, LandscapeListLeft(wide));
    EXPECT_EQ(holidays.y, 0);
    EXPECT_EQ(events.x, LandscapeListLeft(wide));
    const int lineHeight = measure.Height("pP", kListLineFont);
    // In landscape the events list sits below the holidays list: its heading, its one line, then
    // two more line heights.
    EXPECT_EQ(events.y,
              Round(1.5 * measure.Height("Holidays", kListHeadingFont)) + lineHeight + 2 * lineHeight);

    // Only the reminders below: the events column starts at the top right of the grid.
    options.holidayPlacement = EntryPlacement::Inside;
    const PrintedPage eventsOnly =
        LayoutMonthPage(Month(2015, 2, entries), options, test::kA4Landscape, measure);
    EXPECT_EQ(TextsOf(eventsOnly, "Events")[0].x, LandscapeListLeft(wide));
    EXPECT_EQ(TextsOf(eventsOnly, "Events")[0].y, 0);
    EXPECT_EQ(CountTexts(eventsOnly, "Holidays"), 0);
}

TEST(MonthPageLayoutTest, ListsTooLongForThePaperGoOnOverFurtherPages) {
    const FakeTextMeasure measure(600);
    std::vector<PrintEntry> entries;
    // 160 list lines spread over the 28 days, more than one page can hold on any of the four
    // papers.
    for (int i = 0; i < 120; ++i) entries.push_back({1 + i % 28, "Event " + std::to_string(i), 1});
    for (int i = 0; i < 40; ++i) entries.push_back({1 + i % 28, "Holiday " + std::to_string(i), 2});
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        CalendarPrintOptions options;
        options.landscape = paper.landscape;
        options.holidayPlacement = EntryPlacement::Below;
        options.eventPlacement = EntryPlacement::Below;
        const std::vector<PrintedPage> pages =
            LayoutMonthPages(Month(2015, 2, entries), options, paper.geometry, measure);
        EXPECT_GE(pages.size(), 2u);
        int events = 0;
        int holidays = 0;
        for (const PrintedPage& page : pages) {
            for (const PrintText& text : Texts(page)) {
                events += text.text.rfind("Event ", 0) == 0 ? 1 : 0;
                holidays += text.text.rfind("Holiday ", 0) == 0 ? 1 : 0;
                // The bottom of every text, on every page, stays within the paper's height.
                EXPECT_LE(text.y + measure.Height(text.text, text.font), paper.geometry.height) << text.text;
            }
        }
        EXPECT_EQ(events, 120);
        EXPECT_EQ(holidays, 40);
        // The grid is on the first page only.
        EXPECT_EQ(CountTexts(pages[1], "February 2015"), 0);
    }
    CalendarPrintOptions options;
    // A single entry fits beside or below the grid, so no second page is made.
    const std::vector<PrintedPage> few =
        LayoutMonthPages(Month(2015, 2, {{3, "One", 1}}), options, test::kA4Portrait, measure);
    EXPECT_EQ(few.size(), 1u);
}

TEST(MonthPageLayoutTest, ColoursMarkSundaysAndMoonSymbolsTheirDays) {
    const FakeTextMeasure measure(600);
    CalendarPrintOptions options;
    options.colors = true;
    options.oldEurope = true;
    // Day and phase pairs: phase 0 and 4 are drawn as filled discs, phases 2 and 6 as two arcs
    // each.
    const std::vector<PrintPhase> phases = {{3, 4}, {12, 6}, {18, 0}, {25, 2}};
    const PrintedPage page = LayoutMonthPage(Month(2015, 2, {}, phases), options, test::kA4Portrait, measure);
    EXPECT_EQ(TextsOf(page, "Sun")[0].colour, kPrintRed);
    EXPECT_EQ(TextsOf(page, "Mon")[0].colour, kPrintBlack);
    // With Monday-first weeks the February 2015 Sundays are the 1st, 8th, 15th and 22nd; without
    // entries their day numbers are the first matches.
    for (const char* sunday : {"1", "8", "15", "22"})
        EXPECT_EQ(TextsOf(page, sunday)[0].colour, kPrintRed) << sunday;
    EXPECT_EQ(TextsOf(page, "2")[0].colour, kPrintBlack);

    int discs = 0;
    int arcs = 0;
    for (const PrintItem& item : page.items) {
        if (const auto* ellipse = std::get_if<PrintEllipse>(&item)) (ellipse->arc ? arcs : discs)++;
    }
    EXPECT_EQ(discs, 2);  // new and full moon
    EXPECT_EQ(arcs, 4);   // two arcs for each quarter
    options.moon = false;
    const PrintedPage plain =
        LayoutMonthPage(Month(2015, 2, {}, phases), options, test::kA4Portrait, measure);
    EXPECT_TRUE(std::none_of(plain.items.begin(), plain.items.end(), [](const PrintItem& item) {
        return std::holds_alternative<PrintEllipse>(item);
    }));
}

TEST(MoonSymbolTest, QuartersAreCrescentsOnTheirSide) {
    PrintedPage first;
    // A phase-2 symbol of size 60 at (100, 200): an outer half-ellipse and an inner ellipse that
    // shapes the crescent.
    AddMoonSymbol(first, 2, 100, 200, 60);
    ASSERT_EQ(first.items.size(), 2u);
    const auto& outer = std::get<PrintEllipse>(first.items[0]);
    const auto& inner = std::get<PrintEllipse>(first.items[1]);
    EXPECT_EQ(outer.rect, (PrintRectangle{100, 200, 60, 60}));
    // The inner ellipse is inset by a sixth of the size on the left and keeps the full height.
    EXPECT_EQ(inner.rect, (PrintRectangle{110, 200, 50, 60}));
    // From the top (90 degrees) round the left to the bottom.
    EXPECT_EQ(outer.startAngle16, 90 * 16);
    EXPECT_EQ(outer.spanAngle16, 180 * 16);
    EXPECT_GT(inner.startAngle16, 90 * 16);
    EXPECT_EQ(inner.penWidth, 2);

    PrintedPage last;
    AddMoonSymbol(last, 6, 100, 200, 60);
    const auto& lastOuter = std::get<PrintEllipse>(last.items[0]);
    const auto& lastInner = std::get<PrintEllipse>(last.items[1]);
    // For phase 6 the inner ellipse keeps the left edge, and the outer arc starts at the bottom
    // and covers the right half.
    EXPECT_EQ(lastInner.rect, (PrintRectangle{100, 200, 50, 60}));
    EXPECT_EQ(lastOuter.startAngle16, -90 * 16);
    EXPECT_EQ(lastOuter.spanAngle16, 180 * 16);

    PrintedPage full;
    AddMoonSymbol(full, 4, 0, 0, 30);
    // Phase 4 is a white disc and phase 0 a black one.
    EXPECT_EQ(std::get<PrintEllipse>(full.items[0]).fill, kPrintWhite);
    PrintedPage fresh;
    AddMoonSymbol(fresh, 0, 0, 0, 30);
    EXPECT_EQ(std::get<PrintEllipse>(fresh.items[0]).fill, kPrintBlack);
}

TEST(YearPageLayoutTest, MetricsAndBoxesFollowTheFormulas) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const FakeTextMeasure measure(600);
        const YearPageMetrics m = ComputeYearPageMetrics(paper.geometry, measure);
        // For a column pitch of 1000, c0 = 940, the gap is 60, the shadow 20, the box 940 + 40 / 3
        // = 953 and the page used 3000 - 0 - 20 = 2980.
        const int p = paper.geometry.width / 3;
        const int c0 = Round(0.94 * p);
        const int g = p - c0;
        const int s = g / 3;
        const int h = measure.Height("pP", kYearTitleFont);
        EXPECT_EQ(m.box, c0 + (g - s) / 3);
        EXPECT_EQ(m.pageUsed, 3 * p - g % 3 - g / 3);
        // The four rows of boxes share the height left under two title heights, and each box takes
        // 0.9 of its quarter.
        EXPECT_EQ(m.boxHeight, Round(0.9 * ((paper.geometry.height - 2 * h) / 4)));
        EXPECT_EQ(m.unit, measure.Height("pP", kYearMonthNameFont) / 2);
        EXPECT_EQ(m.slot, Round(0.94 * (m.box / 7)));
        EXPECT_EQ(m.slotGap, m.box / 7 - m.slot);
        if (!paper.landscape) {
            EXPECT_EQ(m.numberLine, Round(1.3 * measure.Height("99", kYearCaptionFont)));
            EXPECT_EQ(m.numberFont, kYearNumberFont);
        }

        std::array<MonthPrintData, 12> months;
        for (int i = 0; i < 12; ++i) months[i] = Month(2015, i + 1);
        CalendarPrintOptions options;
        const PrintedPage page = LayoutYearPage(months, options, paper.geometry, measure);
        const std::vector<PrintBox> boxes = OutlinedBoxes(page);
        // One title box and twelve month boxes, with January first.
        ASSERT_EQ(boxes.size(), 13u);
        EXPECT_EQ(boxes[0].rect, (PrintRectangle{0, 0, m.pageUsed, Round(1.5 * h)}));
        // December is in the third column of the fourth row; rows step by box height plus gap.
        EXPECT_EQ(boxes[12].rect,
                  (PrintRectangle{2 * (m.box + g), 2 * h + 3 * (m.boxHeight + g), m.box, m.boxHeight}));
        // The last row of boxes stays on the paper.
        EXPECT_LE(2 * h + 3 * (m.boxHeight + g) + m.boxHeight, paper.geometry.height);
        EXPECT_EQ(CountTexts(page, "2015"), 1);
        EXPECT_EQ(CountTexts(page, "December"), 1);
        // Seven months of 2015 have a 31st, each printed once, and no entry or title contains
        // "31".
        EXPECT_EQ(CountTexts(page, "31"), 7);
    }
}

// Every day number lies inside the box of its month (the boxes after the
// first, the title, are the months in order).
void ExpectNumbersInsideTheirBoxes(const PrintedPage& page, const PrintFont& numberFont,
                                   const TextMeasure& measure, int gap) {
    const std::vector<PrintBox> boxes = OutlinedBoxes(page);
    int checked = 0;
    for (const PrintText& text : Texts(page)) {
        if (!(text.font == numberFont)) continue;
        for (const PrintBox& box : boxes) {
            const PrintRectangle& r = box.rect;
            if (text.x < r.left || text.x >= r.left + r.width || text.y < r.top ||
                text.y >= r.top + r.height + gap) {
                continue;
            }
            EXPECT_LE(text.y + measure.Height(text.text, text.font), r.top + r.height) << text.text;
            ++checked;
        }
    }
    // Guards against a filter that matches nothing: a year has 365 day numbers.
    EXPECT_GT(checked, 300);
}

TEST(YearPageLayoutTest, SixLinesOfNumbersFitTheBoxesOnEveryPaper) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const FakeTextMeasure measure(600);
        std::array<MonthPrintData, 12> months;
        for (int i = 0; i < 12; ++i) months[i] = Month(2015, i + 1);  // May and August need six lines
        CalendarPrintOptions options;
        options.landscape = paper.landscape;
        const YearPageMetrics m = ComputeYearPageMetrics(paper.geometry, measure);
        const PrintedPage page = LayoutYearPage(months, options, paper.geometry, measure);
        ExpectNumbersInsideTheirBoxes(page, m.numberFont, measure, m.gap);
    }
}

// Card sheets get the same check as year pages: no day number may leave its mini month on any
// paper.
TEST(CardSheetLayoutTest, SixLinesOfNumbersFitTheMiniMonthsOnEveryPaper) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const FakeTextMeasure measure(600);
        CalendarPrintOptions options;
        options.landscape = paper.landscape;
        const CardSheetMetrics m = ComputeCardSheetMetrics(paper.geometry, paper.landscape, measure);
        const PrintedPage page = LayoutCardSheet(2015, 1, options, paper.geometry, measure);
        ExpectNumbersInsideTheirBoxes(page, m.numberFont, measure, m.gap);
    }
}

TEST(YearPageLayoutTest, PhasesNumbersAndEntriesOfAMonth) {
    const FakeTextMeasure measure(600);
    std::array<MonthPrintData, 12> months;
    for (int i = 0; i < 12; ++i) months[i] = Month(2015, i + 1);
    // February gets four phases, a holiday, an event and forty entries on the 20th, more than its
    // year box can hold.
    months[1].phases = {{3, 4}, {12, 6}, {18, 0}, {25, 2}};
    months[1].entries = {{14, "[Valentine]", 2}, {16, "Dentist", 1}};
    for (int i = 0; i < 40; ++i) months[1].entries.push_back({20, "Entry " + std::to_string(i), 1});
    CalendarPrintOptions options;
    options.colors = true;
    const PrintedPage page = LayoutYearPage(months, options, test::kA4Portrait, measure);
    const YearPageMetrics m = ComputeYearPageMetrics(test::kA4Portrait, measure);
    const int x = m.box + m.gap;  // February: second column of the first row
    // The first row of month boxes starts two title heights down.
    const int y = 2 * measure.Height("pP", kYearTitleFont);

    const PrintText valentine = TextsOf(page, "Valentine")[0];
    // Entry texts follow a day column as wide as "99: ", one unit in from the box's left edge.
    EXPECT_EQ(valentine.x, x + m.unit + measure.Width("99: ", kYearEntryFont));
    EXPECT_EQ(TextsOf(page, "Dentist").size(), 1u);
    // February 2015 has four lines of numbers; the entries start 2F below the last.
    const int lastLine = y + Round(3.5 * m.unit) + 4 * m.numberLine;
    EXPECT_EQ(valentine.y, lastLine + 2 * m.unit);
    int listed = 0;
    for (const PrintText& text : Texts(page)) {
        if (text.text.rfind("Entry ", 0) != 0) continue;
        ++listed;
        EXPECT_LE(text.y + measure.Height("pP", kYearEntryFont), y + m.boxHeight);
    }
    EXPECT_GT(listed, 0);
    // Some entries are left out: those that would pass the box's bottom are not printed.
    EXPECT_LT(listed, 40);

    // The phase symbols of February and their day numbers beside them.
    std::vector<PrintText> phaseDays = TextsOf(page, "12");
    // Only the phase-day font is kept, so the "12" of the day grids does not count.
    std::erase_if(phaseDays, [](const PrintText& text) { return !(text.font == kYearPhaseDayFont); });
    ASSERT_EQ(phaseDays.size(), 1u);
    EXPECT_EQ(phaseDays[0].x, x + Round(2.3 * m.unit) + 3 * m.unit);
    // Numbers right-aligned in their "99" slots; Sundays red.
    const PrintText first = TextsOf(page, "1")[1];  // January's 1st comes first
    // Numbers are right-aligned in slots as wide as "99", so a one-digit day ends where a
    // two-digit day would.
    EXPECT_EQ(first.x + measure.Width("1", kYearNumberFont),
              x + 4 * m.slotGap + measure.Width("99", kYearNumberFont));
    EXPECT_EQ(first.colour, kPrintRed);

    // With holidays, events and moon off, the year page shows no entries and no moon symbols.
    options.holidays = false;
    options.events = false;
    options.moon = false;
    const PrintedPage bare = LayoutYearPage(months, options, test::kA4Portrait, measure);
    EXPECT_EQ(CountTexts(bare, "Valentine"), 0);
    EXPECT_EQ(CountTexts(bare, "Dentist"), 0);
    EXPECT_TRUE(std::none_of(bare.items.begin(), bare.items.end(), [](const PrintItem& item) {
        return std::holds_alternative<PrintEllipse>(item);
    }));
}

TEST(CardSheetLayoutTest, PitchAndMiniMonthsFollowTheFormulas) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const FakeTextMeasure measure(600);
        const CardSheetMetrics m = ComputeCardSheetMetrics(paper.geometry, paper.landscape, measure);
        const PageGeometry& p = paper.geometry;
        // Landscape gives three rows of cards, each 1.3 quarters of the width apart; portrait
        // gives three columns, each 1.3 quarters of the height apart.
        EXPECT_EQ(m.pitchX, paper.landscape ? Round(1.3 * (p.width / 4)) : p.width / 3);
        EXPECT_EQ(m.pitchY, paper.landscape ? p.height / 3 : Round(1.3 * (p.height / 4)));
        // Each card is three mini months wide, so a twelfth of the width is one mini month's
        // pitch.
        const int u = p.width / 12;
        const int c0 = Round(0.94 * u);
        const int g = u - c0;
        EXPECT_EQ(m.box, c0 + (g - g / 3) / 3);
        EXPECT_EQ(m.cardWidth, 3 * u - g % 3 - g / 3);
        EXPECT_EQ(m.boxHeight, p.height / 18);

        CalendarPrintOptions options;
        options.landscape = paper.landscape;
        const PrintedPage page = LayoutCardSheet(2015, 9, options, p, measure);
        const std::vector<PrintBox> boxes = OutlinedBoxes(page);
        // Nine cards, each with a title box and twelve mini month boxes.
        ASSERT_EQ(boxes.size(), 9u * 13u);
        const int th = measure.Height("pP", kCardTitleFont);
        // Card 9: column 2, row 2; its title box and its first mini month.
        const PrintBox title = boxes[8 * 13];
        EXPECT_EQ(title.rect, (PrintRectangle{2 * m.pitchX, 2 * m.pitchY, m.cardWidth, Round(1.5 * th)}));
        EXPECT_EQ(boxes[8 * 13 + 1].rect,
                  (PrintRectangle{2 * m.pitchX, 2 * m.pitchY + 2 * th - 10, m.box, m.boxHeight}));
        // Every card stays on the paper.
        for (const PrintBox& box : boxes) {
            EXPECT_LE(box.rect.left + box.rect.width + m.shadow, p.width);
            EXPECT_LE(box.rect.top + box.rect.height + m.shadow, p.height);
        }
        // Nine cards from 2015 end with 2023.
        EXPECT_EQ(CountTexts(page, "2023"), 1);
        EXPECT_EQ(CountTexts(page, "2024"), 0);
    }
}

TEST(CardSheetLayoutTest, CardsCarryNoPhasesAndRedSundaysOnlyWithColours) {
    const FakeTextMeasure measure(600);
    CalendarPrintOptions options;
    // With the default options the cards print no moon symbols and every text in black.
    const PrintedPage plain = LayoutCardSheet(2015, 3, options, test::kA4Portrait, measure);
    EXPECT_TRUE(std::none_of(plain.items.begin(), plain.items.end(), [](const PrintItem& item) {
        return std::holds_alternative<PrintEllipse>(item);
    }));
    for (const PrintText& text : Texts(plain)) EXPECT_EQ(text.colour, kPrintBlack);
    options.colors = true;
    // One card holds twelve mini months, so twelve "Sun" headers, all red with colours on.
    const PrintedPage coloured = LayoutCardSheet(2015, 1, options, test::kA4Portrait, measure);
    const std::vector<PrintText> sundays = TextsOf(coloured, "Sun");
    ASSERT_EQ(sundays.size(), 12u);
    for (const PrintText& text : sundays) EXPECT_EQ(text.colour, kPrintRed);
}

TEST(CalendarJobsTest, CountsAndTheLastYear) {
    struct Case {
        CalendarLayout layout;
        int month, year, count;
        std::vector<CalendarJob> jobs;
    };
    // Month jobs run across the year's end; year jobs stop after 2078 whatever the count; a year
    // job ignores the month; cards go nine to a sheet, so 12 cards from 2015 give a sheet of 9 and
    // a sheet of 3 starting at 2024; 12 cards from 2075 shrink to 4, ending with 2078.
    const Case cases[] = {
        {CalendarLayout::Month,
         11,
         2000,
         3,
         {{CalendarLayout::Month, 2000, 11, 0},
          {CalendarLayout::Month, 2000, 12, 0},
          {CalendarLayout::Month, 2001, 1, 0}}},
        {CalendarLayout::Year,
         1,
         2077,
         5,
         {{CalendarLayout::Year, 2077, 0, 0}, {CalendarLayout::Year, 2078, 0, 0}}},
        {CalendarLayout::Year, 5, 2000, 1, {{CalendarLayout::Year, 2000, 0, 0}}},
        {CalendarLayout::Card,
         1,
         2015,
         12,
         {{CalendarLayout::Card, 2015, 0, 9}, {CalendarLayout::Card, 2024, 0, 3}}},
        {CalendarLayout::Card, 1, 2015, 9, {{CalendarLayout::Card, 2015, 0, 9}}},
        {CalendarLayout::Card, 1, 2075, 12, {{CalendarLayout::Card, 2075, 0, 4}}},
        // The month layout may run past 2078 when it starts there.
        {CalendarLayout::Month,
         12,
         2078,
         2,
         {{CalendarLayout::Month, 2078, 12, 0}, {CalendarLayout::Month, 2079, 1, 0}}},
    };
    for (const Case& c : cases) {
        CalendarPrintRequest request;
        request.layout = c.layout;
        request.month = c.month;
        request.year = c.year;
        request.count = c.count;
        EXPECT_EQ(PlanCalendarJobs(request), c.jobs) << c.year << " " << c.count;
    }
}

TEST(CalendarJobsTest, EachJobIsOnePageWithItsTitle) {
    const FakeTextMeasure measure(600);
    // Every month comes back empty, so only the page count and the title are checked.
    const MonthDataSource source = [](int year, int month) { return MonthPrintData{year, month, {}, {}}; };
    CalendarPrintOptions options;
    const struct {
        CalendarJob job;
        const char* title;
    } cases[] = {{{CalendarLayout::Month, 2015, 2, 0}, "Orvanto Month Print"},
                 {{CalendarLayout::Year, 2015, 0, 0}, "Orvanto Year Print"},
                 {{CalendarLayout::Card, 2015, 0, 3}, "Orvanto Card Print"}};
    for (const auto& c : cases) {
        // Each job gives one document of one page, titled after its layout.
        const PrintedDocument document =
            LayoutCalendarJob(c.job, options, test::kA4Portrait, measure, source);
        EXPECT_EQ(document.title, c.title);
        EXPECT_EQ(document.pages.size(), 1u);
    }
}

TEST(CalendarTextsTest, EntryTextsLoseBlanksAndOneBracketPair) {
    // Blanks are trimmed, then one outer bracket pair is dropped and the blanks inside it are
    // trimmed too.
    EXPECT_EQ(CleanEntryText("  [Christmas party]  "), "Christmas party");
    EXPECT_EQ(CleanEntryText("[ Gym (14:30) ]"), "Gym (14:30)");
    // Only one pair is removed, so the inner brackets stay.
    EXPECT_EQ(CleanEntryText("[[x]]"), "[x]");
    EXPECT_EQ(CleanEntryText("No brackets"), "No brackets");
    EXPECT_EQ(CleanEntryText("[]"), "");
    const FakeTextMeasure measure(72);  // 5 pixels a character at 10 points
    const PrintFont font{PrintFace::Arial, 10, false};
    // At 5 pixels a character, a width of 20 holds four characters.
    EXPECT_EQ(ShortenToWidth("abcdefgh", 20, font, measure), "abcd");
    // A width of 15 holds three characters; each of these takes two bytes in UTF-8, so the cut
    // keeps whole characters.
    EXPECT_EQ(ShortenToWidth("äöüßé", 15, font, measure), "äöü");
    // A width below one character leaves nothing.
    EXPECT_EQ(ShortenToWidth("abc", 2, font, measure), "");
}

TEST(MoonPhasesTest, FebruaryOf2015) {
    // February 2015's phases as computed here are the ones used in the layout tests above.
    const std::vector<PrintPhase> phases = PrintMoonPhases(2015, 2, 0);
    const std::vector<std::pair<int, int>> expected = {{3, 4}, {12, 6}, {18, 0}, {25, 2}};
    ASSERT_EQ(phases.size(), expected.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(phases[i].day, expected[i].first);
        EXPECT_EQ(phases[i].phase, expected[i].second);
    }
}

}  // namespace
}  // namespace orvanto
