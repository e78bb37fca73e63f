// The main window driven through its controls by name: the month grid, the
// navigation bounds, the day press and the date calculator, the theme on a
// button, the tray icon, minimize and restore, the colour commands and the
// close question.
#include "ui/main/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <fstream>
#include <sstream>

#include <functional>
#include <map>
#include <memory>

#include "calendar/civil_date.h"
#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "reminders/startup_pass.h"
#include "ui/tests/ui_test_support.h"
#include "ui/widgets/bevel_button.h"
#include "ui/widgets/ext_label.h"
#include "ui/widgets/outline_shape.h"
#include "ui/widgets/round_button.h"
#include "ui/widgets/scrolling_text.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/trans_edit.h"

namespace orvanto {
namespace {

using test::Click;

// Each test writes what it needs into folder_'s settings file with Set or AddReminder. Open then
// sets the fake clock and builds the window on that file. The launcher_ openers and the prompt let
// a test stand in for dialogs and record what the window asks.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { test::Application(); }

    // Settings written before the window is made.
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        // A fresh IniFile on each call writes straight to the file, so the window sees the value
        // the next time it reads the file.
        IniFile ini = folder_.Ini();
        ini.WriteString(section, key, value);
    }
    void AddReminder(int year, int month, int day, char sequence, const std::string& value) {
        // The key is the day's DayNumber, a slash and the sequence character, so two records on
        // one day need two characters, such as '0' and '1'.
        Set("Reminders", std::to_string(DayNumber(year, month, day)) + "/" + sequence, value);
    }

    TForm1& Open(int year, int month, int day, int hour = 10, int minute = 0) {
        // Set before the window is made, so the window's today is this date and hour.
        clock_.SetLocal(EncodeDate(year, month, day) + EncodeTime(hour, minute, 0));
        context_.settingsPath = folder_.Path();
        context_.clock = &clock_;
        // A ScriptedPrompt subclass put in promptOverride_ before Open takes the place of prompt_.
        context_.prompt = promptOverride_ ? promptOverride_ : &prompt_;
        context_.sound = &sound_;
        // The bias is zero whatever the argument, so the times shown do not depend on the
        // machine's time zone.
        context_.timeZoneBias = [](bool) { return 0; };
        context_.events = &events_;
        MainWindowStart start;
        // trayAvailable_ is read at each call, not copied, so the window sees its value at the
        // moment it asks.
        start.trayAvailable = [this] { return trayAvailable_; };
        start.checkAndMinimize = checkAndMinimize_;
        // Each Open makes a new window, and the old one is destroyed when window_ is reassigned,
        // so a loop can open once per case.
        window_ = std::make_unique<TForm1>(context_, launcher_, start);
        return *window_;
    }

    template <typename T = BevelButton>
    T* Find(const QString& name) {
        T* found = window_->findChild<T*>(name);
        // A missing name counts as a failure, and nullptr is still returned to the caller.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Day cells are SpeedButton8 to SpeedButton49: cell 0 is SpeedButton8 and cell 41 is
    // SpeedButton49. SpeedButton1 to SpeedButton7 are the weekday headings.
    BevelButton* Day(int cell) { return Find(QStringLiteral("SpeedButton%1").arg(cell + 8)); }
    // The button of a day of the shown month.
    BevelButton* DayButtonOf(int day) {
        const MonthPicture& picture = window_->Picture();
        // There are 42 cells in six rows of seven. Only InMonth cells count, so the days of a
        // neighbour month never match.
        for (int i = 0; i < 42; ++i)
            if (picture.cells[i].kind == CellKind::InMonth && picture.cells[i].caption == day) return Day(i);
        // With no match, the failure is recorded and cell 0 is returned so the test can go on.
        ADD_FAILURE() << "no cell for day " << day;
        return Day(0);
    }

    // Closes the window as the desktop would; true when it closed.
    bool RequestClose() {
        QCloseEvent event;
        QApplication::sendEvent(window_.get(), &event);
        // A QCloseEvent starts out accepted, so this is true also when the window leaves it alone;
        // false means the window ignored it.
        return event.isAccepted();
    }

    // The add dialog counted instead of opened; true: a record was stored.
    void CountAddDialogs(std::vector<std::pair<CivilDate, bool>>& opened, bool stores = false) {
        // Each open pushes the day and the timed flag into opened; stores is the opener's answer
        // to whether a record was stored.
        launcher_.SetAddReminderOpener(
            [&opened, stores](AppContext&, const CivilDate& day, bool timed, QWidget*) {
                opened.push_back({day, timed});
                return stores;
            });
    }

    test::SettingsFolder folder_;
    AppEvents events_;
    AppContext context_;
    WindowLauncher launcher_{context_};
    FakeClock clock_;
    ScriptedPrompt prompt_;
    // Null means the window gets prompt_.
    Prompt* promptOverride_ = nullptr;
    test::CountingSound sound_;
    bool trayAvailable_ = false;
    bool checkAndMinimize_ = false;
    std::unique_ptr<TForm1> window_;
};

TEST_F(MainWindowTest, LayoutHasEveryElementAtItsPlace) {
    TForm1& w = Open(2015, 2, 10);
    // The caption bar below is 361 wide, a little wider than the 356-wide window.
    EXPECT_EQ(w.size(), QSize(356, 444));
    // Each rect is what geometry() gives: x, y, width and height relative to the widget's parent.
    const std::vector<std::pair<QString, QRect>> places = {
        {"CaptionBar", {0, 0, 361, 29}},       {"TransEdit1", {8, 40, 181, 43}},
        {"MesUpBut", {192, 40, 21, 21}},       {"MesDownBut", {192, 63, 21, 21}},
        {"TransEdit2", {238, 40, 89, 43}},     {"AnioUpBut", {330, 40, 21, 21}},
        {"AnioDownBut", {330, 63, 21, 21}},    {"SpeedButton1", {16, 100, 41, 25}},
        {"SpeedButton7", {304, 100, 41, 25}},  {"SpeedButton8", {16, 140, 41, 25}},
        {"SpeedButton16", {64, 172, 41, 25}},  {"SpeedButton49", {304, 300, 41, 25}},
        {"ExtLabel1", {11, 344, 241, 18}},     {"SpeedButton50", {12, 368, 41, 25}},
        {"SpeedButton55", {212, 368, 41, 25}}, {"SpeedButton56", {12, 392, 41, 25}},
        {"SpeedButton61", {212, 392, 41, 25}}, {"PrevBut", {268, 344, 21, 25}},
        {"NextBut", {288, 344, 21, 25}},       {"TodayBut", {308, 344, 41, 25}},
        {"MoonBut", {268, 368, 41, 25}},       {"DistBut", {308, 368, 41, 25}},
        {"SNTPBut", {268, 392, 41, 25}},       {"BioBut", {308, 392, 41, 25}},
        {"EventsBut", {268, 416, 41, 25}},     {"SettingsBut", {308, 416, 41, 25}},
        {"Label1", {13, 424, 238, 17}},        {"ScrollButton", {12, 424, 241, 17}},
        {"Scroll1", {13, 424, 238, 17}},
    };
    for (const auto& [name, rect] : places) {
        QWidget* widget = w.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        EXPECT_EQ(widget->geometry(), rect) << name.toStdString();
    }
    EXPECT_EQ(Find<ExtLabel>("ExtLabel2")->toolTip(), "About...");
    EXPECT_EQ(Find<RoundButton>("ExitBut")->toolTip(), "Close");
    EXPECT_EQ(Find<RoundButton>("MiniBut")->toolTip(), "Minimize");
    EXPECT_EQ(Find("SNTPBut")->toolTip(), "Clock correction status");
    // The '&' makes p the mnemonic of the April button.
    EXPECT_EQ(Find("SpeedButton53")->text(), "A&pr");
    EXPECT_EQ(Find<OutlineShape>("Shape1")->size(), QSize(49, 33));
}

// One setting of week start and side days, with the cell of 1 February 2015, one cell of a
// neighbour month and that cell's caption.
struct GridCase {
    bool oldEurope;
    int sideDays;
    const char* header0;
    int firstDayCell;   // cell holding 1 February
    int neighbourCell;  // a cell of a neighbour month
    const char* neighbourCaption;
};

TEST_F(MainWindowTest, February2015GridInBothWeekStartsAndSideDays) {
    // February 2015 begins on a Sunday and has 28 days. With Sunday first it fills cells 0 to 27,
    // so cell 28 is 1 March and cell 41 is 14 March. With Monday first, 1 February is cell 6 and
    // cells 0 to 5 hold 26 to 31 January.
    const GridCase cases[] = {
        {false, 1, "Sun", 0, 28, "1"},
        {false, 2, "Sun", 0, 41, "14"},
        {true, 1, "Mon", 6, 0, "26"},
        {true, 2, "Mon", 6, 5, "31"},
    };
    for (const GridCase& c : cases) {
        // Written before each Open, which builds a new window on the changed settings.
        Set("Settings", "OldEurope", c.oldEurope ? "1" : "0");
        Set("Settings", "SideDays", std::to_string(c.sideDays));
        Open(2015, 2, 10);
        SCOPED_TRACE(testing::Message() << "OldEurope " << c.oldEurope << " SideDays " << c.sideDays);
        // The month and year edits show February 2015, and SpeedButton51, the second month button,
        // is down.
        EXPECT_EQ(Find<TransEdit>("TransEdit1")->text(), "February");
        EXPECT_EQ(Find<TransEdit>("TransEdit2")->text(), "2015");
        EXPECT_EQ(Find("SpeedButton1")->text(), c.header0);
        EXPECT_TRUE(Find("SpeedButton51")->isChecked()) << "the February button is down";
        BevelButton* first = Day(c.firstDayCell);
        EXPECT_EQ(first->text(), "1");
        EXPECT_TRUE(first->isEnabled());
        EXPECT_EQ(first->FontColor(), ColorFromValue(255)) << "1 February 2015 is a Sunday";
        // 28 February lies 27 cells after 1 February in every case.
        EXPECT_EQ(Day(c.firstDayCell + 27)->text(), "28");
        BevelButton* neighbour = Day(c.neighbourCell);
        EXPECT_EQ(neighbour->text(), c.neighbourCaption);
        EXPECT_FALSE(neighbour->isEnabled());
        // Neighbour days are disabled either way. SideDays 1 shows them, and the other value used
        // here hides them.
        EXPECT_EQ(neighbour->isHidden(), c.sideDays != 1);
        EXPECT_TRUE(neighbour->toolTip().isEmpty());
        // Shown side days take theme 0's window background and have no hot tracking, so they do
        // not look pressable.
        if (c.sideDays == 1) {
            EXPECT_EQ(neighbour->Face(), Theme::ByIndex(0).Color(ThemeRole::WindowBackground));
            EXPECT_FALSE(neighbour->HotTrackOn());
        }
        // Sunday's heading is the first one with Sunday first and the seventh with Monday first.
        // SpeedButton3 is a weekday under both.
        const int sundayHeader = c.oldEurope ? 7 : 1;
        EXPECT_EQ(Find(QStringLiteral("SpeedButton%1").arg(sundayHeader))->FontColor(), ColorFromValue(255));
        EXPECT_EQ(Find("SpeedButton3")->FontColor(), ColorFromValue(0));
    }
}

TEST_F(MainWindowTest, DayWithSeveralEntriesTakesTheMixedColourAndListsThemInItsHint) {
    AddReminder(2015, 2, 17, '0', "10000,0,9999,00000000,Pay rent");
    AddReminder(2015, 2, 17, '1', "10000,0,1430,00000000,Dentist");
    AddReminder(2015, 2, 18, '0', "30000,0,9999,00000000,Page 12");
    Open(2015, 2, 10);
    // With Sunday first and 1 February in cell 0, day d is cell d − 1: Day(16) is 17 February and
    // Day(17) is 18 February.
    BevelButton* seventeenth = Day(16);
    EXPECT_EQ(seventeenth->FontColor(), ColorFromValue(16776960)) << "MixedEventsColor";
    EXPECT_THAT(seventeenth->toolTip().toStdString(), testing::HasSubstr("Pay rent"));
    // The 1430 in the timed record is shown as 14:30 in the hint.
    EXPECT_THAT(seventeenth->toolTip().toStdString(), testing::HasSubstr("Dentist (14:30)"));
    EXPECT_EQ(Day(17)->FontColor(), ColorFromValue(65535)) << "BookmarkColor";
}

TEST_F(MainWindowTest, TodayIsFramedAndTheSunriseLabelShowsTimes) {
    TForm1& w = Open(2015, 2, 10);
    auto* frame = Find<OutlineShape>("Shape1");
    EXPECT_FALSE(frame->isHidden());
    // 10 February is cell 9, and the frame sits 4 pixels above and left of its button.
    EXPECT_EQ(frame->pos(), Day(9)->pos() - QPoint(4, 4));
    EXPECT_EQ(Day(9)->FontColor(), ColorFromValue(16777215)) << "TodayColor of a new file";
    const QString sun = Find<ExtLabel>("ExtLabel1")->Text();
    EXPECT_TRUE(sun.startsWith("Sunrise: 07:")) << sun.toStdString();
    EXPECT_TRUE(sun.contains(QString::fromUtf8("  \u2022  Sunset: 17:"))) << sun.toStdString();

    // March holds no today, so the frame hides and the sunrise label has no times.
    Click(Find<RoundButton>("MesUpBut"));
    EXPECT_EQ(w.ShownMonth(), 3);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(Find<ExtLabel>("ExtLabel1")->Text(), QString::fromUtf8("Sunrise: N/A  \u2022  Sunset: N/A"));
}

TEST_F(MainWindowTest, InformationStripShowsHolidaysOrTheClock) {
    Open(2015, 4, 10, 9, 8);
    // Easter 2015 is 5 April; Good Friday 3 April, Holy Saturday 4, Easter Monday 6.
    auto* label = Find<ExtLabel>("Label1");
    auto* scroll = window_->findChild<QWidget*>("Scroll1");
    // Which of the two shows depends on whether April's holiday text fits; exactly one of them
    // does.
    const bool scrolls = !scroll->isHidden();
    EXPECT_NE(scrolls, !label->isHidden());
    // Month buttons start at SpeedButton50 for January, so 57 is August.
    Click(Find("SpeedButton57"));  // August: no holiday
    // With no holiday, the strip shows the fake clock's time.
    EXPECT_EQ(label->Text(), "09:08:00");
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(scroll->isHidden());
}

TEST_F(MainWindowTest, LongHolidayTextScrollsAndComesBackAfterADayPress) {
    Open(2015, 4, 10);
    auto* scroll = Find<ScrollingText>("Scroll1");
    auto* label = Find<ExtLabel>("Label1");
    // The Easter feasts come before Easter itself, in the order of the holiday list.
    const QString holidays =
        "2: Maundy Thursday - 3: Good Friday - 4: Holy Saturday - 6: Easter Monday - 5: Easter";
    ASSERT_FALSE(scroll->isHidden());
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(scroll->IsActive());
    // The scrolling text is the holiday list followed by 35 spaces.
    EXPECT_EQ(scroll->Text(), holidays + QString(35, ' '));
    // 1 April 2015 is a Wednesday in cell 3, so Day(9) is 7 April. That is day 97 of the year with
    // 268 days after it, three days before today, the 10th.
    test::Press(Day(9), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(scroll->isHidden());
    EXPECT_FALSE(label->isHidden());
    EXPECT_THAT(label->Text().toStdString(), testing::StartsWith("Week: 15  -  Day: 97/268  (-3)"));
    // On release the day information goes and the same holiday text scrolls again.
    test::Release(Day(9), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(scroll->isHidden());
    EXPECT_TRUE(scroll->IsActive());
    EXPECT_EQ(scroll->Text(), holidays + QString(35, ' '));
    EXPECT_TRUE(label->isHidden());
}

TEST_F(MainWindowTest, MonthStepsStopAtTheRangeWithABeep) {
    // December 2078 is the last month shown. A month step or NextBut past it beeps, while a year
    // step past it changes nothing and stays silent.
    TForm1& w = Open(2078, 12, 5);
    Click(Find<RoundButton>("MesUpBut"));
    EXPECT_EQ(sound_.beeps, 1);
    EXPECT_EQ(w.ShownYear(), 2078);
    EXPECT_EQ(w.ShownMonth(), 12);
    Click(Find<RoundButton>("AnioUpBut"));
    EXPECT_EQ(sound_.beeps, 1) << "a year step out of range is silent";
    EXPECT_EQ(w.ShownYear(), 2078);
    Click(Find("NextBut"));
    EXPECT_EQ(sound_.beeps, 2);

    // SpeedButton50 is January of the shown year; a month step down from it crosses into December
    // 2077, and a step up comes back.
    Click(Find("SpeedButton50"));  // January 2078
    Click(Find<RoundButton>("MesDownBut"));
    EXPECT_EQ(w.ShownYear(), 2077);
    EXPECT_EQ(w.ShownMonth(), 12);
    Click(Find<RoundButton>("MesUpBut"));
    EXPECT_EQ(w.ShownYear(), 2078);
    EXPECT_EQ(w.ShownMonth(), 1);
}

TEST_F(MainWindowTest, PreviousMonthOfJanuary1753Beeps) {
    // January 1753 is the first month: PrevBut beeps and AnioDownBut stays put. TodayBut then goes
    // back from 1754 to 1753.
    TForm1& w = Open(1753, 1, 20);
    Click(Find("PrevBut"));
    EXPECT_EQ(sound_.beeps, 1);
    EXPECT_EQ(w.ShownMonth(), 1);
    Click(Find<RoundButton>("AnioDownBut"));
    EXPECT_EQ(w.ShownYear(), 1753);
    Click(Find<RoundButton>("AnioUpBut"));
    EXPECT_EQ(w.ShownYear(), 1754);
    Click(Find("TodayBut"));
    EXPECT_EQ(w.ShownYear(), 1753);
}

TEST_F(MainWindowTest, TypedYearIsTakenOrPutBack) {
    TForm1& w = Open(2015, 2, 10);
    auto* year = Find<TransEdit>("TransEdit2");
    // Text that is no number, a year outside 1753 to 2078, or no text at all is put back to 2015
    // when the edit loses focus.
    for (const char* typed : {"abc", "1700", "2079", ""}) {
        year->setText(typed);
        emit year->FocusLost();
        EXPECT_EQ(year->text(), "2015") << typed;
        EXPECT_EQ(w.ShownYear(), 2015);
    }
    year->setText("1999");
    emit year->FocusLost();
    // A year in range keeps the month shown, February.
    EXPECT_EQ(w.ShownYear(), 1999);
    EXPECT_EQ(w.ShownMonth(), 2);
}

TEST_F(MainWindowTest, DatePressShowsTheDayInformationUntilRelease) {
    Open(2015, 3, 1);
    auto* label = Find<ExtLabel>("Label1");
    auto* sun = Find<ExtLabel>("ExtLabel1");
    const QString before = label->Text();
    // 1 March 2015 is cell 0. Day 60 is 31 + 28 + 1, 305 days follow it in 2015, and +0 because it
    // is today.
    test::Press(Day(0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(label->Text(), "Week: 10  -  Day: 60/305  (+0)");
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(sun->font().bold());
    test::Release(Day(0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(label->font().bold());
    EXPECT_FALSE(sun->font().bold());
    // After release the strip shows the clock again, whose text holds a colon.
    EXPECT_TRUE(label->Text().contains(':')) << "the clock again";
}

TEST_F(MainWindowTest, ShiftPressShowsTheIsoWeekAndOpensNoDialog) {
    Open(2021, 1, 4);
    std::vector<std::pair<CivilDate, bool>> opened;
    CountAddDialogs(opened);
    // 1 January 2021, a Friday, is in ISO week 53 of 2020.
    test::Press(Day(5), Qt::LeftButton, Qt::ShiftModifier);
    // With Sunday first, 27 to 31 December fill cells 0 to 4, so Day(5) is 1 January. That is day
    // 1 of 2021 with 364 after it, three days before today, the 4th.
    EXPECT_EQ(Find<ExtLabel>("Label1")->Text(), "Week: 53  -  Day: 1/364  (-3)");
    test::Release(Day(5), Qt::LeftButton, Qt::ShiftModifier);
    // Lets anything the release queued run before checking that no dialog opened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
    // A plain click on the same day does open one, so only the Shift press held it back.
    Click(Day(5));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MainWindowTest, PlainClickOpensTheAddDialogForThatDay) {
    Set("Settings", "AllTimed", "1");
    Open(2015, 2, 10);
    std::vector<std::pair<CivilDate, bool>> opened;
    CountAddDialogs(opened);
    // Day(20) is 21 February; AllTimed makes the dialog open timed.
    Click(Day(20));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (CivilDate{2015, 2, 21}));
    EXPECT_TRUE(opened[0].second) << "AllTimed";
}

TEST_F(MainWindowTest, CtrlClicksComputeTheDifferenceAcrossMonths) {
    Set("Settings", "DateFormat", "1");
    TForm1& w = Open(2000, 3, 5);
    std::vector<std::pair<CivilDate, bool>> opened;
    CountAddDialogs(opened);
    // 1 March 2000 is a Wednesday: cell 3.
    Click(Day(3), Qt::ControlModifier);
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].title, "Orvanto Math Mode");
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Information);
    // DateFormat 1 writes the month first, so 03/01/2000 is 1 March.
    EXPECT_THAT(prompt_.Log()[0].text, testing::StartsWith("Starting Date: 03/01/2000\n\n"));

    auto* year = Find<TransEdit>("TransEdit2");
    year->setText("2003");
    emit year->FocusLost();
    Click(Find("SpeedButton54"));  // May 2003; 1 May 2003 is a Thursday: 10 May is cell 13
    ASSERT_EQ(w.ShownYear(), 2003);
    ASSERT_EQ(Day(13)->text(), "10");
    Click(Day(13), Qt::ControlModifier);
    ASSERT_EQ(prompt_.Log().size(), 2u);
    EXPECT_EQ(prompt_.Log()[1].title, "Orvanto Date Calculator");
    // 1 March 2000 to 1 March 2003 is 3 × 365 = 1095 days, with no 29 February between. Another 31
    // + 30 + 9 = 70 days run to 10 May, for 1165 in all.
    EXPECT_EQ(prompt_.Log()[1].text,
              "Starting Date: 03/01/2000  -  Ending Date: 05/10/2003\r\n\r\n"
              "Difference: 1165 days (3 years, 2 months, 9 days)");
    EXPECT_TRUE(opened.empty()) << "no add-reminder dialog after either Ctrl+click";

    // A third Ctrl+click starts again on 10 May and a fourth ends there, so no days lie between.
    Click(Day(13), Qt::ControlModifier);
    Click(Day(13), Qt::ControlModifier);
    ASSERT_EQ(prompt_.Log().size(), 4u);
    EXPECT_THAT(prompt_.Log()[3].text, testing::EndsWith("Difference: 0 days (0 years)"));
}

TEST_F(MainWindowTest, ThemeColoursTheButtons) {
    TForm1& w = Open(2015, 2, 10);
    // Index -1 goes through Theme::ByIndex like the others, so the expectations use whichever
    // theme it gives.
    for (int index : {0, 3, 5, 7, -1}) {
        w.ApplyTheme(index);
        const Theme& theme = Theme::ByIndex(index);
        SCOPED_TRACE(index);
        BevelButton* day = Day(9);
        EXPECT_EQ(day->Colors().pressed, theme.Color(ThemeRole::DayPressed));
        EXPECT_EQ(day->Colors().light, theme.Color(ThemeRole::DayLight));
        EXPECT_EQ(day->Colors().shadow, theme.Color(ThemeRole::DayShadow));
        EXPECT_EQ(day->Face(), theme.Color(ThemeRole::DayFace));
        EXPECT_EQ(day->HotTrack(), theme.Color(ThemeRole::DayHotTrack));
        EXPECT_EQ(Find("SpeedButton1")->Colors().face, theme.Color(ThemeRole::HeaderFace));
        EXPECT_EQ(Find("SpeedButton61")->Colors().shadow, theme.Color(ThemeRole::HeaderShadow));
        EXPECT_EQ(Find("EventsBut")->Colors().hotTrack, theme.Color(ThemeRole::ToolHotTrack));
        EXPECT_EQ(Find<RoundButton>("MesUpBut")->Face(), theme.Color(ThemeRole::RoundFace));
        EXPECT_EQ(Find<ExtLabel>("ExtLabel2")->TextColor(), theme.Color(ThemeRole::TitleText));
        EXPECT_EQ(w.palette().color(QPalette::Window), theme.Color(ThemeRole::WindowBackground));
    }
    // Theme 7 is "XP Style": its day face is 10013920.
    w.ApplyTheme(7);
    EXPECT_EQ(Day(9)->Face(), ColorFromValue(10013920));
}

TEST_F(MainWindowTest, TrayIconNameAndHintFollowThePendingReminders) {
    trayAvailable_ = true;
    AddReminder(2026, 1, 5, '0', "10000,0,1430,00000000,Dentist");
    AddReminder(2026, 1, 5, '1', "10000,0,1600,00000000,Call Anna");
    AddReminder(2026, 1, 5, '2', "10000,0,0900,00000000,Already past");
    // The three records on 5 January are at 14:30, 16:00 and 09:00. Opened at 10:00, the 09:00 one
    // is past, so two are pending.
    TForm1& w = Open(2026, 1, 5, 10, 0);
    EXPECT_EQ(w.Pending().pendingCount, 2);
    w.Minimize();
    EXPECT_TRUE(w.InTray());
    EXPECT_TRUE(w.isHidden());
    // The leading R goes with pending reminders, and the digits are the day of the month.
    EXPECT_EQ(w.TrayIconName(), "RDAY05");
    EXPECT_EQ(w.TrayIconObject()->toolTip(), " 01/05/2026 (2 pending events)");
    EXPECT_EQ(w.TrayIconObject()->objectName(), "XPTrayIcon1");

    IniFile ini = folder_.Ini();
    ini.EraseSection("Reminders");
    // The erased section is seen only after the table is made again and the text shown again.
    w.RebuildPendingTable();
    w.ShowPendingText();
    EXPECT_EQ(w.TrayIconName(), "DAY05");
    EXPECT_EQ(w.TrayIconObject()->toolTip(), " 01/05/2026 (No pending events)");

    w.Restore();
    EXPECT_FALSE(w.InTray());
    EXPECT_FALSE(w.isHidden());
}

TEST_F(MainWindowTest, WithoutANotificationAreaMinimizeGoesToTheTaskBar) {
    trayAvailable_ = false;
    TForm1& w = Open(2026, 1, 5);
    w.show();
    w.move(100, 120);
    w.Minimize();
    EXPECT_FALSE(w.InTray());
    EXPECT_TRUE(w.MinimizedToTaskBar());
    EXPECT_EQ(w.windowTitle(), " 01/05/2026 (No pending events)");
    // Minimized to the task bar, the window is moved to the screen's height, below its bottom
    // edge. Restore puts back the position 100, 120 and the title.
    EXPECT_EQ(w.y(), QGuiApplication::primaryScreen()->geometry().height());
    EXPECT_THAT(sound_.events, testing::ElementsAre("Minimize"));
    w.Restore();
    EXPECT_EQ(w.windowTitle(), "Orvanto 32");
    EXPECT_EQ(w.pos(), QPoint(100, 120));
    EXPECT_THAT(sound_.events, testing::ElementsAre("Minimize", "Maximize"));
}

TEST_F(MainWindowTest, TrayDoubleClickRestoresOnceWithoutANewReminder) {
    trayAvailable_ = true;
    TForm1& w = Open(2026, 1, 5);
    std::vector<std::pair<CivilDate, bool>> opened;
    CountAddDialogs(opened);
    w.Minimize();
    // A single click and then a double click, as the desktop sends both.
    emit w.TrayIconObject()->activated(QSystemTrayIcon::Trigger);
    emit w.TrayIconObject()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(w.InTray());
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < QApplication::doubleClickInterval() + 100) QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindowTest, CloseAsksWhileTimedRemindersArePending) {
    AddReminder(2026, 1, 5, '0', "10000,0,1430,00000000,Dentist");
    AddReminder(2026, 1, 5, '1', "10000,0,1600,00000000,Call Anna");
    Open(2026, 1, 5, 10, 0);
    int closed = 0;
    QObject::connect(window_.get(), &TForm1::Closed, [&] { ++closed; });
    // Answering No refuses the close, and Closed is not emitted.
    prompt_.QueueAnswer(false);
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(closed, 0);
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].kind, ScriptedPrompt::Shown::Kind::Question);
    EXPECT_EQ(prompt_.Log()[0].title, "Orvanto");
    EXPECT_EQ(prompt_.Log()[0].text,
              "There are 2 events pending.  Do you want to exit anyway?\n\n"
              "Tip: You can disable this message from the Settings window.");
    // Answering Yes closes the window, and Closed is emitted once.
    prompt_.QueueAnswer(true);
    EXPECT_TRUE(RequestClose());
    EXPECT_EQ(closed, 1) << "the program ends with the window, not with its last visible window";
}

TEST_F(MainWindowTest, CloseWithIgnorePendingAsksNothingAndSavesThePosition) {
    Set("Settings", "IgnorePending", "1");
    AddReminder(2026, 1, 5, '0', "10000,0,1430,00000000,Dentist");
    TForm1& w = Open(2026, 1, 5, 10, 0);
    w.move(40, 60);
    // IgnorePending means the close asks nothing even though a timed record is pending.
    EXPECT_TRUE(RequestClose());
    EXPECT_TRUE(prompt_.Log().empty());
    IniFile ini = folder_.Ini();
    // Top is the y and Left the x of the position the window was moved to.
    EXPECT_EQ(ini.ReadInteger("Settings", "Top", 0), 60);
    EXPECT_EQ(ini.ReadInteger("Settings", "Left", 0), 40);
}

TEST_F(MainWindowTest, RestoreDefaultsIsWrittenOnClose) {
    Set("Colors", "TodayColor", "255");
    Set("Colors", "BlinkOnToday", "1");
    TForm1& w = Open(2026, 1, 5);
    QAction* restore = w.ContextMenu()->findChild<QAction*>("RestoreDefaultsItem");
    ASSERT_NE(restore, nullptr);
    // Restore defaults changes the colours in the window but writes them only on close.
    restore->trigger();
    IniFile ini = folder_.Ini();
    EXPECT_EQ(ini.ReadInteger("Colors", "TodayColor", 0), 255) << "not written at once";
    EXPECT_TRUE(RequestClose());
    // 16777215 is the today colour of a new file, the same value the framing check expects.
    EXPECT_EQ(ini.ReadInteger("Colors", "TodayColor", 0), 16777215);
    EXPECT_EQ(ini.ReadString("Colors", "BlinkOnToday", ""), "0");
}

TEST_F(MainWindowTest, ColourCommandWritesItsKeyAtOnceAndRepaints) {
    TForm1& w = Open(2015, 2, 10);
    MainWindowHooks hooks;
    hooks.chooseColor = [](const QColor&, const QString&) {
        return std::optional<QColor>(QColor(0, 128, 0));
    };
    window_->SetHooks(hooks);
    w.ContextMenu()->findChild<QAction*>("NormalColorItem")->trigger();
    // 32768 is 128 × 256, the value written for QColor(0, 128, 0), the colour the hook chose.
    EXPECT_EQ(folder_.Ini().ReadInteger("Colors", "NormalColor", 0), 32768);
    EXPECT_EQ(Day(1)->FontColor(), QColor(0, 128, 0));
}

TEST_F(MainWindowTest, BlinkAlternatesTodaysColour) {
    Set("Colors", "BlinkOnToday", "1");
    Open(2015, 2, 10);
    auto* timer = window_->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    // BlinkOnToday 1 has Timer1 running as soon as the window opens.
    EXPECT_TRUE(timer->isActive());
    BevelButton* today = Day(9);
    EXPECT_EQ(today->FontColor(), ColorFromValue(16777215));
    // Waits (at most 3 seconds) for the timer to change the colour.
    auto nextColour = [&] {
        const QColor before = today->FontColor();
        QElapsedTimer wait;
        wait.start();
        while (today->FontColor() == before && wait.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return today->FontColor();
    };
    EXPECT_EQ(nextColour(), ColorFromValue(0)) << "NormalColor on a Tuesday";
    EXPECT_EQ(nextColour(), ColorFromValue(16777215));
    Click(Find("PrevBut"));
    // Leaving today's month stops the blink timer.
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, EveryTickIsAnnouncedForWorkOnTheSameBeat) {
    TForm1& w = Open(2015, 2, 10);
    int ticks = 0;
    QObject::connect(&events_, &AppEvents::SecondTick, [&] { ++ticks; });
    w.ReminderTick();
    w.ReminderTick();
    // One SecondTick for each ReminderTick.
    EXPECT_EQ(ticks, 2);
}

TEST_F(MainWindowTest, TickAtMidnightMovesTodayIntoTheNewMonth) {
    TForm1& w = Open(2015, 2, 28, 23, 59);
    clock_.SetLocal(EncodeDate(2015, 2, 28) + EncodeTime(23, 59, 59));
    // At 23:59:59 on 28 February the window stays on February.
    w.ReminderTick();
    EXPECT_EQ(w.ShownMonth(), 2);
    clock_.SetLocal(EncodeDate(2015, 3, 1) + EncodeTime(0, 0, 0));
    w.ReminderTick();
    // At midnight the shown month follows today into March, and the frame comes back.
    EXPECT_EQ(w.ShownMonth(), 3);
    EXPECT_EQ(w.Picture().todayCell, 0) << "1 March 2015 is a Sunday";
    EXPECT_FALSE(Find<OutlineShape>("Shape1")->isHidden());
}

TEST_F(MainWindowTest, TickPopsUpATimedReminderAtItsTimeAndUpdatesThePendingCount) {
    AddReminder(2015, 2, 10, '0', "10000,0,1430,00000000,Dentist");
    // Opened at 14:29 with a record at 14:30, so one reminder is pending.
    TForm1& w = Open(2015, 2, 10, 14, 29);
    EXPECT_EQ(w.Pending().pendingCount, 1);
    clock_.SetLocal(EncodeDate(2015, 2, 10) + EncodeTime(14, 29, 59));
    // At 14:29:59, one second before the record's time, nothing pops up.
    w.ReminderTick();
    EXPECT_TRUE(prompt_.Popups().empty());
    clock_.SetLocal(EncodeDate(2015, 2, 10) + EncodeTime(14, 30, 0));
    w.ReminderTick();
    ASSERT_EQ(prompt_.Popups().size(), 1u);
    EXPECT_THAT(prompt_.Popups()[0].memoText, testing::HasSubstr("Dentist"));
    // The popped-up record no longer counts as pending.
    EXPECT_EQ(w.Pending().pendingCount, 0);
    EXPECT_FALSE(folder_.Ini().ValueExists("Reminders", std::to_string(DayNumber(2015, 2, 10)) + "/0"))
        << "a one-time reminder is consumed";
}

TEST_F(MainWindowTest, EscapeClosesAndTheTitleOpensTheAboutBox) {
    TForm1& w = Open(2015, 2, 10);
    int about = 0;
    launcher_.SetOpener(AppWindow::About, [&](AppContext&, QWidget*) { ++about; });
    // Emitted by hand, so the menu's items are brought up to date without the menu being shown.
    emit w.ContextMenu()->aboutToShow();
    EXPECT_TRUE(w.ContextMenu()->findChild<QAction*>("AboutItem")->isEnabled());
    auto* title = Find<ExtLabel>("ExtLabel2");
    test::Press(title, Qt::LeftButton, Qt::NoModifier);
    // Pressed, the title is drawn sunken; on release it is drawn raised again and the About opener
    // runs once.
    EXPECT_EQ(title->GetStyle(), ExtLabel::Style::HeavySunken);
    test::Release(title, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(title->GetStyle(), ExtLabel::Style::HeavyRaised);
    EXPECT_EQ(about, 1);

    w.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape hides the shown window.
    QApplication::sendEvent(&w, &escape);
    EXPECT_FALSE(w.isVisible());
}

// Within one menu every entry has a letter of its own: Alt and that letter
// (or the letter alone while the menu is open) picks exactly one entry.
TEST_F(MainWindowTest, NoMenuHasTwoEntriesWithOneLetter) {
    TForm1& w = Open(2015, 2, 10);
    std::vector<QMenu*> menus = {w.ContextMenu(), w.TrayMenu()};
    // Submenus found along the way are appended to menus, so the walk reaches them too; 20 bounds
    // the walk.
    for (std::size_t i = 0; i < menus.size() && i < 20; ++i) {
        std::map<QKeySequence, QString> letters;
        for (QAction* action : menus[i]->actions()) {
            if (action->menu()) menus.push_back(action->menu());
            // The Alt key sequence for the letter after '&'; an entry without one is skipped.
            const QKeySequence letter = QKeySequence::mnemonic(action->text());
            if (letter.isEmpty()) continue;
            // emplace keeps the first entry with a given letter, so a clash names both texts.
            const auto [taken, fresh] = letters.emplace(letter, action->text());
            EXPECT_TRUE(fresh) << menus[i]->objectName().toStdString() << ": \""
                               << action->text().toStdString() << "\" and \"" << taken->second.toStdString()
                               << "\" share " << letter.toString().toStdString();
        }
    }
    EXPECT_GE(menus.size(), 3u) << "the colour submenu is checked too";
}

TEST_F(MainWindowTest, CommandsOfMissingWindowsAreDisabled) {
    TForm1& w = Open(2015, 2, 10);
    // launcher_ has no opener set here, so these commands and their buttons are disabled; TodayBut
    // needs no window.
    for (const char* name : {"SettingsItem", "EventsItem", "AstroItem", "DistancesItem", "ClockStatusItem",
                             "BiorhythmItem", "PrintItem", "HistoryItem"}) {
        QAction* action = w.ContextMenu()->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    for (const char* name : {"MoonBut", "DistBut", "SNTPBut", "BioBut", "EventsBut", "SettingsBut"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    EXPECT_TRUE(Find("TodayBut")->isEnabled());
}

// ---------------------------------------------------------------- the date calculator's boxes

TEST_F(MainWindowTest, CalculatorBoxesOpenOnlyOnceTheDayIsReleased) {
    Set("Settings", "DateFormat", "1");
    Open(2000, 3, 5);
    std::vector<std::pair<CivilDate, bool>> opened;
    CountAddDialogs(opened);
    // A box opened while the day is held takes the release away from it: the
    // day would stay drawn pressed and the second Ctrl+click would be lost.
    test::Press(Day(3), Qt::LeftButton, Qt::ControlModifier);
    // Lets anything queued by the press run; the box must still wait for the release.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt_.Log().empty()) << "no box while the day is held";
    test::Release(Day(3), Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].title, "Orvanto Math Mode");
    // After the release the day is no longer drawn pressed.
    EXPECT_FALSE(Day(3)->isDown());

    // Cell 3 is 1 March, so cell 12 is 10 March, nine days later.
    Click(Day(12), Qt::ControlModifier);  // 10 March 2000
    ASSERT_EQ(prompt_.Log().size(), 2u) << "the second Ctrl+click gives the result at once";
    EXPECT_EQ(prompt_.Log()[1].title, "Orvanto Date Calculator");
    EXPECT_THAT(prompt_.Log()[1].text, testing::HasSubstr("Difference: 9 days"));
    EXPECT_TRUE(opened.empty());

    // Cell 13 is 11 March; the calculator is done, so a plain click opens the add dialog.
    Click(Day(13));
    ASSERT_EQ(opened.size(), 1u) << "the next plain click opens the add dialog";
    EXPECT_EQ(opened[0].first, (CivilDate{2000, 3, 11}));
}

// ---------------------------------------------------------------- announced changes

TEST_F(MainWindowTest, TrayIconAndHintFollowAReminderAddedFromTheTray) {
    trayAvailable_ = true;
    TForm1& w = Open(2026, 1, 5, 10, 0);
    // The tray's new-alarm entry opens the add dialog timed. This opener writes a 14:30 record for
    // that day and answers that it stored one.
    launcher_.SetAddReminderOpener([this](AppContext&, const CivilDate& day, bool timed, QWidget*) {
        EXPECT_TRUE(timed);
        AddReminder(day.year, day.month, day.day, '0', "10000,0,1430,00000000,Dentist");
        return true;
    });
    // Minimized to the tray with no record yet, so the icon has no R.
    w.Minimize();
    ASSERT_EQ(w.TrayIconName(), "DAY05");
    emit w.TrayMenu()->aboutToShow();
    w.TrayMenu()->findChild<QAction*>("TrayNewAlarmItem")->trigger();
    EXPECT_EQ(w.TrayIconName(), "RDAY05");
    // The new record is seen at once: the icon and the hint show one pending.
    EXPECT_EQ(w.TrayIconObject()->toolTip(), " 01/05/2026 (1 pending event)");
}

TEST_F(MainWindowTest, WindowsThatChangeRemindersOrSettingsAreFollowedAtOnce) {
    trayAvailable_ = true;
    TForm1& w = Open(2026, 1, 5, 10, 0);
    launcher_.SetOpener(AppWindow::EventList, [this](AppContext&, QWidget*) {
        // The event list opener writes a 16:00 record; once it returns, the window has read the
        // reminders again.
        AddReminder(2026, 1, 5, '0', "10000,0,1600,00000000,Call Anna");
    });
    launcher_.SetOpener(AppWindow::Settings, [this](AppContext&, QWidget*) {
        // The settings opener changes the date format and the theme on disk.
        Set("Settings", "DateFormat", "2");
        Set("Colors", "Theme", "2");
    });
    w.Minimize();
    emit w.ContextMenu()->aboutToShow();
    w.ContextMenu()->findChild<QAction*>("EventsItem")->trigger();
    EXPECT_EQ(w.TrayIconName(), "RDAY05");
    EXPECT_EQ(w.Pending().pendingCount, 1);
    EXPECT_THAT(DayButtonOf(5)->toolTip().toStdString(), testing::HasSubstr("Call Anna"));

    w.ContextMenu()->findChild<QAction*>("SettingsItem")->trigger();
    // Both the window's settings and the shared context take the new values.
    EXPECT_EQ(w.Settings().dateFormat, 2);
    EXPECT_EQ(context_.dateFormat, 2);
    EXPECT_EQ(context_.themeIndex, 2);
    // DateFormat 2 puts the day first, so 5 January 2026 reads 05/01/2026 instead of 01/05/2026.
    EXPECT_EQ(w.TrayIconObject()->toolTip(), " 05/01/2026 (1 pending event)");
}

TEST_F(MainWindowTest, AWindowLeftOpenAnnouncesItsChangesItself) {
    TForm1& w = Open(2026, 1, 5, 10, 0);
    AddReminder(2026, 1, 20, '0', "10000,0,0,00000000,Holiday trip");
    // Announced by hand, the way a window left open would announce it after writing.
    emit events_.RemindersChanged();
    EXPECT_EQ(DayButtonOf(20)->FontColor(), ColorFromValue(16711680)) << "the reminder's colour";
    EXPECT_THAT(DayButtonOf(20)->toolTip().toStdString(), testing::HasSubstr("Holiday trip"));
    // The rebuild keeps the month shown.
    EXPECT_EQ(w.ShownMonth(), 1);
}

TEST_F(MainWindowTest, AChangeAnnouncedWhileAPopupIsOpenIsTakenWhenTheTickEnds) {
    // A popup that, while it is open, lets another window add a reminder.
    class ChangingPrompt : public ScriptedPrompt {
    public:
        std::function<void()> whileOpen;
        ReminderPopupAnswer Popup(const ReminderPopupRequest& request) override {
            if (whileOpen) whileOpen();
            return ScriptedPrompt::Popup(request);
        }
    };
    ChangingPrompt prompt;
    promptOverride_ = &prompt;
    trayAvailable_ = true;
    AddReminder(2015, 2, 10, '0', "10000,0,1430,00000000,Dentist");
    TForm1& w = Open(2015, 2, 10, 14, 29);
    // Minimized, so the tray icon and hint are checked after the tick.
    w.Minimize();
    // Adds a 16:00 record and announces it while the 14:30 popup is open, in the middle of the
    // tick.
    prompt.whileOpen = [&] {
        AddReminder(2015, 2, 10, '1', "10000,0,1600,00000000,Call Anna");
        emit events_.RemindersChanged();
    };
    clock_.SetLocal(EncodeDate(2015, 2, 10) + EncodeTime(14, 30, 0));
    // At 14:30 the Dentist popup opens, and with it the change.
    w.ReminderTick();
    ASSERT_EQ(prompt.Popups().size(), 1u);
    // Dentist has popped up and gone, so the 16:00 record is the only one pending.
    EXPECT_EQ(w.Pending().pendingCount, 1) << "the reminder at 16:00";
    EXPECT_EQ(w.TrayIconName(), "RDAY10");
    EXPECT_EQ(w.TrayIconObject()->toolTip(), " 02/10/2015 (1 pending event)");
}

TEST_F(MainWindowTest, AReminderDueWhileAStartUpPopupWaitsRingsRightAfterTheWindowStarts) {
    // A popup that the user answers a minute later.
    class SlowPrompt : public ScriptedPrompt {
    public:
        std::function<void()> whileOpen;
        ReminderPopupAnswer Popup(const ReminderPopupRequest& request) override {
            if (whileOpen) whileOpen();
            return ScriptedPrompt::Popup(request);
        }
    };
    SlowPrompt prompt;
    promptOverride_ = &prompt;
    AddReminder(2015, 2, 10, '0', "10000,0,0900,00000000,Meeting");
    // Only this record pops up in the start-up pass; the meeting is not due at 08:59:30.
    AddReminder(2015, 2, 11, '0', "10000,1,9999,00000000,Pack the bags");
    // As the program starts: the window first, then the start-up pass, then
    // the table made again and the window shown.
    TForm1& w = Open(2015, 2, 10, 8, 59);
    clock_.SetLocal(EncodeDate(2015, 2, 10) + EncodeTime(8, 59, 30));
    // The start-up popup stays open a minute: the clock jumps from 08:59:30 to 09:00:30 while it
    // waits, past the meeting's 09:00.
    prompt.whileOpen = [&] { clock_.SetLocal(EncodeDate(2015, 2, 10) + EncodeTime(9, 0, 30)); };
    ReminderServices services{prompt, sound_, clock_};
    // The start-up pass gets the slow prompt through services, so its popup moves the clock.
    StartupReminderPass(folder_.Path(), DayNumber(2015, 2, 10), TimeStyle{}, services);
    prompt.whileOpen = nullptr;
    ASSERT_EQ(prompt.Popups().size(), 1u);
    EXPECT_THAT(prompt.Popups()[0].memoText, testing::HasSubstr("Pack the bags"));
    // As at start: the table is made again and the text shown after the start-up pass.
    w.RebuildPendingTable();
    w.ShowPendingText();

    clock_.SetLocal(EncodeDate(2015, 2, 10) + EncodeTime(9, 0, 31));
    // At 09:00:31, the first tick after the window starts, the meeting pops up as due rather than
    // as missed, and its record is removed.
    w.ReminderTick();
    ASSERT_EQ(prompt.Popups().size(), 2u) << "the meeting rings at the first tick";
    EXPECT_THAT(prompt.Popups()[1].memoText, testing::HasSubstr("Meeting"));
    EXPECT_THAT(prompt.Popups()[1].memoText, testing::Not(testing::HasSubstr("Missed")));
    EXPECT_FALSE(folder_.Ini().ValueExists("Reminders", std::to_string(DayNumber(2015, 2, 10)) + "/0"));
}

// ---------------------------------------------------------------- the command table

// The menus as their items' names, "-" for a separator.
std::vector<std::string> ItemNames(QMenu* menu) {
    std::vector<std::string> names;
    for (QAction* action : menu->actions()) {
        // A separator is named "-", a submenu by its menu's objectName, and any other entry by its
        // action's objectName.
        if (action->isSeparator())
            names.push_back("-");
        else if (action->menu())
            names.push_back(action->menu()->objectName().toStdString());
        else
            names.push_back(action->objectName().toStdString());
    }
    return names;
}

TEST_F(MainWindowTest, MenusFollowTheCommandTable) {
    TForm1& w = Open(2015, 2, 10);
    // The context menu in its set order, with the colours submenu third.
    EXPECT_THAT(ItemNames(w.ContextMenu()),
                testing::ElementsAre("HistoryItem", "PrintItem", "ColorsMenu", "-", "SettingsItem",
                                     "EventsItem", "SyncNowItem", "AstroItem", "DistancesItem",
                                     "ClockStatusItem", "BiorhythmItem", "-", "HelpItem", "AboutItem", "-",
                                     "ExitItem"));
    EXPECT_THAT(ItemNames(w.TrayMenu()),
                testing::ElementsAre("TrayRestoreItem", "TrayEventsItem", "TraySyncNowItem",
                                     "TrayClockStatusItem", "TrayHelpItem", "TrayAboutItem", "TrayNewAlarmItem",
                                     "TrayExitItem"));
    // The letters differ between the two menus: k in the context menu, C in the tray menu.
    EXPECT_EQ(w.ContextMenu()->findChild<QAction*>("ClockStatusItem")->text(), "Cloc&k correction status");
    EXPECT_EQ(w.TrayMenu()->findChild<QAction*>("TrayClockStatusItem")->text(), "&Clock correction status");
}

TEST_F(MainWindowTest, APluggedWindowIsOpenedFromItsItemButtonAndTrayItem) {
    int opened = 0;
    // The opener checks that it gets the fixture's context and the window as parent.
    launcher_.SetOpener(AppWindow::EventList, [&](AppContext& context, QWidget* parent) {
        EXPECT_EQ(&context, &context_);
        EXPECT_EQ(parent, window_.get());
        ++opened;
    });
    int announced = 0;
    QObject::connect(&events_, &AppEvents::RemindersChanged, [&] { ++announced; });
    TForm1& w = Open(2015, 2, 10);
    // With an EventList opener set, EventsBut and both menu entries are enabled; AstroItem, which
    // has none, is not.
    EXPECT_TRUE(Find("EventsBut")->isEnabled());
    emit w.ContextMenu()->aboutToShow();
    EXPECT_TRUE(w.ContextMenu()->findChild<QAction*>("EventsItem")->isEnabled());
    EXPECT_TRUE(w.TrayMenu()->findChild<QAction*>("TrayEventsItem")->isEnabled());
    EXPECT_FALSE(w.ContextMenu()->findChild<QAction*>("AstroItem")->isEnabled());

    Click(Find("EventsBut"));
    w.ContextMenu()->findChild<QAction*>("EventsItem")->trigger();
    w.TrayMenu()->findChild<QAction*>("TrayEventsItem")->trigger();
    // Three ways in give three opens, and each one announces RemindersChanged.
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(announced, 3) << "the event list may change the reminders";
}

TEST_F(MainWindowTest, ClockStatusNeedsClockCorrectionOn) {
    launcher_.SetOpener(AppWindow::ClockStatus, [](AppContext&, QWidget*) {});
    // With TimeCorrection 0, ClockStatusItem and SNTPBut are disabled even though an opener is
    // set.
    Set("SNTP", "TimeCorrection", "0");
    TForm1& w = Open(2015, 2, 10);
    emit w.ContextMenu()->aboutToShow();
    EXPECT_FALSE(w.ContextMenu()->findChild<QAction*>("ClockStatusItem")->isEnabled());
    EXPECT_FALSE(Find("SNTPBut")->isEnabled());
    // Changed after Open; the next aboutToShow reads it and enables both.
    Set("SNTP", "TimeCorrection", "1");
    emit w.ContextMenu()->aboutToShow();
    EXPECT_TRUE(w.ContextMenu()->findChild<QAction*>("ClockStatusItem")->isEnabled());
    EXPECT_TRUE(Find("SNTPBut")->isEnabled());
}

// ---------------------------------------------------------------- keys

class MainWindowKeysTest : public MainWindowTest {
protected:
    TForm1& OpenShown(int year, int month, int day) {
        TForm1& w = Open(year, month, day);
        // Shown and made active, so key clicks reach the focused widget.
        w.show();
        QApplication::setActiveWindow(&w);
        return w;
    }
};

TEST_F(MainWindowKeysTest, F1OpensHelpWhicheverControlHasTheFocus) {
    std::vector<std::string> topics;
    launcher_.SetHelpOpener([&](const std::string& topic) { topics.push_back(topic); });
    OpenShown(2015, 2, 10);
    auto* year = Find<TransEdit>("TransEdit2");
    year->setFocus();
    ASSERT_TRUE(year->hasFocus());
    // F1 on the year edit and F1 on FocusButton both open the index topic.
    QTest::keyClick(year, Qt::Key_F1);
    EXPECT_EQ(topics, std::vector<std::string>{"index.htm"});
    QTest::keyClick(Find<QPushButton>("FocusButton"), Qt::Key_F1);
    EXPECT_EQ(topics.size(), 2u);
}

TEST_F(MainWindowKeysTest, PageUpAndPageDownStepMonthsEvenWhileTheYearIsTyped) {
    TForm1& w = OpenShown(2015, 2, 10);
    // PageDown on the window steps from February to March.
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.ShownMonth(), 3);
    auto* year = Find<TransEdit>("TransEdit2");
    year->setFocus();
    // PageUp steps months even from the year edit: March back to January.
    QTest::keyClick(year, Qt::Key_PageUp);
    QTest::keyClick(year, Qt::Key_PageUp);
    EXPECT_EQ(w.ShownMonth(), 1);
    EXPECT_EQ(w.ShownYear(), 2015);
}

TEST_F(MainWindowKeysTest, ArrowKeysMoveTheSelectedDayAcrossMonthsAndEnterAddsToIt) {
    TForm1& w = OpenShown(2015, 2, 10);
    std::vector<std::pair<CivilDate, bool>> opened;
    CountAddDialogs(opened);
    // The first arrow selects today, 10 February; the later arrows move from it.
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_TRUE(DayButtonOf(10)->hasFocus()) << "the first arrow selects today";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(DayButtonOf(11)->hasFocus());
    // Three weeks down from 11 February is 4 March, so the month shown moves to March.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(w.ShownMonth(), 3) << "three weeks after 11 February is 4 March";
    EXPECT_TRUE(DayButtonOf(4)->hasFocus());
    // Return on the selected day opens the add dialog for it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (CivilDate{2015, 3, 4}));

    auto* year = Find<TransEdit>("TransEdit2");
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "20");
    // While a year is typed, Left moves the cursor inside the text instead of the selected day.
    QTest::keyClick(year, Qt::Key_Left);
    EXPECT_TRUE(year->hasFocus()) << "the arrows move the cursor while a year is typed";
    EXPECT_EQ(year->cursorPosition(), 1);
    QTest::keyClicks(year, "1");
    // What was typed is no year the calendar takes, so 2015 is put back and March stays.
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(w.ShownYear(), 2015) << "201 is no year of the calendar";
    EXPECT_EQ(w.ShownMonth(), 3);
}

TEST_F(MainWindowKeysTest, ArrowsStopAtTheEndOfTheCalendarWithABeep) {
    TForm1& w = OpenShown(2078, 12, 31);
    // 31 December 2078 is the last day. The first Right selects it, and the second would leave the
    // calendar, so it beeps.
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(sound_.beeps, 1);
    EXPECT_EQ(w.ShownYear(), 2078);
}

TEST(MainHelpPage, PromisesOnlyWhatTheWindowDoes) {
    // Read from the source tree, so the check follows the help page as it stands there.
    std::ifstream in(std::string(ORVANTO_SOURCE_DIR) + "/resources/help/index.htm");
    std::stringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    // The keys the window handles above must be named on the page.
    EXPECT_THAT(text, testing::HasSubstr("Page Up"));
    EXPECT_THAT(text, testing::HasSubstr("arrow keys"));
    EXPECT_THAT(text, testing::HasSubstr("F1"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("turns red"))) << "the icon is marked, not turned red";
}

// ---------------------------------------------------------------- the menu anywhere on the window

class MainWindowMenuTest : public MainWindowTest {
protected:
    // A right press delivered through the window, as the desktop delivers it.
    bool MenuOpensOnRightClickAt(TForm1& w, QWidget* target) {
        // Hidden first, so the visibility checked comes from this press alone.
        w.ContextMenu()->hide();
        const QPoint at = target->mapTo(&w, target->rect().center());
        // Sent to the window's handle at the point in window coordinates, so Qt routes it to
        // whatever child lies there.
        QTest::mousePress(w.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        const bool shown = w.ContextMenu()->isVisible();
        QTest::mouseRelease(w.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        // Hidden again so the next widget starts with the menu closed.
        w.ContextMenu()->hide();
        return shown;
    }
};

TEST_F(MainWindowMenuTest, RightClickAnywhereOpensTheMenu) {
    TForm1& w = Open(2015, 1, 10);
    w.show();
    QApplication::setActiveWindow(&w);
    // 1 January 2015 is a Thursday, so cells 0 to 3 hold 28 to 31 December, and SpeedButton8 is a
    // disabled day.
    ASSERT_EQ(w.Picture().cells[0].kind, CellKind::Dimmed) << "a day of December before 1 January 2015";
    // Labels, day buttons, tool buttons, a heading, a month button and the sunrise label: the menu
    // must open over each.
    for (const char* name : {"Label1", "ScrollButton", "SpeedButton8", "SpeedButton20", "MoonBut", "TodayBut",
                             "SpeedButton1", "SpeedButton50", "ExtLabel1"}) {
        QWidget* target = w.findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name;
        EXPECT_TRUE(MenuOpensOnRightClickAt(w, target)) << name;
    }
}

}  // namespace
}  // namespace orvanto
