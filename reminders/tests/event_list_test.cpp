// The event list's rules: cell texts, orders, search, the edit panel filled
// from a record, the commit checks and the line they build, saving, and the
// printed lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/day_number.h"
#include "reminders/event_list.h"
#include "reminders/event_list_print.h"
#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

using orvanto::test::At;
using ::testing::ElementsAre;

// Most tests put records on 5 and 20 March 2005, two days of one month, to check same-day
// numbering and moves between days.
const int k5March2005 = DayNumber(2005, 3, 5);
const int k20March2005 = DayNumber(2005, 3, 20);
const int k7October2005 = DayNumber(2005, 10, 7);

// Builds an entry the way the list does for one line; the optional from ParseReminder is
// dereferenced, so every line given here must parse as a record.
EventListEntry EntryOf(const std::string& line, int number = 1, EventTextStyle style = {}) {
    EventListEntry entry;
    entry.line = line;
    entry.record = *ParseReminder(line);
    entry.number = number;
    entry.cells = EventCellTexts(entry.record, number, style);
    return entry;
}

std::vector<std::string> Column(const std::vector<EventListEntry>& entries, int column) {
    std::vector<std::string> texts;
    for (const EventListEntry& entry : entries)
        texts.push_back(entry.cells[static_cast<std::size_t>(column)]);
    return texts;
}

TEST(EventListCells, EveryColumnOfAFullRecord) {
    const EventCells cells =
        EntryOf(At(k7October2005, '0', "11010,3,1430,4CDF0000,Anna's birthday"), 7, {1, false}).cells;
    // Style {1, false} gives month-first dates and 24-hour times; number 7 shows zero-padded with
    // a trailing blank, and a zero limit field reads "No limit".
    EXPECT_THAT(cells, ElementsAre("007 ", "10/07/2005", "14:30", " 3", "Anna's birthday",
                                   "Reminder every 1 year", "03/15/1970", "No limit"));
    EXPECT_THAT(EventColumnHeaders(),
                ElementsAre("N\u00B0", "Date", "Time", "Warning", "Message", "Type", "Start Date", "Limit"));
}

struct CellCase {
    const char* value;
    EventTextStyle style;
    int column;
    const char* text;
};

TEST(EventListCells, TimesTypesAndLimits) {
    // Style 2 shows dates day-first. Time 9999 prints as dashes, and the twelve-hour style turns
    // 0005 into 12:05a and 1200 into 12:00p. The limit field shows a count of times in one row and
    // a date in the next.
    const CellCase cases[] = {
        {"10000,0,9999,00000000,x", {2, false}, kTimeColumn, "--:--"},
        {"10000,0,0005,00000000,x", {2, true}, kTimeColumn, "12:05a"},
        {"10000,0,0905,00000000,x", {2, true}, kTimeColumn, "09:05a"},
        {"10000,0,1200,00000000,x", {2, true}, kTimeColumn, "12:00p"},
        {"10000,0,2359,00000000,x", {2, true}, kTimeColumn, "11:59p"},
        {"10000,12,2359,00000000,x", {2, false}, kWarningColumn, "12"},
        {"30000,0,9999,00000000,x", {2, false}, kTypeColumn, "Bookmark"},
        {"21010,0,9999,00000000,x", {2, false}, kTypeColumn, "Holiday  every 1 year"},
        {"12B45,0,9999,00000000,x", {2, false}, kTypeColumn, "Reminder on 4th Friday in November"},
        {"10000,0,9999,00000000,x", {2, false}, kTypeColumn, "Reminder No repeat"},
        {"11012,0,9999,00000005,x", {2, false}, kLimitColumn, "05 times"},
        {"11012,0,9999,00004CDF,x", {2, false}, kLimitColumn, "15/03/1970"},
        {"11012,0,9999,00000000,x", {2, false}, kStartColumn, "--/--/----"},
        {"10000,0,9999,00000000,x", {2, false}, kDateColumn, "05/03/2005"},
    };
    for (const CellCase& c : cases) {
        const EventCells cells = EntryOf(At(k5March2005, '0', c.value), 1, c.style).cells;
        // One loop runs every case, so streaming the value names the row that failed.
        EXPECT_EQ(cells[static_cast<std::size_t>(c.column)], c.text) << c.value;
    }
}

TEST(EventListLoad, SortsByKeyNumbersAndKeepsWhatItDoesNotShow) {
    // A zero date and a free note are not records: they go to keptLines untouched, and
    // EventListLines gives back all five lines.
    const EventList list = LoadEventList(
        {At(k20March2005, '0', "10000,0,9999,00000000,Late"), "0/0=10000,0,9999,00000000,Zero date",
         "note without a record", At(k5March2005, '1', "10000,0,9999,00000000,Second"),
         At(k5March2005, '0', "10000,0,9999,00000000,First")},
        {});
    EXPECT_THAT(Column(list.entries, kMessageColumn), ElementsAre("First", "Second", "Late"));
    // Numbers follow the sorted order, so the 5 March records get 1 and 2 although the 20 March
    // line came first.
    EXPECT_THAT(Column(list.entries, kNumberColumn), ElementsAre("001 ", "002 ", "003 "));
    EXPECT_EQ(list.keptLines.size(), 2u);
    EXPECT_EQ(EventListLines(list).size(), 5u);
}

TEST(EventListLoad, OpeningRowIsTheFirstRecordFromToday) {
    const EventList list = LoadEventList(
        {At(k5March2005, '0', "10000,0,9999,00000000,a"), At(k20March2005, '0', "10000,0,9999,00000000,b")},
        {});
    // Today 4 March gives row 0, and 6 March skips past the 5 March row to row 1. On 20 March that
    // row still matches because its own date counts. On 21 March no row is later, so the last one
    // is chosen.
    EXPECT_EQ(OpeningRow(list.entries, k5March2005 - 1), 0u);
    EXPECT_EQ(OpeningRow(list.entries, k5March2005 + 1), 1u);
    EXPECT_EQ(OpeningRow(list.entries, k20March2005), 1u);
    EXPECT_EQ(OpeningRow(list.entries, k20March2005 + 1), 1u) << "all earlier: the last row";
    // An empty list has no row to open at.
    EXPECT_EQ(OpeningRow({}, k5March2005), std::nullopt);
}

TEST(EventListSort, ByColumnBothWaysThenByKey) {
    EventList list = LoadEventList({At(k5March2005, '0', "10000,0,9999,00000000,beta"),
                                    At(k5March2005, '1', "10000,0,9999,00000000,Alpha"),
                                    At(k20March2005, '0', "10000,0,9999,00000000,alpha")},
                                   {});
    SortEventsByColumn(list.entries, kMessageColumn, true);
    // Ascending by message compares bytes, so "Alpha" sorts before "alpha"; descending reverses
    // the whole order.
    EXPECT_THAT(Column(list.entries, kMessageColumn), ElementsAre("Alpha", "alpha", "beta")) << "byte order";
    SortEventsByColumn(list.entries, kMessageColumn, false);
    EXPECT_THAT(Column(list.entries, kMessageColumn), ElementsAre("beta", "alpha", "Alpha"));
    // Sorting by key restores the load order, checked through the numbers 001 to 003 given at
    // load.
    SortEventsByKey(list.entries);
    EXPECT_THAT(Column(list.entries, kNumberColumn), ElementsAre("001 ", "002 ", "003 "));
}

TEST(EventListFind, FromARowOnWithoutWrapping) {
    const EventList list = LoadEventList({At(k5March2005, '0', "10000,0,9999,00000000,Dentist"),
                                          At(k5March2005, '1', "10000,0,9999,00000000,Gym"),
                                          At(k20March2005, '0', "10000,0,9999,00000000,dentist again")},
                                         {});
    // A case-sensitive substring predicate; "entist" matches both "Dentist" and "dentist again".
    const auto holding = [](std::string part) {
        return [part](const std::string& cell) { return cell.find(part) != std::string::npos; };
    };
    // The start row itself is searched. From 0 the first row matches, and from 1 the search passes
    // the Gym row to row 2. A start equal to the size returns nothing.
    EXPECT_EQ(FindEventRow(list.entries, holding("entist"), 0), 0u);
    EXPECT_EQ(FindEventRow(list.entries, holding("entist"), 1), 2u);
    EXPECT_EQ(FindEventRow(list.entries, holding("entist"), 3), std::nullopt) << "never wraps";
    EXPECT_EQ(FindEventRow(list.entries, holding("20/03/2005"), 0), 2u) << "the date as shown";
    EXPECT_EQ(FindEventRow(list.entries, holding("001"), 0), std::nullopt)
        << "the number column is not searched";
    EXPECT_EQ(FindEventRow(list.entries, holding("No limit"), 1), 1u) << "every other column is";
}

TEST(EventListPanel, FilledFromARecord) {
    const auto record = ParseReminder(At(k7October2005, '0', "12B45,3,1430,4CDF0007,Anna"));
    // With the twelve-hour flag, 1430 fills hour 2 with pm set. Code 12B45, which the cell test
    // shows as "4th Friday in November", fills indices 11, 4 and 5. A limit of 7 times leaves the
    // limit date at the end of the given year 2026.
    const ReminderEntry panel = PanelEntryOf(*record, 2026, true);
    EXPECT_EQ(panel.day, 7);
    EXPECT_EQ(panel.month, 10);
    EXPECT_EQ(panel.year, 2005);
    EXPECT_EQ(panel.typeIndex, 0);
    EXPECT_EQ(panel.repeatKind, 2);
    EXPECT_EQ(panel.monthIndex, 11);
    EXPECT_EQ(panel.whichIndex, 4);
    EXPECT_EQ(panel.weekdayIndex, 5);
    EXPECT_EQ(panel.warningText, "3");
    EXPECT_TRUE(panel.timed);
    EXPECT_EQ(panel.hour, 2);
    EXPECT_TRUE(panel.pm);
    EXPECT_TRUE(panel.useStart);
    EXPECT_EQ(panel.startDayNumber, DayNumber(1970, 3, 15));
    EXPECT_EQ(panel.limitKind, 2);
    EXPECT_EQ(panel.limitCount, 7);
    EXPECT_EQ(panel.limitDayNumber, DayNumber(2026, 12, 31));

    const auto holiday = ParseReminder(At(DayNumber(2004, 2, 29), '0', "21010,3,9999,00000000,Leap"));
    const ReminderEntry leap = PanelEntryOf(*holiday, 2026, false);
    EXPECT_EQ(leap.warningText, "") << "holidays show no warning";
    EXPECT_FALSE(leap.useStart);
    // The start date defaults to one year before 29 February 2004; that day does not exist in
    // 2003, so it rolls to 1 March.
    EXPECT_EQ(leap.startDayNumber, DayNumber(2003, 3, 1)) << "a year earlier rolls into March";
    EXPECT_EQ(leap.everyText, "1");
    EXPECT_EQ(leap.limitKind, 0);
}

TEST(EventListPanel, TwelveHourMidnightAndNoon) {
    const auto midnight = ParseReminder(At(k5March2005, '0', "10000,0,0015,00000000,x"));
    // 00:15 becomes 12 am and 12:15 becomes 12 pm, never hour 0.
    const ReminderEntry a = PanelEntryOf(*midnight, 2026, true);
    EXPECT_EQ(a.hour, 12);
    EXPECT_FALSE(a.pm);
    const auto noon = ParseReminder(At(k5March2005, '0', "10000,0,1215,00000000,x"));
    const ReminderEntry b = PanelEntryOf(*noon, 2026, true);
    EXPECT_EQ(b.hour, 12);
    EXPECT_TRUE(b.pm);
}

class EventListCommit : public ::testing::Test {
protected:
    std::vector<EventListEntry> entries_{
        EntryOf(At(k5March2005, '3', "11010,3,1430,4CDF0000,Anna's birthday"))};
    ReminderEntry Panel() const { return PanelEntryOf(entries_[0].record, 2026, false); }
};

// A panel filled from a record and committed unchanged must rebuild the exact line, in both the
// 24-hour and the twelve-hour panel.
TEST_F(EventListCommit, AnUnchangedPanelGivesTheSameLine) {
    const EventCommit commit = CommitEventPanel(Panel(), entries_, 0);
    ASSERT_TRUE(commit.Ok());
    EXPECT_EQ(commit.line, entries_[0].line);
    ReminderEntry twelve = PanelEntryOf(entries_[0].record, 2026, true);
    EXPECT_EQ(CommitEventPanel(twelve, entries_, 0).line, entries_[0].line);
}

TEST_F(EventListCommit, TheBuiltLine) {
    ReminderEntry panel = Panel();
    panel.day = 20;
    panel.warningText = "";
    panel.useStart = false;
    panel.limitKind = 1;
    panel.limitDayNumber = DayNumber(2007, 1, 1);
    panel.text = "  two\nlines  ";  // leading blanks are the text's own
    // Day 20 moves the date, and the empty warning writes 0. No start date writes 0000, and the
    // limit date writes the hex group of its day number less 700000. The newline becomes a blank,
    // and only trailing blanks are trimmed.
    EXPECT_EQ(CommitEventPanel(panel, entries_, 0).line,
              At(k20March2005, '3',
                 "11010,0,1430,0000" + HexGroup(DayNumber(2007, 1, 1) - 700000) + ",  two lines"));

    panel.typeIndex = 2;  // a bookmark never repeats and has no limit
    // The code becomes 30000 and the limit group goes to zeros, although limitKind is still 1.
    EXPECT_EQ(CommitEventPanel(panel, entries_, 0).line,
              At(k20March2005, '3', "30000,0,1430,00000000,  two lines"));
    panel.typeIndex = 1;  // a holiday keeps its time in the event list
    panel.timed = true;
    panel.hour = 9;
    panel.minute = 5;
    EXPECT_EQ(CommitEventPanel(panel, entries_, 0).line,
              At(k20March2005, '3',
                 "21010,0,0905,0000" + HexGroup(DayNumber(2007, 1, 1) - 700000) + ",  two lines"));
    // The same holiday without a time writes 9999 in the time field.
    panel.timed = false;
    EXPECT_EQ(CommitEventPanel(panel, entries_, 0).line,
              At(k20March2005, '3',
                 "21010,0,9999,0000" + HexGroup(DayNumber(2007, 1, 1) - 700000) + ",  two lines"));
}

struct FaultCase {
    const char* name;
    // Captureless lambdas convert to this plain function pointer, which alters the fixture's panel
    // before the commit.
    void (*change)(ReminderEntry&);
    EntryField field;
    const char* message;
};

TEST_F(EventListCommit, EachCheckInItsOrder) {
    // The first failing check wins. The first case also sets hour 30 yet reports the date, and the
    // start-date case also sets a count of 0 yet reports the start. A limit on the event day
    // itself is refused, and hour and minute faults carry no message.
    const FaultCase cases[] = {
        {"29 February 2005",
         [](ReminderEntry& p) {
             p.day = 29;
             p.month = 2;
             p.hour = 30;
         },
         EntryField::FirstDate, "Invalid Date"},
        {"year 1752", [](ReminderEntry& p) { p.year = 1752; }, EntryField::FirstDate, "Invalid Date"},
        {"hour 24", [](ReminderEntry& p) { p.hour = 24; }, EntryField::Hour, ""},
        {"twelve-hour 13",
         [](ReminderEntry& p) {
             p.twelveHour = true;
             p.hour = 13;
             p.pm = false;
         },
         EntryField::Hour, ""},
        {"minute 60", [](ReminderEntry& p) { p.minute = 60; }, EntryField::Minute, ""},
        {"start 1900",
         [](ReminderEntry& p) {
             p.startDayNumber = DayNumber(1900, 6, 1);
             p.limitCount = 0;
             p.limitKind = 2;
         },
         EntryField::StartDate, "Start date out of range."},
        {"limit on the day",
         [](ReminderEntry& p) {
             p.limitKind = 1;
             p.limitDayNumber = DayNumber(2005, 3, 5);
         },
         EntryField::LimitDate, "Limit should be greather than event date."},
        {"limit 2100",
         [](ReminderEntry& p) {
             p.limitKind = 1;
             p.limitDayNumber = DayNumber(2100, 3, 5);
         },
         EntryField::LimitDate, "Limit date out of range."},
        {"count 0",
         [](ReminderEntry& p) {
             p.limitKind = 2;
             p.limitCount = 0;
         },
         EntryField::LimitCount, "Limit out of range."},
        {"count 100",
         [](ReminderEntry& p) {
             p.limitKind = 2;
             p.limitCount = 100;
         },
         EntryField::LimitCount, "Limit out of range."},
    };
    for (const FaultCase& c : cases) {
        ReminderEntry panel = Panel();
        c.change(panel);
        const EventCommit commit = CommitEventPanel(panel, entries_, 0);
        EXPECT_EQ(commit.faultField, c.field) << c.name;
        EXPECT_EQ(commit.message, c.message) << c.name;
        EXPECT_FALSE(commit.Ok()) << c.name;
    }
}

TEST(EventListCommitDay, NoThirtySeventhRecordOnADay) {
    std::vector<EventListEntry> entries;
    // Fills 20 March up to kMaxRecordsPerDay records, each with the next character of
    // kSequenceCharacters.
    for (int i = 0; i < kMaxRecordsPerDay; ++i) {
        entries.push_back(EntryOf(
            At(k20March2005, kSequenceCharacters[static_cast<std::size_t>(i)], "10000,0,9999,00000000,full"),
            i + 1));
    }
    // A record on another day, numbered 37, is the one moved onto the full day.
    entries.push_back(EntryOf(At(k5March2005, '0', "10000,0,9999,00000000,moving"), 37));
    ReminderEntry panel = PanelEntryOf(entries.back().record, 2026, false);
    panel.day = 20;
    // Moving it in would add a record to the full day, so the commit fails with tooManyForDay.
    const EventCommit commit = CommitEventPanel(panel, entries, entries.size() - 1);
    EXPECT_TRUE(commit.tooManyForDay);
    EXPECT_EQ(commit.message, "There are too many reminders for this day.");
    panel.text = "changed, same day";
    // Row 0 is already on 20 March, so changing it adds nothing to the day and is allowed.
    EXPECT_TRUE(CommitEventPanel(panel, entries, 0).Ok()) << "a record of the full day may change";
}

TEST(EventListReplace, TheEditedRecordMovesToItsDate) {
    EventList list = LoadEventList({At(k5March2005, '0', "10000,0,9999,00000000,moves"),
                                    At(k5March2005, '1', "10000,0,9999,00000000,stays"),
                                    At(DayNumber(2005, 3, 10), '0', "10000,0,9999,00000000,tenth")},
                                   {});
    // The returned index is the edited entry's new row: dated 20 March, it now sorts after the 10
    // March record.
    const std::size_t row =
        ReplaceEventLine(list.entries, 0, At(k20March2005, '0', "10000,0,9999,00000000,moves"), {});
    EXPECT_EQ(row, 2u);
    EXPECT_THAT(Column(list.entries, kMessageColumn), ElementsAre("stays", "tenth", "moves"));
    EXPECT_EQ(list.entries[2].cells[kDateColumn], "20/03/2005");
    // The number stays 001 from the load, so it follows the entry, not its new row.
    EXPECT_EQ(list.entries[2].cells[kNumberColumn], "001 ");
}

// The list as the window holds it after reading the settings file.
EventList ListOf(const std::string& path) { return LoadEventList(ReadReminderLines(IniFile(path)), {}); }

// The first entry whose message text matches; a miss records a failure and returns 0 so the test
// can go on.
std::size_t IndexOfText(const EventList& list, const std::string& text) {
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].record.text == text) return i;
    ADD_FAILURE() << "no record " << text;
    return 0;
}

void Edit(EventList& list, const std::string& text, const std::string& line) {
    ReplaceEventLine(list.entries, IndexOfText(list, text), line, {});
}

TEST(EventListSave, AnEditRenumbersEachDayAndKeepsOtherLines) {
    test::ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    test::WriteText(
        path, test::SettingsText({"DateFormat=1"},
                                 {At(k5March2005, '4', "10000,0,9999,00000000,c"),
                                  At(k5March2005, '2', "10000,0,9999,00000000,a"),
                                  At(k5March2005, '7', "10000,0,9999,00000000,b"), "junk/0=not a record",
                                  At(k20March2005, '5', "10000,0,9999,00000000,to trim")}));
    EventList list = ListOf(path);
    // Sorting by message changes nothing that is saved.
    SortEventsByColumn(list.entries, kMessageColumn, false);
    Edit(list, "to trim", At(k20March2005, '5', "10000,0,9999,00000000,trimmed  "));
    IniFile settings(path);
    EXPECT_TRUE(SaveEventList(list, settings).written);
    // The 5 March lines, read at 4, 2 and 7, come back as a, b, c numbered 0 to 2. The edited
    // value loses its trailing blanks and takes sequence 0, and the line that is no record is kept
    // after the records.
    EXPECT_THAT(test::ReminderSection(path),
                ElementsAre(At(k5March2005, '0', "10000,0,9999,00000000,a"),
                            At(k5March2005, '1', "10000,0,9999,00000000,b"),
                            At(k5March2005, '2', "10000,0,9999,00000000,c"),
                            At(k20March2005, '0', "10000,0,9999,00000000,trimmed"), "junk/0=not a record"));
}

TEST(EventListSave, AListLeftAsItWasReadWritesNothing) {
    test::ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    test::WriteText(path, test::SettingsText({}, {At(k5March2005, '4', "10000,0,9999,00000000,b"),
                                                  At(k5March2005, '2', "10000,0,9999,00000000,a")}));
    // Read before anything happens, to compare the bytes after the save.
    const std::string before = test::ReadText(path);
    EventList list = ListOf(path);
    SortEventsByColumn(list.entries, kMessageColumn, false);
    Edit(list, "a", At(k5March2005, '2', "10000,0,9999,00000000,changed"));
    // The edit and its undo leave the record as read, so with the sort they count as no change.
    Edit(list, "changed", At(k5March2005, '0', "10000,0,9999,00000000,a"));
    EXPECT_TRUE(EventListChanges(list).empty()) << "sorted, and a record edited back to what it was";
    IniFile settings(path);
    // With no change there is no write, so even the sequence characters 4 and 2 stay as they were.
    EXPECT_FALSE(SaveEventList(list, settings).written);
    EXPECT_EQ(test::ReadText(path), before) << "byte for byte";
}

// The list was read; then a script imported three events and two alarms
// were answered (a one-time alarm consumed, a daily one moved to tomorrow).
// Saving the list applies only what the list changed.
TEST(EventListSave, OtherWritersChangesSinceReadingAreKept) {
    test::ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    const std::string once = At(k5March2005, '0', "10000,0,0900,00000000,once");
    const std::string daily = At(k5March2005, '1', "11013,0,1000,00000000,daily");
    const std::string tomorrow = At(k5March2005 + 1, '0', "11013,0,1000,00000000,daily");
    test::WriteText(
        path, test::SettingsText({}, {once, daily, At(k20March2005, '0', "10000,0,9999,00000000,to edit"),
                                      At(k20March2005, '1', "10000,0,9999,00000000,to delete"),
                                      At(k20March2005, '2', "10000,0,9999,00000000,edited")}));
    // Read before the other writer acts, so the list still holds once, daily and edited.
    EventList list = ListOf(path);

    IniFile other(path);
    // Three imports are written straight under keys of the form day/sequence, on 7 October.
    for (int i = 0; i < 3; ++i)
        other.WriteString("Reminders", std::to_string(k7October2005) + "/" + static_cast<char>('0' + i),
                          "10000,0,9999,00000000,imported " + std::to_string(i));
    // The one-time alarm is consumed with nothing in its place, the daily one is consumed and
    // replaced by tomorrow's line, and the record "edited" is deleted.
    ApplyReminderChanges(other,
                         {ReminderChange{once, {}, true}, ReminderChange{daily, {tomorrow}, true},
                          ReminderChange{At(k20March2005, '2', "10000,0,9999,00000000,edited"), {}, false}});

    Edit(list, "to edit", At(k20March2005, '0', "10000,0,9999,00000000,was edited"));
    Edit(list, "edited", At(k20March2005, '2', "10000,0,9999,00000000,edited after it went"));
    DeleteEvent(list, IndexOfText(list, "to delete"));
    AddEventLines(list, {At(k7October2005, '0', "10000,0,9999,00000000,added here"), "not a record"}, {});
    // Five records read, one deleted and one added; the line that is no record becomes no entry.
    ASSERT_EQ(list.entries.size(), 5u);
    // The list held numbers 1 to 5, so the added record gets 6.
    EXPECT_EQ(list.entries.back().number, 6) << "numbered after the highest";
    // Two edits, one deletion and one addition.
    EXPECT_EQ(EventListChanges(list).size(), 4u);

    IniFile settings(path);
    const ReminderChangeOutcome outcome = SaveEventList(list, settings);
    EXPECT_TRUE(outcome.written);
    // The edited record was gone from the file; it is counted here, yet its new line is still
    // written, as the section below shows.
    EXPECT_EQ(outcome.recordsGone, 1) << "the edited record another writer removed";
    // The other writer's changes survive: once stays gone, tomorrow replaces daily, and the three
    // imports follow the record added here on 7 October.
    EXPECT_THAT(test::ReminderSection(path),
                ElementsAre(tomorrow, At(k20March2005, '0', "10000,0,9999,00000000,edited after it went"),
                            At(k20March2005, '1', "10000,0,9999,00000000,was edited"),
                            At(k7October2005, '0', "10000,0,9999,00000000,added here"),
                            At(k7October2005, '1', "10000,0,9999,00000000,imported 0"),
                            At(k7October2005, '2', "10000,0,9999,00000000,imported 1"),
                            At(k7October2005, '3', "10000,0,9999,00000000,imported 2")));
}

// Options for a date range with every other field at its default, which prints all types, as the
// first subtitle shows.
EventPrintOptions AllOf(int from, int to) {
    EventPrintOptions options;
    options.from = from;
    options.to = to;
    return options;
}

TEST(EventListPrint, SubtitleAndTotal) {
    EventPrintOptions options = AllOf(DayNumber(2005, 3, 1), DayNumber(2005, 3, 31));
    // The style argument picks the date order in the subtitle: 1 is month-first and 2 is
    // day-first.
    EXPECT_EQ(EventListSubtitle(options, 1), "All event list from 03/01/2005 to 03/31/2005");
    options.type = kPrintHolidays;
    EXPECT_EQ(EventListSubtitle(options, 2), "Holiday list from 01/03/2005 to 31/03/2005");
    // A total of zero still uses the plural.
    EXPECT_EQ(EventListTotalLine(0), "Total: 0 events");
}

TEST(EventListPrint, AFullLineWithContinuations) {
    const std::string message(95, 'm');
    // The 95 characters are split 40, two blanks, then 55, so the rest after the first 40 starts
    // with blanks.
    const std::string text = message.substr(0, 40) + "  " + message.substr(40);
    const EventListEntry entry =
        EntryOf(At(k5March2005, '0', "11012,3,1430,4CDF0005," + text), 1, {1, false});
    const std::vector<std::string> lines = EventPrintLines(entry, EventPrintColumns{}, false);
    ASSERT_EQ(lines.size(), 3u);
    // The first line holds the date, the time, 40 message characters, the warning, the type, the
    // start and the limit.
    EXPECT_EQ(lines[0], "03/05/2005  14:30  " + std::string(40, 'm') + "  3  " +
                            "Reminder every 1 week     St: 03/15/1970 Lim: 05 times ");
    EXPECT_EQ(lines[1], std::string(19, ' ') + std::string(40, 'm')) << "leading blanks of the rest removed";
    // The 55 characters left give one continuation of 40 and one of 15, each indented 19 blanks to
    // sit under the message.
    EXPECT_EQ(lines[2], std::string(19, ' ') + std::string(15, 'm'));

    const EventListEntry afternoon = EntryOf(entry.line, 1, {1, true});
    const std::vector<std::string> twelve = EventPrintLines(afternoon, EventPrintColumns{}, true);
    // A twelve-hour time is one character wider, so the message and its continuations move to
    // column 20.
    EXPECT_EQ(twelve[0].substr(0, 21), "03/05/2005  02:30p  m");
    EXPECT_EQ(twelve[1], std::string(20, ' ') + std::string(40, 'm'));
}

TEST(EventListPrint, DateAndLimitOnly) {
    const EventListEntry entry = EntryOf(At(k5March2005, '0', "10000,0,9999,00000000,x"), 1, {1, false});
    EventPrintColumns columns{};
    // With time, legend, warning and frequency off, only the date, the start and the limit remain.
    columns.time = columns.legend = columns.warning = columns.frequency = false;
    EXPECT_THAT(EventPrintLines(entry, columns, false),
                ElementsAre("03/05/2005  St: --/--/---- Lim: No limit "));
}

TEST(EventListPrint, RangeAndTypeChooseTheRecords) {
    const EventList list =
        LoadEventList({At(DayNumber(2005, 2, 28), '0', "21010,0,9999,00000000,February holiday"),
                       At(DayNumber(2005, 3, 1), '0', "21010,0,9999,00000000,March holiday"),
                       At(DayNumber(2005, 3, 17), '0', "10000,0,9999,00000000,March reminder"),
                       At(DayNumber(2005, 3, 31), '0', "20000,0,9999,00000000,Last holiday"),
                       At(DayNumber(2005, 4, 1), '0', "21010,0,9999,00000000,April holiday")},
                      {1, false});
    // The range includes both ends: the 1 March and 31 March records count, while those of 28
    // February and 1 April do not.
    EventPrintOptions options = AllOf(DayNumber(2005, 3, 1), DayNumber(2005, 3, 31));
    options.type = kPrintHolidays;
    const EventPrintText text = EventListPrintText(list.entries, options, false);
    // Holidays match both the repeating 21010 code and the one-time 20000 code, and the reminder
    // is left out.
    EXPECT_EQ(text.count, 2);
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_NE(text.lines[0].find("March holiday"), std::string::npos);
    EXPECT_NE(text.lines[1].find("Last holiday"), std::string::npos);
    options.type = kPrintAll;
    // All types in range: the two holidays plus the March reminder.
    EXPECT_EQ(EventListPrintText(list.entries, options, false).count, 3);
    options.type = kPrintBookmarks;
    EXPECT_EQ(EventListPrintText(list.entries, options, false).count, 0);
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// Lines wider than the paper are printed smaller, just enough to fit.
TEST(EventListPrint, FittedPointSize) {
    struct Case {
        double pointSize;
        int widest;
        int available;
        double fitted;
    };
    // Lines that are too wide shrink by available over widest, kept to one decimal and rounded
    // down: 8 × 550 / 595 ≈ 7.39 gives 7.3. A width that fits or is zero leaves the size
    // unchanged.
    const Case cases[] = {
        {8.0, 500, 550, 8.0},   // fits already
        {8.0, 550, 550, 8.0},   // exactly
        {8.0, 595, 550, 7.3},   // all columns on portrait A4 within a printer's margins
        {8.0, 1100, 550, 4.0},  // twice too wide
        {8.0, 0, 550, 8.0},     // nothing printed
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FittedPointSize(c.pointSize, c.widest, c.available), c.fitted) << c.widest;
    }
}

}  // namespace
}  // namespace orvanto
