// The card sheet in printer pixels.
#include "ui/printing/card_sheet_layout.h"

#include <algorithm>
#include <string>

#include "calendar/month_length.h"
#include "calendar/weekday.h"
#include "reminders/event_list_print.h"
#include "ui/printing/calendar_print_shapes.h"

namespace orvanto {

namespace {

// "99" is the widest day number; its width is the slot that day numbers are right-aligned in.
constexpr const char* kNumberSlot = "99";
// A month's days fill at most six week lines.
constexpr int kMaxNumberLines = 6;
// Below this the captions would no longer be letters on paper.
constexpr double kSmallestCaptionPointSize = 1.0;
constexpr double kCaptionFittingStep = 0.1;

// The widest caption and a blank (and a pixel for centring in whole pixels):
// what one column of captions needs so that its neighbours stand apart as
// words of their own.
int CaptionColumnNeed(const PrintFont& font, const TextMeasure& measure) {
    int widest = 0;
    for (bool oldEurope : {false, true}) {
        for (const std::string& caption : WeekdayCaptions(oldEurope))
            widest = std::max(widest, measure.Width(caption, font));
    }
    // The extra pixel lets centring in whole pixels never squeeze the blank between neighbours.
    return widest + measure.Width(" ", font) + 1;
}

// The caption font made smaller where the captions would run together in the
// columns of a small mini month ("WedThu").
void FitCaptionsToColumns(int columnPitch, const TextMeasure& measure, PrintFont& captionFont) {
    const int need = CaptionColumnNeed(captionFont, measure);
    // Scaling gives a first size from the need and the pitch; the loop then corrects what scaling
    // misses.
    captionFont.pointSize = FittedPointSize(captionFont.pointSize, need, columnPitch);
    // Font sizes do not scale text widths exactly: step down until it fits.
    while (captionFont.pointSize > kSmallestCaptionPointSize &&
           CaptionColumnNeed(captionFont, measure) > columnPitch)
        captionFont.pointSize -= kCaptionFittingStep;
}

void AddMiniMonth(PrintedPage& page, const CardSheetMetrics& m, int year, int month,
                  const CalendarPrintOptions& options, const TextMeasure& measure, int x, int y) {
    AddBoxWithShadow(page, x, y, m.box, m.boxHeight, m.shadow);
    const int f = m.monthUnit;
    AddRightAlignedText(page, measure, x + m.box - f, y + f / 4, MonthName(month), kCardMonthNameFont);
    // The rule under the month name sits 2.5 F below the box top, and the captions start at 3.0 F.
    const int lineY = y + Nint(2.5 * f);
    page.items.emplace_back(PrintLine{x, lineY, x + m.box, lineY, kBoxPenWidth, kPrintBlack});

    const int sundayColumn = SundayColumn(options.oldEurope);
    const auto captions = WeekdayCaptions(options.oldEurope);
    const int captionTop = y + Nint(3.0 * f);
    for (int i = 0; i < 7; ++i) {
        const bool red = options.colors && i == sundayColumn;
        AddTextCentredInSlot(page, measure, x + i * (m.slot + m.slotGap) + m.slotGap, m.slot, captionTop,
                             captions[i], m.captionFont, red ? kPrintRed : kPrintBlack);
    }

    const int slotWidth = measure.Width(kNumberSlot, m.numberFont);
    const int length = DaysInMonth(month, year);
    int line = captionTop + m.numberLine;
    for (int day = 1; day <= length; ++day) {
        const int column = WeekColumn(WeekdayOf(year, month, day), options.oldEurope);
        // A day in column 0 starts a new week line, except day 1, which stays on the first line.
        if (column == 0 && day > 1) line += m.numberLine;
        // The right edge is the slot's left offset plus the width of "99", so one- and two-digit
        // days line up on the right.
        const int right = x + Nint(3.8 * m.slotGap) + column * (m.slot + m.slotGap) + slotWidth;
        const bool red = options.colors && column == sundayColumn;
        AddRightAlignedText(page, measure, right, line, std::to_string(day), m.numberFont,
                            red ? kPrintRed : kPrintBlack);
    }
}

void AddCard(PrintedPage& page, const CardSheetMetrics& m, int year, const CalendarPrintOptions& options,
             const TextMeasure& measure, int left, int top) {
    const int titleBoxHeight = Nint(1.5 * m.titleHeight);
    AddBoxWithShadow(page, left, top, m.cardWidth, titleBoxHeight, m.shadow);
    AddCentredText(page, measure, {left, top, m.cardWidth, titleBoxHeight}, std::to_string(year),
                   kCardTitleFont);
    // The months start two title heights below the card top, raised by kCardMonthsRaise.
    const int monthsTop = top + 2 * m.titleHeight - kCardMonthsRaise;
    for (int i = 0; i < 12; ++i) {
        // The twelve months form 3 columns and 4 rows.
        const int x = left + (i % 3) * (m.box + m.gap);
        const int y = monthsTop + (i / 3) * (m.boxHeight + m.gap);
        AddMiniMonth(page, m, year, i + 1, options, measure, x, y);
    }
}

}  // namespace

CardSheetMetrics ComputeCardSheetMetrics(const PageGeometry& page, bool landscape,
                                         const TextMeasure& measure) {
    CardSheetMetrics m;
    if (landscape) {
        // Landscape with a width of 4000 gives a pitch of 1300, so the three cards in a row start
        // at 0, 1300 and 2600.
        m.pitchX = Nint(1.3 * (page.width / 4));
        m.pitchY = page.height / 3;
    } else {
        m.pitchX = page.width / 3;
        m.pitchY = Nint(1.3 * (page.height / 4));
    }
    // Width 4800 gives unit 400: box 376, gap 24, shadow 8, box then 376 + 16/3 = 381, and
    // cardWidth 1200 - 0 - 8 = 1192.
    m.unit = page.width / 12;
    const int box = Nint(0.94 * m.unit);
    m.gap = m.unit - box;
    m.shadow = m.gap / 3;
    m.box = box + (m.gap - m.shadow) / 3;
    m.cardWidth = 3 * m.unit - (m.gap % 3) - (m.gap / 3);
    m.titleHeight = measure.Height("pP", kCardTitleFont);
    m.boxHeight = page.height / 18;
    m.monthUnit = measure.Height("pP", kCardMonthNameFont) / 2;
    // A box of 381 gives slotUnit 54, slot Nint(50.76) = 51 and slotGap 3.
    const int slotUnit = m.box / 7;
    m.slot = Nint(0.94 * slotUnit);
    m.slotGap = slotUnit - m.slot;
    m.numberLine = measure.Height("99", kCardNumberFont);
    // From the captions' top to the bottom of the sixth line of numbers,
    // leaving F div 4 above the box's bottom.
    const int captionsTop = Nint(3.0 * m.monthUnit);
    // One caption line plus six number lines must fit in the room below the captions.
    const int needed = (kMaxNumberLines + 1) * m.numberLine;
    const int room = m.boxHeight - m.monthUnit / 4 - captionsTop;
    ShrinkNumberLinesToFit(needed, room, m.numberLine, m.captionFont, m.numberFont);
    FitCaptionsToColumns(m.slot + m.slotGap, measure, m.captionFont);
    return m;
}

PrintedPage LayoutCardSheet(int firstYear, int count, const CalendarPrintOptions& options,
                            const PageGeometry& geometry, const TextMeasure& measure) {
    const CardSheetMetrics m = ComputeCardSheetMetrics(geometry, options.landscape, measure);
    PrintedPage page;
    // A negative count gives an empty page; a count above kCardsPerSheet is cut to it.
    const int cards = std::clamp(count, 0, kCardsPerSheet);
    for (int j = 0; j < cards; ++j) {
        // Card j goes to column j % 3 and row j / 3.
        AddCard(page, m, firstYear + j, options, measure, (j % 3) * m.pitchX, (j / 3) * m.pitchY);
    }
    return page;
}

}  // namespace orvanto
