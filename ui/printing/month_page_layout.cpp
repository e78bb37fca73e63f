// The month page in printer pixels.
#include "ui/printing/month_page_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/month_length.h"
#include "calendar/weekday.h"
#include "ui/printing/calendar_print_shapes.h"

namespace orvanto {

namespace {

// A month never covers more than six week rows, so MonthRowCount stops adding rows at this count.
constexpr int kMaxRows = 6;
// Only the first five entries of data.phases are checked for a day's moon symbol; any further
// phases are not drawn.
constexpr int kPrintedPhases = 5;
// The width of this text in the list font reserves a fixed slot for the day number and colon. List
// texts then start at the same x whether the day has one digit or two.
constexpr const char* kListNumberSlot = "99: ";

// Both counts as Inside here and as Below in the next function, so an entry placed Both is printed
// in the day box and in the list.
bool Inside(EntryPlacement placement) { return placement != EntryPlacement::Below; }
bool Below(EntryPlacement placement) { return placement != EntryPlacement::Inside; }

// Type 2 is a holiday; any other type is judged by the event options, as AddLists does when it
// lists type 1 as "Events".
bool PrintedInside(const PrintEntry& entry, const CalendarPrintOptions& options) {
    if (entry.type == 2) return options.holidays && Inside(options.holidayPlacement);
    return options.events && Inside(options.eventPlacement);
}

// With cell 636 and gap 70, column 3 starts at 3 * 706 = 2118; rows use the same pitch below
// firstRowTop.
int CellLeft(const MonthPageMetrics& m, int column) { return column * (m.cell + m.gap); }
int RowTop(const MonthPageMetrics& m, int row) { return m.firstRowTop + row * (m.cell + m.gap); }

void AddTitle(PrintedPage& page, const MonthPageMetrics& m, const MonthPrintData& data,
              const TextMeasure& measure) {
    // The title box is 1.5 title heights tall, and the week header starts at 2 title heights,
    // which leaves half a title height between them.
    const int height = Nint(1.5 * m.titleHeight);
    AddBoxWithShadow(page, 0, 0, m.gridWidth, height, m.shadow);
    const std::string title = std::string(MonthName(data.month)) + " " + std::to_string(data.year);
    AddCentredText(page, measure, {0, 0, m.gridWidth, height}, title, kMonthTitleFont);
}

void AddWeekHeader(PrintedPage& page, const MonthPageMetrics& m, const CalendarPrintOptions& options,
                   const TextMeasure& measure) {
    const int top = 2 * m.titleHeight;
    const auto captions = WeekdayCaptions(options.oldEurope);
    for (int column = 0; column < 7; ++column) {
        const int left = CellLeft(m, column);
        AddBoxWithShadow(page, left, top, m.cell, m.headerHeight, m.shadow);
        // Red is used only when colors are on; which column holds Sunday depends on oldEurope.
        const bool red = options.colors && column == SundayColumn(options.oldEurope);
        AddCentredText(page, measure, {left, top, m.cell, m.headerHeight}, captions[column], kMonthHeaderFont,
                       red ? kPrintRed : kPrintBlack);
    }
}

void AddDayNumber(PrintedPage& page, const MonthPageMetrics& m, const TextMeasure& measure, int x, int y,
                  int number, PrintColour colour) {
    // The number is right-aligned one unit inside the box's right edge and placed 0.75 unit below
    // its top.
    AddRightAlignedText(page, measure, x + m.cell - m.unit, y + Nint(0.75 * m.unit), std::to_string(number),
                        kMonthDayNumberFont, colour);
}

void AddSideDay(PrintedPage& page, const MonthPageMetrics& m, const TextMeasure& measure, int x, int y,
                int number) {
    // Days of the neighbouring months get a grey box and a grey number, with no moon symbol and no
    // entries.
    AddBoxWithShadow(page, x, y, m.cell, m.cell, m.shadow, kPrintGrey);
    AddDayNumber(page, m, measure, x, y, number, kPrintGrey);
}

// How many whole entry lines a day box holds below its number.
int EntryLinesInBox(const MonthPageMetrics& m) {
    // The room left below the top margin and the day number is what the entry lines share.
    // Example: cell 100, unit 10, numberHeight 20 and line height 15 give room 70, which holds 4
    // lines. A zero line height or no room gives 0 and avoids a division by zero.
    const int room = m.cell - (m.unit + m.numberHeight);
    return m.entryLineHeight > 0 && room > 0 ? room / m.entryLineHeight : 0;
}

void AddEntryLine(PrintedPage& page, const MonthPageMetrics& m, int x, int y, int line, std::string text) {
    PrintText printed;
    printed.x = x + m.unit;
    // Line n sits directly below the number, one entry line height per step.
    printed.y = y + m.unit + m.numberHeight + line * m.entryLineHeight;
    printed.text = std::move(text);
    printed.font = kMonthEntryFont;
    printed.clip = {x, y, m.cell, m.cell};  // a line never runs out of the box
    page.items.emplace_back(std::move(printed));
}

// The day's entries, one whole line each. When they do not all fit, the last
// line that fits says how many were left out ("+3"): no line is cut in half at
// the box's bottom, and none is lost without a sign.
void AddEntriesInside(PrintedPage& page, const MonthPageMetrics& m, const MonthPrintData& data,
                      const CalendarPrintOptions& options, const TextMeasure& measure, int x, int y,
                      int day) {
    // Entries keep the order they have in data.entries, so the first ones are written and the
    // later ones are counted in the marker.
    std::vector<const PrintEntry*> entries;
    for (const PrintEntry& entry : data.entries) {
        if (entry.day == day && PrintedInside(entry, options)) entries.push_back(&entry);
    }
    const int count = static_cast<int>(entries.size());
    const int room = EntryLinesInBox(m);
    // If everything fits, everything is written; otherwise one line is kept free for the marker.
    // Example: room 4 and 6 entries give 3 lines and "+3" on the fourth. With room 0 nothing is
    // written.
    const int written = count <= room ? count : std::max(0, room - 1);
    for (int i = 0; i < written; ++i) {
        AddEntryLine(
            page, m, x, y, i,
            ShortenToWidth(CleanEntryText(entries[i]->text), m.entryWidth, kMonthEntryFont, measure));
    }
    // Without any room, no marker is written either.
    if (written < count && room > 0)
        AddEntryLine(page, m, x, y, written, "+" + std::to_string(count - written));
}

void AddDay(PrintedPage& page, const MonthPageMetrics& m, const MonthPrintData& data,
            const CalendarPrintOptions& options, const TextMeasure& measure, int x, int y, int day,
            bool sunday) {
    AddBoxWithShadow(page, x, y, m.cell, m.cell, m.shadow);
    if (options.moon) {
        for (std::size_t i = 0; i < data.phases.size() && i < kPrintedPhases; ++i) {
            if (data.phases[i].day == day)
                AddMoonSymbol(page, data.phases[i].phase, x + m.unit, y + m.unit, m.moonSize);
        }
    }
    AddDayNumber(page, m, measure, x, y, day, options.colors && sunday ? kPrintRed : kPrintBlack);
    AddEntriesInside(page, m, data, options, measure, x, y, day);
}

// Returns the bottom of the last row.
int AddDayGrid(PrintedPage& page, const MonthPageMetrics& m, const MonthPrintData& data,
               const CalendarPrintOptions& options, const TextMeasure& measure) {
    const int length = DaysInMonth(data.month, data.year);
    // December of the previous year always has 31 days, so January never asks DaysInMonth for
    // month 0.
    const int previousLength = data.month == 1 ? 31 : DaysInMonth(data.month - 1, data.year);
    const int rows = MonthRowCount(data.year, data.month, options.oldEurope);
    const int sundayColumn = SundayColumn(options.oldEurope);
    // The day counter starts at zero or below for cells before the 1st and keeps counting across
    // every cell, so it runs past length in the last row.
    int day = FirstCellDay(data.year, data.month, options.oldEurope);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 7; ++column, ++day) {
            const int x = CellLeft(m, column);
            const int y = RowTop(m, row);
            if (day >= 1 && day <= length) {
                AddDay(page, m, data, options, measure, x, y, day, column == sundayColumn);
            } else if (options.sideDays == 1) {
                // Example: day -2 after a 30-day month shows 28, and day 32 of a 30-day month
                // shows 2. With any other sideDays value these cells stay empty.
                AddSideDay(page, m, measure, x, y, day < 1 ? previousLength + day : day - length);
            }
        }
    }
    // The lists in portrait start a gap below this value.
    return RowTop(m, rows - 1) + m.cell;
}

struct ListColumn {
    int left = 0;
    int width = 0;  // room for the texts
};

// Where the next list line goes: a page of the job and a top. Lines that
// would pass the paper's bottom continue at the top of the next page.
struct ListCursor {
    std::size_t page = 0;
    int y = 0;
};

// Missing pages are added as empty pages. A reference returned here can be invalidated when a
// later call grows the vector, so it is fetched again for each line.
PrintedPage& PageAt(std::vector<PrintedPage>& pages, std::size_t index) {
    while (pages.size() <= index) pages.emplace_back();
    return pages[index];
}

// The heading and one line per entry of the type; returns the place of the
// line after the last.
ListCursor AddEntryList(std::vector<PrintedPage>& pages, const MonthPrintData& data, int type,
                        const char* heading, const ListColumn& column, ListCursor at, int bottom,
                        const TextMeasure& measure) {
    // The heading is placed without a page-break check, at the cursor as given.
    AddText(PageAt(pages, at.page), column.left, at.y, heading, kListHeadingFont);
    const int lineHeight = measure.Height("pP", kListLineFont);
    const int slot = measure.Width(kListNumberSlot, kListLineFont);
    // The first line comes 1.5 heading heights below the heading's top.
    at.y += Nint(1.5 * measure.Height(heading, kListHeadingFont));
    for (const PrintEntry& entry : data.entries) {
        if (entry.type != type) continue;
        // A line that would cross the bottom moves to the top of the next page. When a single line
        // is taller than the whole paper, no page break is made.
        if (at.y + lineHeight > bottom && lineHeight < bottom) {
            ++at.page;
            at.y = 0;
        }
        PrintedPage& page = PageAt(pages, at.page);
        // The day number ends at the slot's right edge and the text starts there, so the colons
        // line up.
        AddRightAlignedText(page, measure, column.left + slot, at.y, std::to_string(entry.day) + ": ",
                            kListLineFont);
        const std::string text =
            ShortenToWidth(CleanEntryText(entry.text), column.width - slot, kListLineFont, measure);
        AddText(page, column.left + slot, at.y, text, kListLineFont);
        at.y += lineHeight;
    }
    return at;
}

void AddLists(std::vector<PrintedPage>& pages, const MonthPageMetrics& m, const MonthPrintData& data,
              const CalendarPrintOptions& options, const PageGeometry& geometry, int gridBottom,
              const TextMeasure& measure) {
    const bool holidays = options.holidays && Below(options.holidayPlacement);
    const bool events = options.events && Below(options.eventPlacement);
    if (options.landscape) {
        // In landscape both lists stand right of the grid, reaching to the paper's right edge.
        // They share one cursor, so events follow holidays, on a later page if the holidays ran
        // over.
        const ListColumn column{LandscapeListLeft(m), geometry.width - LandscapeListLeft(m)};
        ListCursor at;
        if (holidays) {
            at = AddEntryList(pages, data, 2, "Holidays", column, at, geometry.height, measure);
            // The gap of two list-line heights separates the events heading from the last holiday.
            at.y += 2 * measure.Height("pP", kListLineFont);
        }
        if (events) AddEntryList(pages, data, 1, "Events", column, at, geometry.height, measure);
        return;
    }
    // In portrait both lists start at the same cursor, a gap below the grid, and run side by side.
    // Each breaks to later pages on its own, and both write into the same shared pages.
    const ListCursor top{0, gridBottom + m.gap};
    const int half = m.gridWidth / 2;
    // Holidays take the left half, less one gap.
    if (holidays) AddEntryList(pages, data, 2, "Holidays", {0, half - m.gap}, top, geometry.height, measure);
    if (events) {
        // Without holidays the events list uses the whole width from the left edge.
        const int left = holidays ? half : 0;
        AddEntryList(pages, data, 1, "Events", {left, geometry.width - left}, top, geometry.height, measure);
    }
}

}  // namespace

MonthPageMetrics ComputeMonthPageMetrics(const PageGeometry& page, bool landscape,
                                         const TextMeasure& measure) {
    MonthPageMetrics m;
    // Seven cells and their gaps fill the shorter paper side. Example: a width of 4900 gives base
    // 700, raw cell 630, gap 70, shadow 23, cell 630 + 47 / 7 = 636, and gridWidth 4900 - 0 - 23 =
    // 4877.
    m.base = (landscape ? page.height : page.width) / 7;
    const int cell = Nint(0.9 * m.base);
    m.gap = m.base - cell;
    m.shadow = m.gap / 3;
    // Each cell is widened by a seventh of the part of the gap that the shadow does not use.
    m.cell = cell + (m.gap - m.shadow) / 7;
    m.gridWidth = 7 * m.base - (m.gap % 7) - (m.gap / 3);
    m.titleHeight = measure.Height("pP", kMonthTitleFont);
    m.headerHeight = Nint(1.5 * measure.Height("pP", kMonthHeaderFont));
    // Day rows start below the title area, the week header and one gap.
    m.firstRowTop = 2 * m.titleHeight + m.headerHeight + m.gap;
    // The unit is half the height of "pP" in the day font; it serves as the margin inside day
    // boxes.
    m.unit = measure.Height("pP", kMonthDayFont) / 2;
    m.numberHeight = measure.Height("99", kMonthDayNumberFont);
    m.entryLineHeight = measure.Height("pP", kMonthEntryFont);
    m.entryWidth = m.cell - Nint(1.7 * m.unit);
    m.moonSize = Nint(1.4 * m.unit);
    return m;
}

int FirstCellDay(int year, int month, bool oldEurope) {
    // The first cell's day is 1 minus the week column of the 1st. Example: a 1st in column 3 gives
    // -2, so the first three cells show days -2, -1 and 0.
    return 1 - WeekColumn(WeekdayOf(year, month, 1), oldEurope);
}

int MonthRowCount(int year, int month, bool oldEurope) {
    const int length = DaysInMonth(month, year);
    const int first = FirstCellDay(year, month, oldEurope);
    int rows = 1;
    while (rows < kMaxRows && first + 7 * rows <= length) ++rows;
    return rows;
}

// This is the right edge of the grid, counting 7 cells, 7 shadows and 6 gaps.
int LandscapeListLeft(const MonthPageMetrics& m) { return 7 * m.cell + 7 * m.shadow + 6 * m.gap; }

std::vector<PrintedPage> LayoutMonthPages(const MonthPrintData& data, const CalendarPrintOptions& options,
                                          const PageGeometry& geometry, const TextMeasure& measure) {
    const MonthPageMetrics m = ComputeMonthPageMetrics(geometry, options.landscape, measure);
    // Page 0 holds the whole grid; only list lines that run past the bottom add further pages.
    std::vector<PrintedPage> pages(1);
    AddTitle(pages[0], m, data, measure);
    AddWeekHeader(pages[0], m, options, measure);
    const int gridBottom = AddDayGrid(pages[0], m, data, options, measure);
    AddLists(pages, m, data, options, geometry, gridBottom, measure);
    return pages;
}

PrintedPage LayoutMonthPage(const MonthPrintData& data, const CalendarPrintOptions& options,
                            const PageGeometry& geometry, const TextMeasure& measure) {
    // Only the first page is returned; list lines placed on later pages are not part of it.
    return LayoutMonthPages(data, options, geometry, measure).front();
}

}  // namespace orvanto
