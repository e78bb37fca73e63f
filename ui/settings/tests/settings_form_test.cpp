// The "Settings" dialog driven by objectName: every page read from the
// settings file and written back, the control rules, the order and the
// refusals of "&OK", the Location page, the logon entry and the locale.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/scripted_prompt.h"
#include "platform/connection_state.h"
#include "ui/help/help_window.h"
#include "ui/settings/settings_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

namespace fs = std::filesystem;

// Loads the region lists once, in a function-local static, and hands the same lists to every form
// that every test builds, so the library is not parsed again for each dialog.
const RegionLists& Library() {
    static const RegionLists regions = LoadLibraryRegions();
    return regions;
}

// A sound whose file plays only from a given try on.
class TriesSound : public test::CountingSound {
public:
    // Records each path it is asked to play and reports success only once the count of recorded
    // tries reaches playsFrom. For example, with playsFrom 3 the first two tries fail and the
    // third plays, leaving three paths in files.
    bool PlayFile(const std::string& path) override {
        files.push_back(path);
        return static_cast<int>(files.size()) >= playsFrom;
    }
    // The default of 1000 is far above any number of tries the dialog makes, so by default no file
    // ever plays until a test lowers it.
    int playsFrom = 1000;
    // Every path passed to PlayFile, in call order, including the tries that failed; tests clear
    // it between button presses.
    std::vector<std::string> files;
};

// Counts the SettingsChanged announcements while it lives.
class ChangeCounter {
public:
    // Connects at construction with a lambda that captures this, so only announcements made while
    // the counter exists are counted.
    explicit ChangeCounter(AppEvents& events)
        : connection_(QObject::connect(&events, &AppEvents::SettingsChanged, [this] { ++count_; })) {}
    // Disconnecting here keeps the lambda from touching a destroyed counter when events_ outlives
    // it, as it does in every test that declares one.
    ~ChangeCounter() { QObject::disconnect(connection_); }
    int count() const { return count_; }

private:
    int count_ = 0;
    QMetaObject::Connection connection_;
};

// A desktop that shows what it was told.
class FakeDesktop : public DesktopBackground {
public:
    // Always succeeds and reports whatever the last Write stored, or what a test put into current,
    // so the dialog reads back the desktop state the test arranged.
    bool Read(WallpaperValues& values) const override {
        values = current;
        return true;
    }
    // Replaces the shown wallpaper and counts the call, which lets tests see both whether the
    // dialog changed the desktop and when, before or after "&OK".
    bool Write(const WallpaperValues& values) override {
        current = values;
        ++writes;
        return true;
    }
    WallpaperValues current;
    int writes = 0;
};

// Fixture that wires one form's context and services to fakes kept in its fields; tests change
// those fields and then call Form() so that the dialog sees the changes.
class SettingsFormTest : public testing::Test {
protected:
    // Members are built before this body runs, so every pointer stored here refers to a fixture
    // field that lives as long as the test and outlives the forms it creates.
    SettingsFormTest() {
        // The Qt application must exist before any widget is built, so it is obtained first.
        test::Application();
        context_.settingsPath = folder_.Path();
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        context_.events = &events_;
        services_.logon = &logon_;
        services_.desktop = &desktop_;
        services_.pinger = &pinger_;
        // The lambda reads connection_ on every call rather than once, so a later SetAvailable
        // shows up the next time the dialog asks.
        services_.connected = [this] { return connection_.InternetAvailable(); };
        services_.programPath = "/usr/bin/orvanto";
        // The ClockPage and wallpaper tests read these four numbers back as the X slider running 0
        // to 900 and the Y slider running 30 to 580.
        services_.positionRange = WallpaperPositionRange{0, 30, 900, 580};
        // Stands in for the file dialog: it records what the dialog asked for and answers with
        // chosenFile_, which stays empty unless a test sets it.
        services_.chooseFile = [this](const FileChoice& choice) {
            choices_.push_back(choice);
            return chosenFile_;
        };
        // Records the paths handed to the history viewer instead of opening a window.
        services_.viewHistory = [this](const std::string& path) { viewed_.push_back(path); };
        // Records each requested pause in milliseconds instead of sleeping, so retry loops run
        // instantly and their pauses can be counted.
        services_.wait = [this](int ms) { waits_.push_back(ms); };
    }

    // Each call builds a fresh dialog that reads the settings file as it is at that moment, so
    // keys written before the call are the ones shown.
    std::unique_ptr<TSettingsForm> Form() {
        return std::make_unique<TSettingsForm>(context_, services_, Library());
    }
    // A place chosen, so that "&OK" can pass the Location page.
    void StoreAbbotsford() {
        // Region 0, city 0 is the first place under the first region of the tree; the Location
        // check of "&OK" refuses a dialog without a chosen place, so tests that need "&OK" to pass
        // store one first.
        IniFile ini = folder_.Ini();
        ini.WriteInteger("Location", "RegionIndex", 0);
        ini.WriteInteger("Location", "CityIndex", 0);
    }
    // Looks the child up recursively by objectName; a miss is recorded as a non-fatal failure
    // naming the control and still returns nullptr to the caller.
    template <typename T>
    static T* Get(QWidget* form, const char* name) {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    std::string Key(const char* section, const char* key) {
        return folder_.Ini().ReadString(section, key, "<none>");
    }
    // Focus and the current focus widget only follow an active window, so the focus checks need
    // the window activated first; the loop gives the window system at most 50 event passes so that
    // a test cannot hang here.
    static void ShowActive(QWidget& form) {
        form.show();
        form.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &form; ++i)
            QCoreApplication::processEvents();
    }
    // The texts of all prompts shown so far, in order; also printed on failure so that a refused
    // "&OK" shows its reason.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : prompt_.Log()) texts.push_back(shown.text);
        return texts;
    }

    // Declared first so the settings file exists before the context is pointed at it.
    test::SettingsFolder folder_;
    ScriptedPrompt prompt_;
    TriesSound sound_;
    AppEvents events_;
    AppContext context_;
    FakeLogonEntry logon_;
    FakeDesktop desktop_;
    FakePinger pinger_;
    // Starts connected, so the server test button can be enabled unless a test switches the
    // connection off.
    FakeConnectionState connection_{true};
    SettingsDialogServices services_;
    // Empty by default, so a Browse press returns no file unless the test chose one.
    std::optional<QString> chosenFile_;
    std::vector<FileChoice> choices_;
    std::vector<std::string> viewed_;
    std::vector<int> waits_;
};

// ---------------------------------------------------------------- the window

TEST_F(SettingsFormTest, SevenPagesTheGeneralPageFirst) {
    // Expects the window title, the seven tab names in order, the General page current on opening,
    // and the captions of the three buttons and the close tip.
    auto form = Form();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Settings"));
    auto* pages = Get<QTabWidget>(form.get(), "PageControl1");
    // Asserted before the loop so that tabText is never called past the last page.
    ASSERT_EQ(pages->count(), 7);
    const char* names[] = {"General",  "Startup",          "Events",   "International",
                           "Location", "Clock correction", "Calendars"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pages->tabText(i).toStdString(), names[i]);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(Get<QAbstractButton>(form.get(), "OKButton")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(Get<QAbstractButton>(form.get(), "CancelButton2")->text(), QStringLiteral("C&ancel"));
    EXPECT_EQ(Get<QAbstractButton>(form.get(), "HelpButton")->text(), QStringLiteral("&Help"));
    EXPECT_EQ(form->Caption()->CloseButton()->toolTip(), QStringLiteral("Close"));
}

TEST_F(SettingsFormTest, CaptionsAndHintsOfThePages) {
    // Each row pairs a check box with its expected caption and tooltip, where an empty hint means
    // no tooltip.
    auto form = Form();
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Case cases[] = {
        {"SavePosBox", "Sa&ve window position on exit", ""},
        {"MinToTrayBox", "&Minimize to Tray", ""},
        {"QuitAtLogonBox", "Check reminders and quit", ""},
        {"MinimizeAtLogonBox", "Check reminders and minimize", ""},
        {"WallpaperBox", "Generate a calendar wallpaper at startup ", ""},
        {"ShuffleIconBox", "&Move tray icon after program startup",
         "Moves the tray icon near the clock after program startup."},
        {"ShowGhostBox", "Show calculated e&vents", "Grayed displays only future events"},
        {"InBracketsBox", "Enclose calc'ed events in brackets",
         "Brackets allow easy identification of calculated events"},
        {"IgnorePendingBox", "Ignore pending reminders on e&xiting", ""},
        {"DelayResBox", "&Keep Reminder initially checked", ""},
        {"ExpireBox", "Expire the&m after", ""},
        {"IgnoreMissedBox", "Hide missed reminders at st&artup", ""},
        {"OldEuropeBox", "&Week begins on Monday", ""},
        {"EasterRelatedBox", "Show Easter &related holidays",
         "Ash Wednesday,\nPalm Sunday,\nMaundy Thursday,\nGood Friday,\nHoly Saturday,\nEaster Monday"},
        {"ShowMoonBox", "&Show Moon phases", ""},
        {"MoonHintBox", "Display Moo&n hints", ""},
        {"ShowEasterBox", "Show Easter && &Christmas", ""},
        {"ShowThanksBox", "Show Thanks &Giving Day", ""},
        {"ShowPesachBox", "Show &Pesach", ""},
        {"MinorPhasesBox", "Enable additional moon phases in Astronomical Module",
         "Waxing Crescent,\nWaxing Gibbous,\nWaning Gibbous,\nWaning Crescent"},
        {"DSTCorrectionBox", "&Enable DST correction", ""},
        {"AllTimedBox", "&Timed event initially checked", ""},
        {"TimeCorrectionBox", "&Enable system time correction through Internet", ""},
        {"AutoServerBox", "&Select the best time server available", ""},
    };
    // Walks the rows in order; a missing box has already been reported by Get and is skipped so
    // that the other rows still run.
    for (const Case& c : cases) {
        auto* box = Get<QCheckBox>(form.get(), c.name);
        if (!box) continue;
        EXPECT_EQ(box->text().toStdString(), c.caption) << c.name;
        EXPECT_EQ(box->toolTip().toStdString(), c.hint) << c.name;
    }
    // The logon group's title is expected to carry the settings file's name in brackets.
    EXPECT_EQ(Get<QGroupBox>(form.get(), "LogonGroup")->title(),
              QStringLiteral(" &What to do at logon  [ORVANTO.INI] "));
    EXPECT_EQ(Get<QGroupBox>(form.get(), "ThemeGroup")->title(), QStringLiteral(" Color &Theme "));
    EXPECT_EQ(Get<QGroupBox>(form.get(), "HistoryFileGroup")->title(),
              QStringLiteral(" &Events history file (leave blank for none) "));
    // The six theme radio buttons are named ThemeButton0 to ThemeButton5 and are expected in this
    // order, so a theme's index is its button's number.
    const char* themes[] = {"Sky", "Desert", "Aquamarine", "Pumpkin", "Chrome", "XP Style"};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "ThemeButton" + std::to_string(i);
        EXPECT_EQ(Get<QRadioButton>(form.get(), name.c_str())->text().toStdString(), themes[i]);
    }
    // Expects the server list to hold exactly 108 entries on opening.
    EXPECT_EQ(Get<QComboBox>(form.get(), "TimeServerBox")->count(), 108);
}

// ---------------------------------------------------------------- every key read and written back

struct KeyCase {
    const char* section;
    const char* key;
    const char* stored;    // written into the file before opening
    const char* control;   // objectName
    const char* shown;     // the control's state: "1"/"0" checked, "2" grayed, or the text / value
    const char* written;   // what "&OK" writes back after the change below
    const char* changeTo;  // a new state ("1"/"0"/"2" or a text), or nullptr for none
};

// Reports a control's state as the text a key row uses. Partial is tested first because a
// QCheckBox in PartiallyChecked state also reports isChecked as true, so it would otherwise read
// "1". Any other widget type yields "?", which matches no row.
std::string ControlState(QWidget* widget) {
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        return box->checkState() == Qt::PartiallyChecked ? "2" : box->isChecked() ? "1" : "0";
    }
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) return radio->isChecked() ? "1" : "0";
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* slider = qobject_cast<QSlider*>(widget)) return std::to_string(slider->value());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText().toStdString();
    return "?";
}

// The inverse of ControlState: it sets a control to a row's changeTo text. Setting
// PartiallyChecked also makes the box tristate.
void ChangeControl(QWidget* widget, const std::string& to) {
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setCheckState(to == "2" ? Qt::PartiallyChecked : to == "1" ? Qt::Checked : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(to == "1");
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(QString::fromStdString(to));
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // std::stoi throws on a non-numeric text, so slider rows must hold digits.
        slider->setValue(std::stoi(to));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // For an editable combo box this sets the edit text; for a non-editable one it selects
        // only an item with that exact text.
        combo->setCurrentText(QString::fromStdString(to));
    }
}

// Each row stores a value, expects the control to show it, optionally changes the control, and
// expects "&OK" to write the last column. Rows with nullptr check that an untouched value is
// written back as read, such as Theme 3 checking ThemeButton3 and writing 3 again. DateFormat 1
// leaves DayFirstButton unchecked, and checking it writes 2. CorrectEvery 999 and TimeOut 1 sit on
// the edges of the 1..999 ranges that "&OK" accepts.
const KeyCase kKeyCases[] = {
    {"Colors", "Theme", "3", "ThemeButton3", "1", "3", nullptr},
    {"Settings", "SavePos", "0", "SavePosBox", "0", "1", "1"},
    {"Settings", "MinToTray", "1", "MinToTrayBox", "1", "0", "0"},
    {"Settings", "SideDays", "2", "HiddenButton", "1", "2", nullptr},
    {"Settings", "HintPause", "7", "HintPauseBar", "7", "12", "12"},
    {"Settings", "WaveFile", "/snd/ding.wav", "WaveFileEdit", "/snd/ding.wav", "/snd/dong.wav",
     "/snd/dong.wav"},
    {"Settings", "ShuffleIcon", "0", "ShuffleIconBox", "0", "1", "1"},
    {"Settings", "ShowGhost", "0", "ShowGhostBox", "0", "2", "2"},
    {"Settings", "InBrackets", "1", "InBracketsBox", "1", "0", "0"},
    {"Settings", "IgnorePending", "1", "IgnorePendingBox", "1", "0", "0"},
    {"Settings", "DelayRes", "0", "DelayResBox", "0", "1", "1"},
    {"Settings", "ExpireAfter", "14", "ExpireEdit", "14", "30", "30"},
    {"Settings", "IgnoreDayColor", "1", "IgnoreDayColorBox", "1", "1", nullptr},
    {"Settings", "IgnoreWeekColor", "0", "IgnoreWeekColorBox", "0", "1", "1"},
    {"Settings", "HistoryFile", "/var/h.log", "HistoryFileEdit", "/var/h.log", "", ""},
    {"Settings", "DateFormat", "1", "DayFirstButton", "0", "2", "1"},
    {"Settings", "OldEurope", "0", "OldEuropeBox", "0", "1", "1"},
    {"Settings", "EasterRelated", "1", "EasterRelatedBox", "1", "0", "0"},
    {"Settings", "ShowMoon", "1", "ShowMoonBox", "1", "1", nullptr},
    {"Settings", "MoonHint", "0", "MoonHintBox", "0", "1", "1"},
    {"Settings", "ShowEaster", "1", "ShowEasterBox", "1", "0", "0"},
    {"Settings", "ShowThanks", "0", "ShowThanksBox", "0", "1", "1"},
    {"Settings", "ShowPesach", "1", "ShowPesachBox", "1", "0", "0"},
    {"Settings", "MinorPhases", "0", "MinorPhasesBox", "0", "1", "1"},
    {"Settings", "DSTCorrection", "1", "DSTCorrectionBox", "1", "0", "0"},
    {"Settings", "AllTimed", "0", "AllTimedBox", "0", "1", "1"},
    {"SNTP", "TimeCorrection", "1", "TimeCorrectionBox", "1", "1", nullptr},
    {"SNTP", "AutoServer", "0", "AutoServerBox", "0", "0", nullptr},
    {"SNTP", "TimeServer", "time.example.org", "TimeServerBox", "time.example.org", "ntp.example.net",
     "ntp.example.net"},
    {"SNTP", "CorrectEvery", "45", "CorrectEveryEdit", "45", "999", "999"},
    {"SNTP", "TimeOut", "20", "TimeOutEdit", "20", "1", "1"},
};

TEST_F(SettingsFormTest, EveryControlShowsItsKeyAndWritesItBack) {
    // Stores the place first so the Location check of "&OK" passes; the key rows below leave the
    // Location section alone.
    StoreAbbotsford();
    IniFile ini = folder_.Ini();
    // All rows are stored before the form is built, because the form reads the file only when it
    // is constructed.
    for (const KeyCase& c : kKeyCases) ini.WriteString(c.section, c.key, c.stored);
    auto form = Form();
    for (const KeyCase& c : kKeyCases) {
        QWidget* control = Get<QWidget>(form.get(), c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ControlState(control), c.shown) << c.key;
    }
    for (const KeyCase& c : kKeyCases) {
        // Every change is made before a single "&OK", so the rules linking controls all act on the
        // final state.
        if (c.changeTo) ChangeControl(Get<QWidget>(form.get(), c.control), c.changeTo);
    }
    // PressOk runs the dialog's checks and writing; Stored is true only when nothing was refused.
    form->PressOk();
    ASSERT_TRUE(form->Stored()) << testing::PrintToString(Messages());
    // The file is read afresh for each key, so this checks what reached the disk rather than what
    // the form holds.
    for (const KeyCase& c : kKeyCases) EXPECT_EQ(Key(c.section, c.key), c.written) << c.key;
}

// Without any stored keys apart from the place, the dialog shows the defaults that a new settings
// file gives and writes them back unchanged.
TEST_F(SettingsFormTest, ANewFileOpensWithTheDialogsDefaults) {
    StoreAbbotsford();
    auto form = Form();
    EXPECT_TRUE(Get<QRadioButton>(form.get(), "ThemeButton0")->isChecked());
    // DateFormat 1 is the month-first choice, which agrees with the DateFormat row of the key
    // table.
    EXPECT_TRUE(Get<QRadioButton>(form.get(), "MonthFirstButton")->isChecked())
        << "a new file holds DateFormat 1";
    EXPECT_EQ(Get<QCheckBox>(form.get(), "ShowGhostBox")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Get<QLabel>(form.get(), "HintPauseLabel")->text(), QStringLiteral("3 sec."));
    EXPECT_FALSE(Get<QCheckBox>(form.get(), "TimeCorrectionBox")->isChecked())
        << "clock correction stays off until the user chooses it";
    EXPECT_FALSE(Get<QCheckBox>(form.get(), "AutoServerBox")->isChecked());
    EXPECT_EQ(Get<QLineEdit>(form.get(), "CorrectEveryEdit")->text(), QStringLiteral("60"));
    EXPECT_EQ(Get<QLineEdit>(form.get(), "TimeOutEdit")->text(), QStringLiteral("30"));
    EXPECT_FALSE(Get<QCheckBox>(form.get(), "ExpireBox")->isChecked());
    EXPECT_EQ(Get<QLineEdit>(form.get(), "ExpireEdit")->text(), QString());
    form->PressOk();
    ASSERT_TRUE(form->Stored()) << testing::PrintToString(Messages());
    // These keys are written by "&OK" even though none of their controls changed; TimeServer is
    // empty because the new file names no server.
    EXPECT_EQ(Key("SNTP", "TimeCorrection"), "0");
    EXPECT_EQ(Key("SNTP", "AutoServer"), "0");
    EXPECT_EQ(Key("SNTP", "TimeServer"), "");
    EXPECT_EQ(Key("Settings", "ExpireAfter"), "0");
    EXPECT_EQ(Key("Settings", "Wallpaper"), "0");
    EXPECT_EQ(Key("Settings", "ShowGhost"), "2");
}

// With automatic selection on, text typed into the server box is not stored: "&OK" writes the
// previously stored server back.
TEST_F(SettingsFormTest, WithAutomaticSelectionTheStoredServerGoesBackUnchanged) {
    StoreAbbotsford();
    IniFile ini = folder_.Ini();
    ini.WriteString("SNTP", "TimeCorrection", "1");
    ini.WriteString("SNTP", "AutoServer", "1");
    ini.WriteString("SNTP", "TimeServer", "time.example.org");
    auto form = Form();
    // Typed after opening, so only the edit text of the box differs from the file.
    Get<QComboBox>(form.get(), "TimeServerBox")->setCurrentText(QStringLiteral("typed.example.net"));
    form->PressOk();
    ASSERT_TRUE(form->Stored()) << testing::PrintToString(Messages());
    EXPECT_EQ(Key("SNTP", "TimeServer"), "time.example.org");
}

// The Colors section is erased first, so "&OK" is the one that creates it again; its position in
// the file then shows the order in which the sections were written.
TEST_F(SettingsFormTest, TheKeysAreWrittenSettingsThenColorsThenSntp) {
    StoreAbbotsford();
    IniFile ini = folder_.Ini();
    ini.EraseSection("Colors");
    auto form = Form();
    form->PressOk();
    // The rewritten Colors section must hold only the Theme key.
    const std::vector<std::string> colors = folder_.Ini().ReadSection("Colors");
    EXPECT_EQ(colors, std::vector<std::string>{"Theme"});
    std::ifstream in(folder_.Path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares the offsets of the section headers in the raw file text.
    EXPECT_LT(text.find("[Settings]"), text.find("[Colors]"));
    EXPECT_LT(text.find("[Colors]"), text.find("[SNTP]"));
}

// ---------------------------------------------------------------- control rules

TEST_F(SettingsFormTest, TheTwoLogonBoxesExcludeEachOtherAndClearingMinimizeWarns) {
    // Checking the minimize box is silent, while clearing it shows one warning. Checking either
    // box of the pair then clears the other.
    auto form = Form();
    auto* quit = Get<QCheckBox>(form.get(), "QuitAtLogonBox");
    auto* minimize = Get<QCheckBox>(form.get(), "MinimizeAtLogonBox");
    // The first click checks the box and must show no prompt.
    minimize->click();
    EXPECT_TRUE(minimize->isChecked());
    EXPECT_TRUE(prompt_.Log().empty());
    // The second click clears it, which must show exactly one warning with the text below.
    minimize->click();
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Warning);
    EXPECT_EQ(
        prompt_.Log()[0].text,
        "If you clear this check box Orvanto will not be able to handle timed events properly, because the "
        "program will be closed after initial event verification.\r\n\r\nUncheck this box ONLY if you don't "
        "want to use alarms.");
    // Checks quit, then minimize, expecting the minimize click to clear quit.
    quit->click();
    minimize->click();
    EXPECT_FALSE(quit->isChecked());
    // Checking quit again must clear minimize.
    quit->click();
    EXPECT_FALSE(minimize->isChecked());
}

// With ExpireAfter 12 stored, the expiry box opens checked and shows 12. Hiding missed reminders
// clears, disables and empties the expiry controls. Re-enabling and re-checking brings the stored
// 12 back.
TEST_F(SettingsFormTest, HidingMissedRemindersSwitchesExpiryOff) {
    folder_.Ini().WriteInteger("Settings", "ExpireAfter", 12);
    auto form = Form();
    auto* expire = Get<QCheckBox>(form.get(), "ExpireBox");
    auto* days = Get<QLineEdit>(form.get(), "ExpireEdit");
    auto* up = Get<QAbstractButton>(form.get(), "ExpireEditUp");
    auto* down = Get<QAbstractButton>(form.get(), "ExpireEditDown");
    EXPECT_TRUE(expire->isChecked());
    EXPECT_EQ(days->text(), QStringLiteral("12"));
    EXPECT_TRUE(up->isEnabled());

    // Clicking IgnoreMissedBox checks it, which turns expiry off and disables the box, the number
    // and its arrows.
    Get<QCheckBox>(form.get(), "IgnoreMissedBox")->click();
    EXPECT_FALSE(expire->isChecked());
    EXPECT_FALSE(expire->isEnabled());
    EXPECT_FALSE(days->isEnabled());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(days->text(), QString());

    // A second click clears IgnoreMissedBox, and only the enabling comes back; the expiry box
    // stays unchecked until clicked.
    Get<QCheckBox>(form.get(), "IgnoreMissedBox")->click();
    EXPECT_TRUE(expire->isEnabled());
    expire->click();
    EXPECT_EQ(days->text(), QStringLiteral("12")) << "the stored number comes back";
    // 998 plus two up clicks stops at 999, which is the upper bound of the arrows.
    days->setText(QStringLiteral("998"));
    up->click();
    up->click();
    EXPECT_EQ(days->text(), QStringLiteral("999"));
    // An empty box counts as 0, and down from 0 stays 0; up from there gives 1.
    days->clear();
    down->click();
    EXPECT_EQ(days->text(), QStringLiteral("0")) << "an empty box counts as 0";
    up->click();
    EXPECT_EQ(days->text(), QStringLiteral("1"));
}

// With a stored 12 and the box left empty, "&OK" writes 0, the same as a number of 0.
TEST_F(SettingsFormTest, ExpiryWithAnEmptyBoxWritesZero) {
    StoreAbbotsford();
    folder_.Ini().WriteInteger("Settings", "ExpireAfter", 12);
    auto form = Form();
    Get<QLineEdit>(form.get(), "ExpireEdit")->clear();
    form->PressOk();
    EXPECT_EQ(Key("Settings", "ExpireAfter"), "0");
}

// Only an unchecked ShowGhostBox disables the brackets box, and both grayed and checked keep it
// enabled. Clearing ShowMoonBox disables the moon hints.
TEST_F(SettingsFormTest, CalculatedEventsAndBracketsAndMoonHints) {
    auto form = Form();
    auto* ghost = Get<QCheckBox>(form.get(), "ShowGhostBox");
    auto* brackets = Get<QCheckBox>(form.get(), "InBracketsBox");
    // Setting the state directly, not clicking, still triggers the enabling rule, so the rule
    // follows the state change itself.
    ghost->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(brackets->isEnabled()) << "grayed keeps the brackets box";
    ghost->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(brackets->isEnabled());
    ghost->setCheckState(Qt::Checked);
    EXPECT_TRUE(brackets->isEnabled());

    auto* moon = Get<QCheckBox>(form.get(), "ShowMoonBox");
    auto* hints = Get<QCheckBox>(form.get(), "MoonHintBox");
    moon->setChecked(false);
    EXPECT_FALSE(hints->isEnabled());
    moon->setChecked(true);
    EXPECT_TRUE(hints->isEnabled());
}

// The slider runs from 1 to 20 seconds, and the label follows it as "N sec.", as in "20 sec." at
// the top.
TEST_F(SettingsFormTest, HintPauseLabelFollowsTheSlider) {
    auto form = Form();
    auto* bar = Get<QSlider>(form.get(), "HintPauseBar");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 20);
    bar->setValue(20);
    EXPECT_EQ(Get<QLabel>(form.get(), "HintPauseLabel")->text(), QStringLiteral("20 sec."));
}

// Clicking a theme repaints the window, the caption gradient and the buttons with that theme's
// colours at once, while the file still holds the old Theme until "&OK".
TEST_F(SettingsFormTest, ChoosingAThemeRepaintsTheDialogAtOnce) {
    auto form = Form();
    Get<QRadioButton>(form.get(), "ThemeButton3")->click();
    EXPECT_EQ(form->palette().color(QPalette::Window), Theme::ByIndex(3).Color(ThemeRole::WindowBackground));
    EXPECT_EQ(form->Caption()->GradientColor(0), Theme::ByIndex(3).Color(ThemeRole::Caption1));
    EXPECT_EQ(Get<BevelButton>(form.get(), "OKButton")->Face(), Theme::ByIndex(3).Color(ThemeRole::DayFace));
    // A new settings file holds Theme 0, so any other value here would mean the click had written
    // to the file.
    EXPECT_EQ(Key("Colors", "Theme"), "0") << "nothing written before OK";
}

// Covers the sound file: the Test button needs a path, Browse opens in the folder of the current
// path, and Test retries a file that fails. A stored path that does not exist is never played.
TEST_F(SettingsFormTest, SoundFileBrowseAndTest) {
    auto form = Form();
    auto* path = Get<QLineEdit>(form.get(), "WaveFileEdit");
    auto* test = Get<QAbstractButton>(form.get(), "WaveTestButton");
    // An empty path box leaves the Test button disabled.
    EXPECT_FALSE(test->isEnabled()) << "an empty box";

    // The file must exist for Test to try it; its content does not matter to the counting sound.
    const std::string wave = folder_.Folder() + "/bell.wav";
    std::ofstream(wave) << "RIFF";
    chosenFile_ = QString::fromStdString(wave);
    // The box holds a path in a folder that does not exist, so the expected start folder shows
    // that Browse takes the folder part of the current text without checking it.
    path->setText(QStringLiteral("/nowhere/old.wav"));
    Get<QAbstractButton>(form.get(), "WaveBrowseButton")->click();
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_EQ(choices_[0].title, QStringLiteral("Reminder Sound File"));
    EXPECT_EQ(choices_[0].defaultSuffix, QStringLiteral("WAV"));
    // "/nowhere" is the folder part of "/nowhere/old.wav".
    EXPECT_EQ(choices_[0].startFolder, QStringLiteral("/nowhere"));
    EXPECT_EQ(path->text().toStdString(), wave);
    EXPECT_TRUE(test->isEnabled());

    // With playsFrom 3 the file plays on the third try: three tries, one 500 ms pause recorded for
    // each, and no fallback beep.
    sound_.playsFrom = 3;
    test->click();
    EXPECT_EQ(sound_.files.size(), 3u) << "tried until it played";
    EXPECT_EQ(waits_, (std::vector<int>{500, 500, 500}));
    EXPECT_EQ(sound_.beeps, 0);

    sound_.files.clear();
    waits_.clear();
    sound_.playsFrom = 1000;
    // A file that never plays is tried 11 times and then followed by a single beep.
    test->click();
    EXPECT_EQ(sound_.files.size(), 11u) << "at most 11 tries";
    EXPECT_EQ(sound_.beeps, 1);

    sound_.files.clear();
    // The path names no existing file, so Test must try nothing at all.
    path->setText(QStringLiteral("/nowhere/gone.wav"));
    test->click();
    EXPECT_TRUE(sound_.files.empty()) << "a missing file is not played";
}

// Browse for the history log asks for a file to write, which may not exist yet. View refuses a
// missing file with a message and hands an existing one to the viewer.
TEST_F(SettingsFormTest, HistoryFileBrowseAndView) {
    auto form = Form();
    auto* path = Get<QLineEdit>(form.get(), "HistoryFileEdit");
    auto* view = Get<QAbstractButton>(form.get(), "HistoryViewButton");
    EXPECT_FALSE(view->isEnabled());
    // Set before the click, since the chooseFile service returns whatever chosenFile_ holds at the
    // time of the call.
    chosenFile_ = QStringLiteral("/var/log/events.log");
    Get<QAbstractButton>(form.get(), "HistoryBrowseButton")->click();
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_EQ(choices_[0].title, QStringLiteral("Event History File"));
    EXPECT_EQ(choices_[0].defaultSuffix, QStringLiteral("LOG"));
    // toWrite tells the chooser that a name which does not exist yet is allowed.
    EXPECT_TRUE(choices_[0].toWrite) << "a new log file can be named";
    EXPECT_EQ(path->text(), QStringLiteral("/var/log/events.log"));
    EXPECT_TRUE(view->isEnabled());

    // A path in the test folder that was never created.
    path->setText(QString::fromStdString(folder_.Folder() + "/missing.log"));
    view->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"History file not found."});
    EXPECT_TRUE(viewed_.empty());

    // Once the file exists, View passes its path to the viewer unchanged.
    const std::string log = folder_.Folder() + "/events.log";
    std::ofstream(log) << "-- DATE --\n";
    path->setText(QString::fromStdString(log));
    view->click();
    EXPECT_EQ(viewed_, std::vector<std::string>{log});
}

// The file dialog of the Browse buttons: a file to read must exist; a file
// to write (the history log) may be a new name, and an existing one would be
// taken without an overwrite question (the log is appended to, never
// replaced).
TEST_F(SettingsFormTest, TheFileDialogNamesANewFileOnlyForAFileToWrite) {
    // Runs the real file dialog of ChooseFile with a timer that plays the user: it types the name
    // and presses Open or Save. For reading, new.wav does not exist, so no file may come back; for
    // writing, new.log is taken.
    struct Case {
        bool toWrite;
        const char* name;
        bool taken;
    };
    // Each row gives the mode, the name to type and whether a file must come back.
    const Case cases[] = {
        {true, "new.log", true},
        {false, "new.wav", false},
    };
    // The loop variable is captured by reference in the timer lambda; this is safe only because
    // the timer is stopped before the next row starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromStdString(folder_.Folder() + "/" + c.name);
        FileChoice choice;
        choice.title = QStringLiteral("Choose");
        choice.filter = QStringLiteral("All files (*)");
        choice.startFolder = QString::fromStdString(folder_.Folder());
        choice.toWrite = c.toWrite;
        // Types the name into the dialog and presses its accept button once
        // the dialog allows it (it reads the folder in the background); a
        // dialog that does not allow it within a second is cancelled, and the
        // answer gives up after a few seconds so the test cannot hang.
        bool acceptMode = false;
        bool fileMode = false;
        bool noOverwriteQuestion = false;
        int ticks = 0;
        int waits = 0;
        // The timer fires inside the modal event loop that the file dialog runs, which is the only
        // way to act on it while ChooseFile blocks.
        QTimer answer;
        // Every 20 ms: close any message box on top, check the dialog's modes, type the name and
        // press the accept button when it is enabled.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // Any message box raised over the dialog is rejected so that it cannot block the modal
            // loop.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                // Reading mode must open existing files only; writing mode must save and accept
                // any name.
                acceptMode =
                    dialog->acceptMode() == (c.toWrite ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
                fileMode =
                    dialog->fileMode() == (c.toWrite ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
                noOverwriteQuestion = dialog->testOption(QFileDialog::DontConfirmOverwrite);
                // As a user types it (selectFile leaves a focused name box alone).
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(file);
                // The dialog's own button box supplies Save or Open according to the mode.
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QPushButton* accept =
                    buttons ? buttons->button(c.toWrite ? QDialogButtonBox::Save : QDialogButtonBox::Open)
                            : nullptr;
                // The button may stay disabled while the dialog reads the folder, so the click is
                // retried on later ticks.
                if (accept && accept->isEnabled()) accept->click();
                // After 50 ticks of about 20 ms, roughly a second, a dialog still open is
                // cancelled, which is how the reading row ends up with no file.
                if (dialog->isVisible() && ++waits > 50) dialog->reject();
                if (!dialog->isVisible()) answer.stop();
            }
            // A hard limit of 300 ticks, about six seconds, stops the timer even if no dialog ever
            // appeared.
            if (++ticks > 300) answer.stop();
        });
        answer.start(20);
        // No parent is passed; the dialog is found through activeModalWidget rather than through a
        // parent.
        const std::optional<QString> chosen = TSettingsForm::ChooseFile(choice, nullptr);
        answer.stop();
        EXPECT_TRUE(acceptMode);
        EXPECT_TRUE(fileMode);
        if (c.toWrite) {
            EXPECT_TRUE(noOverwriteQuestion);
        }
        EXPECT_EQ(chosen.has_value(), c.taken);
        if (c.taken && chosen) {
            EXPECT_EQ(QFileInfo(*chosen).fileName(), QString::fromLatin1(c.name));
        }
    }
}

// Without a viewer set, the file is shown in the help window; the text of a log line must appear
// in its browser.
TEST_F(SettingsFormTest, TheDefaultHistoryViewerIsTheHelpWindow) {
    const std::string log = folder_.Folder() + "/events.log";
    std::ofstream(log) << "-- DATE -- -TIME-  AL  -- EVENT --\n12/25/2005 Christmas\n";
    TSettingsForm::ShowFileInHelpWindow(log, nullptr);
    // Returns the help window that is open, or nullptr if none is, so a failed open stops the test
    // here.
    HelpWindow* window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(window->Browser()->toPlainText().toStdString(), testing::HasSubstr("12/25/2005 Christmas"));
    // Closes the help windows so that no window is left over for later tests.
    CloseHelpWindows();
}

// The wallpaper choices depend on the main box. GenerateOnlyBox forces centring and locks the
// position choice, and a custom position enables both sliders after an information prompt.
TEST_F(SettingsFormTest, WallpaperChoices) {
    auto form = Form();
    auto* on = Get<QCheckBox>(form.get(), "WallpaperBox");
    auto* only = Get<QCheckBox>(form.get(), "GenerateOnlyBox");
    auto* centred = Get<QRadioButton>(form.get(), "CenteredButton");
    auto* custom = Get<QRadioButton>(form.get(), "CustomPosButton");
    auto* x = Get<QSlider>(form.get(), "XBar");
    auto* y = Get<QSlider>(form.get(), "YBar");
    // With wallpaper off, the sub-options are disabled, and the sliders take their ranges from
    // positionRange.
    EXPECT_FALSE(only->isEnabled());
    EXPECT_FALSE(centred->isEnabled());
    EXPECT_EQ(x->minimum(), 0);
    EXPECT_EQ(x->maximum(), 900);
    EXPECT_EQ(y->minimum(), 30);
    EXPECT_EQ(y->maximum(), 580);

    // Switching wallpaper on enables GenerateOnlyBox unchecked and selects centred, with the
    // sliders still disabled.
    on->click();
    EXPECT_TRUE(only->isEnabled());
    EXPECT_FALSE(only->isChecked());
    EXPECT_TRUE(centred->isChecked());
    EXPECT_FALSE(custom->isChecked());
    EXPECT_FALSE(x->isEnabled());

    // Choosing a custom position enables both sliders and shows exactly one information prompt.
    custom->click();
    EXPECT_TRUE(x->isEnabled());
    EXPECT_TRUE(y->isEnabled());
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Information);
    EXPECT_EQ(prompt_.Log()[0].text,
              "The custom position for wallpapers may not work in some systems.\n\n"
              "It may fail mostly on desktops that ignore a wallpaper position, as this feature\n"
              "is not fully supported. Under these circumstances the wallpaper\n"
              "will be centered on screen, ignoring this setting.\n");
    // The labels follow the sliders as "X = n" and "Y = n".
    x->setValue(100);
    y->setValue(50);
    EXPECT_EQ(Get<QLabel>(form.get(), "XLabel")->text(), QStringLiteral("X = 100"));
    EXPECT_EQ(Get<QLabel>(form.get(), "YLabel")->text(), QStringLiteral("Y = 50"));

    // Generate only re-selects centred and disables both position buttons and the sliders.
    only->click();
    EXPECT_TRUE(centred->isChecked()) << "generate only forces centred";
    EXPECT_FALSE(centred->isEnabled());
    EXPECT_FALSE(custom->isEnabled());
    EXPECT_FALSE(x->isEnabled());
    only->click();
    custom->click();

    // Switching wallpaper off disables the sub-options again.
    on->click();
    EXPECT_FALSE(only->isEnabled());
    EXPECT_FALSE(custom->isEnabled());
}

// The Wallpaper key is written as 3 for a custom position with its X and Y, and as 2 for centred
// with 0, 0. The desktop's picture at opening is kept as the old wallpaper.
TEST_F(SettingsFormTest, WallpaperStateWrittenByOk) {
    StoreAbbotsford();
    // The desktop shows a user picture when the dialog opens, and that is the picture "&OK"
    // records as the one to give back later.
    desktop_.current.path = "/home/ann/beach.jpg";
    desktop_.current.tile = "0";
    desktop_.current.style = "2";
    auto form = Form();
    Get<QCheckBox>(form.get(), "WallpaperBox")->click();
    Get<QRadioButton>(form.get(), "CustomPosButton")->click();
    Get<QSlider>(form.get(), "XBar")->setValue(100);
    Get<QSlider>(form.get(), "YBar")->setValue(50);
    form->PressOk();
    // 3 is the custom position; the reopened dialog below writes 2 for centred.
    EXPECT_EQ(Key("Settings", "Wallpaper"), "3");
    EXPECT_EQ(Key("Settings", "WPX"), "100");
    EXPECT_EQ(Key("Settings", "WPY"), "50");
    EXPECT_EQ(Key("Settings", "OldWallpaper"), "/home/ann/beach.jpg");
    EXPECT_EQ(Key("Settings", "OldWallpaperStyle"), "2");

    // Reopened: the same choices; centred writes 0, 0.
    desktop_.current.path = "/opt/orvanto/Orvanto.bmp";
    // Now the desktop shows the calendar picture, and the dialog must not record it as the old
    // wallpaper.
    auto again = Form();
    EXPECT_TRUE(Get<QRadioButton>(again.get(), "CustomPosButton")->isChecked());
    EXPECT_EQ(Get<QSlider>(again.get(), "XBar")->value(), 100);
    Get<QRadioButton>(again.get(), "CenteredButton")->click();
    again->PressOk();
    // Centred writes Wallpaper 2 and resets WPX to 0 even though the slider held 100.
    EXPECT_EQ(Key("Settings", "Wallpaper"), "2");
    EXPECT_EQ(Key("Settings", "WPX"), "0");
    EXPECT_EQ(Key("Settings", "OldWallpaper"), "/home/ann/beach.jpg")
        << "the calendar is never the old wallpaper";
}

// Turning the wallpaper off restores the stored old picture through the desktop, but only after
// "&OK" and only when the desktop still shows the calendar picture.
TEST_F(SettingsFormTest, SwitchingTheWallpaperOffGivesThePreviousOneBack) {
    StoreAbbotsford();
    IniFile ini = folder_.Ini();
    ini.WriteInteger("Settings", "Wallpaper", 2);
    ini.WriteString("Settings", "OldWallpaper", "/home/ann/beach.jpg");
    // This name differs in case from the one in the previous test, and the dialog still treats it
    // as the calendar picture.
    desktop_.current.path = "/opt/orvanto/orvanto.BMP";
    auto form = Form();
    // The click only changes the box; the desktop is written by "&OK".
    Get<QCheckBox>(form.get(), "WallpaperBox")->click();
    EXPECT_EQ(desktop_.writes, 0) << "only after OK";
    form->PressOk();
    // Wallpaper 0 is written and the stored old picture is put back on the desktop.
    EXPECT_EQ(Key("Settings", "Wallpaper"), "0");
    EXPECT_EQ(desktop_.current.path, "/home/ann/beach.jpg");

    // Another picture on the desktop: left alone.
    ini.WriteInteger("Settings", "Wallpaper", 2);
    // A picture that is not the calendar is on the desktop, so switching off must leave it there.
    desktop_.current.path = "/home/ann/forest.jpg";
    auto again = Form();
    Get<QCheckBox>(again.get(), "WallpaperBox")->click();
    again->PressOk();
    EXPECT_EQ(desktop_.current.path, "/home/ann/forest.jpg");
}

// ---------------------------------------------------------------- clock page

TEST_F(SettingsFormTest, ClockPageEnablingRules) {
    // Enables the controls of the clock page from three inputs: correction on or off, automatic
    // selection, and whether a connection exists. The test button also needs a connection.
    auto form = Form();
    auto* correction = Get<QCheckBox>(form.get(), "TimeCorrectionBox");
    auto* automatic = Get<QCheckBox>(form.get(), "AutoServerBox");
    auto* server = Get<QComboBox>(form.get(), "TimeServerBox");
    auto* label = Get<QLabel>(form.get(), "TimeServerLabel");
    auto* test = Get<QAbstractButton>(form.get(), "ServerTestButton");
    auto* minutes = Get<QLineEdit>(form.get(), "CorrectEveryEdit");
    // With correction and automatic selection both on, the server box, its label and the test
    // button are disabled, while the interval stays enabled.
    correction->setChecked(true);
    automatic->setChecked(true);
    EXPECT_FALSE(server->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_FALSE(test->isEnabled());
    EXPECT_TRUE(minutes->isEnabled());
    automatic->setChecked(false);
    EXPECT_TRUE(server->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(test->isEnabled());

    // The connection state is read only when the rules are applied, so UpdateRules is called by
    // hand after each change.
    connection_.SetAvailable(false);
    form->ClockCorrection()->UpdateRules();
    EXPECT_FALSE(test->isEnabled()) << "no connection";
    EXPECT_TRUE(server->isEnabled());
    connection_.SetAvailable(true);
    form->ClockCorrection()->UpdateRules();
    EXPECT_TRUE(test->isEnabled());

    // Correction off disables every other control of the page, including the timeout box.
    correction->setChecked(false);
    for (QWidget* widget : std::initializer_list<QWidget*>{automatic, server, label, test, minutes,
                                                           Get<QLineEdit>(form.get(), "TimeOutEdit")}) {
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    }
}

// Test pings only the name in the box, once for each press, and rates the round trip from its
// time: 299 ms rates Excellent and 300 Very good, 1499 Regular and 1500 Unusable. No answer gives
// a warning.
TEST_F(SettingsFormTest, ServerTestPingsOnlyTheServerInTheBoxWhenPressed) {
    // Correction on and automatic selection off keep the server box and the test button enabled.
    folder_.Ini().WriteInteger("SNTP", "TimeCorrection", 1);
    folder_.Ini().WriteInteger("SNTP", "AutoServer", 0);
    auto form = Form();
    // Opening the dialog must not ping anything by itself.
    EXPECT_TRUE(pinger_.Asked().empty()) << "nothing is pinged on opening";
    auto* server = Get<QComboBox>(form.get(), "TimeServerBox");
    auto* test = Get<QAbstractButton>(form.get(), "ServerTestButton");
    struct Case {
        std::optional<int> ms;
        MessageKind kind;
        std::string text;
    };
    // Each row sets the ping time the fake reports, where std::nullopt means no answer, and gives
    // the expected prompt kind and text.
    const Case cases[] = {
        {299, MessageKind::Information,
         "Server name: 127.0.0.1\r\n\r\nRoundtrip delay: 299 ms.\r\nRating: Excellent"},
        {300, MessageKind::Information,
         "Server name: 127.0.0.1\r\n\r\nRoundtrip delay: 300 ms.\r\nRating: Very good"},
        {1499, MessageKind::Information,
         "Server name: 127.0.0.1\r\n\r\nRoundtrip delay: 1499 ms.\r\nRating: Regular"},
        {1500, MessageKind::Information,
         "Server name: 127.0.0.1\r\n\r\nRoundtrip delay: 1500 ms.\r\nRating: Unusable"},
        {std::nullopt, MessageKind::Warning, "Cannot connect to 127.0.0.1"},
    };
    // The same server stays in the box for every row, so each press asks for that name.
    server->setCurrentText(QStringLiteral("127.0.0.1"));
    for (const Case& c : cases) {
        prompt_.Clear();
        pinger_.SetTime("127.0.0.1", c.ms);
        test->click();
        ASSERT_EQ(prompt_.Log().size(), 1u);
        EXPECT_EQ(prompt_.Log()[0].messageKind, c.kind);
        EXPECT_EQ(prompt_.Log()[0].text, c.text);
    }
    // Five presses give five pings of the typed name.
    EXPECT_EQ(pinger_.Asked(), std::vector<std::string>(5, "127.0.0.1"));
    // The first ping was given a limit of 3000.
    EXPECT_EQ(pinger_.Limits().front(), 3000);

    prompt_.Clear();
    // An empty box is refused before any ping, so the count of pings stays at five.
    server->setCurrentText(QString());
    test->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please select a time server first."});
    EXPECT_EQ(pinger_.Asked().size(), 5u);
}

struct ClockCase {
    const char* minutes;
    const char* seconds;
    const char* server;
    bool automatic;
    const char* message;  // nullptr: accepted
    const char* focus;
};

// The rows show the order of the checks: the numeric test of the minutes, then that of the
// seconds, then the ranges. So "0" minutes with "x" seconds reports the timeout, while "6a" with
// "x" reports the minutes. Blanks around " 5 " are accepted, and a blank server name is refused
// only with automatic selection off.
const ClockCase kClockCases[] = {
    {"1", "30", "", true, nullptr, nullptr},
    {"999", "999", "", true, nullptr, nullptr},
    {" 5 ", "1", "", true, nullptr, nullptr},
    {"0", "30", "", true, "Correction time must be between 1 and 999 minutes.", "CorrectEveryEdit"},
    {"1000", "30", "", true, "Correction time must be between 1 and 999 minutes.", "CorrectEveryEdit"},
    {"", "30", "", true, "Correction time must be between 1 and 999 minutes.", "CorrectEveryEdit"},
    {"-5", "30", "", true, "Correction time must be between 1 and 999 minutes.", "CorrectEveryEdit"},
    {"6a", "x", "", true, "Correction time must be between 1 and 999 minutes.", "CorrectEveryEdit"},
    {"0", "x", "", true, "Server timeout must be between 1 and 999 seconds.", "TimeOutEdit"},
    {"60", "0", "", true, "Server timeout must be between 1 and 999 seconds.", "TimeOutEdit"},
    {"60", "1000", "", true, "Server timeout must be between 1 and 999 seconds.", "TimeOutEdit"},
    {"60", "30", "  ", false, "Server name cannot be blank when automatic selection is disabled.",
     "TimeServerBox"},
    {"60", "30", "pool.ntp.org", false, nullptr, nullptr},
};

// A fresh shown dialog for each row; a refusal must leave it unstored with one error and one beep,
// switch to the clock page, and put the focus on the offending box.
TEST_F(SettingsFormTest, ClockChecksOfOk) {
    StoreAbbotsford();
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(std::string(c.minutes) + " / " + c.seconds);
        prompt_.Clear();
        sound_.beeps = 0;
        auto form = Form();
        // The window must be active, or focusWidget would not report the box that was focused.
        ShowActive(*form);
        Get<QCheckBox>(form.get(), "TimeCorrectionBox")->setChecked(true);
        Get<QCheckBox>(form.get(), "AutoServerBox")->setChecked(c.automatic);
        Get<QComboBox>(form.get(), "TimeServerBox")->setCurrentText(QString::fromLatin1(c.server));
        Get<QLineEdit>(form.get(), "CorrectEveryEdit")->setText(QString::fromLatin1(c.minutes));
        Get<QLineEdit>(form.get(), "TimeOutEdit")->setText(QString::fromLatin1(c.seconds));
        form->PressOk();
        if (!c.message) {
            EXPECT_TRUE(form->Stored()) << testing::PrintToString(Messages());
            continue;
        }
        EXPECT_FALSE(form->Stored());
        ASSERT_EQ(prompt_.Log().size(), 1u);
        EXPECT_EQ(prompt_.Log()[0].text, c.message);
        EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);
        EXPECT_EQ(sound_.beeps, 1);
        // The clock page is found by its objectName, whatever its tab index.
        EXPECT_EQ(Get<QTabWidget>(form.get(), "PageControl1")->currentWidget()->objectName(),
                  QStringLiteral("ClockPage"));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const QWidget* expected = Get<QWidget>(form.get(), c.focus);
        // For the editable server combo the focus lands on its inner line edit, which is a child
        // of the box, hence the ancestor check.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus)) << focus->objectName().toStdString();
        // Closed before the next row so that only one dialog is shown at a time.
        form->close();
    }
}

// With correction off, the page's values are not checked, and an empty minutes box keeps the
// stored interval instead of writing an empty or 0 value.
TEST_F(SettingsFormTest, WithCorrectionOffTheClockBoxesDoNotBlockOk) {
    StoreAbbotsford();
    folder_.Ini().WriteInteger("SNTP", "CorrectEvery", 15);
    auto form = Form();
    Get<QCheckBox>(form.get(), "TimeCorrectionBox")->setChecked(false);
    // An empty box that would be refused if correction were on.
    Get<QLineEdit>(form.get(), "CorrectEveryEdit")->clear();
    form->PressOk();
    EXPECT_TRUE(form->Stored());
    EXPECT_EQ(Key("SNTP", "TimeCorrection"), "0");
    EXPECT_EQ(Key("SNTP", "CorrectEvery"), "15") << "an empty box keeps the stored value";
}

// Leaving an empty minutes box is refused when the focus moves to anything but Cancel. The prompt
// switches back to the clock page and returns the focus, and the timeout box behaves the same.
TEST_F(SettingsFormTest, LeavingAnEmptyMinutesBoxIsRefusedUnlessForCancel) {
    auto form = Form();
    ShowActive(*form);
    // Focus changes are delivered only to the active window, so the test stops here if the dialog
    // did not become active.
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    form->Pages()->setCurrentWidget(form->ClockCorrection());
    Get<QCheckBox>(form.get(), "TimeCorrectionBox")->setChecked(true);
    auto* minutes = Get<QLineEdit>(form.get(), "CorrectEveryEdit");
    minutes->setFocus();
    // The box is emptied while it holds the focus, so the check runs when the focus leaves.
    minutes->clear();
    // Moving the focus to Cancel must not trigger the check, so the dialog can still be cancelled
    // with an invalid box.
    Get<QWidget>(form.get(), "CancelButton2")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt_.Log().empty());

    minutes->setFocus();
    // Switching pages moves the focus away from the minutes box, which triggers the check.
    form->Pages()->setCurrentWidget(form->General());
    Get<QWidget>(form.get(), "SavePosBox")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Correction time must be between 1 and 999 minutes."});
    EXPECT_EQ(form->Pages()->currentWidget(), form->ClockCorrection());
    EXPECT_EQ(QApplication::focusWidget(), minutes);

    prompt_.Clear();
    // A valid value, so that only the timeout box can be refused next.
    minutes->setText(QStringLiteral("60"));
    auto* seconds = Get<QLineEdit>(form.get(), "TimeOutEdit");
    seconds->setFocus();
    seconds->clear();
    // Leaving the empty timeout box for the minutes box is also refused, and the focus returns to
    // the timeout box.
    minutes->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Server timeout must be between 1 and 999 seconds."});
    EXPECT_EQ(QApplication::focusWidget(), seconds);
    form->close();
}

// ---------------------------------------------------------------- Location page

TEST_F(SettingsFormTest, TheTreeHoldsTheWorldTheRegionsAndThePlaces) {
    // The tree holds one World root, eight regions in a fixed order, and 1990 library places. The
    // last region, Custom, has no children.
    auto form = Form();
    auto* tree = Get<QTreeWidget>(form.get(), "TreeView1");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* world = tree->topLevelItem(0);
    EXPECT_EQ(world->text(0), QStringLiteral("World"));
    // Asserted before indexing the eight children.
    ASSERT_EQ(world->childCount(), 8);
    const char* regions[] = {"North America",
                             "Central America & Caribbean",
                             "South America",
                             "Europe",
                             "Asia & Middle East",
                             "Africa",
                             "Oceania",
                             "Custom"};
    int places = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(world->child(i)->text(0).toStdString(), regions[i]);
        places += world->child(i)->childCount();
    }
    // The total over all regions; Custom contributes none.
    EXPECT_EQ(places, 1990);
    EXPECT_EQ(world->child(7)->childCount(), 0);
    EXPECT_EQ(world->child(0)->child(0)->text(0), QStringLiteral("Abbotsford, BC"));
    // With no place stored, the tree opens collapsed and nothing is selected.
    EXPECT_FALSE(world->isExpanded()) << "nothing stored: collapsed";
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_FALSE(world->icon(0).isNull());
    EXPECT_FALSE(world->child(0)->child(0)->icon(0).isNull());
}

// Selecting a library place fills the read-only fields from the library. "&OK" stores the region
// and city indexes, the name and signed decimal degrees.
TEST_F(SettingsFormTest, AbbotsfordIsStoredWithFullStops) {
    auto form = Form();
    LocationPage* page = form->Location();
    // PlaceItem takes a region index and a city index into that region.
    QTreeWidgetItem* abbotsford = page->PlaceItem(0, 0);
    page->Tree()->setCurrentItem(abbotsford);
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit7")->text(), QStringLiteral("North America"));
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit2")->text(), QStringLiteral("Abbotsford, BC"));
    // 49 degrees 2 minutes north.
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit3")->text(), QStringLiteral("49"));
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit5")->text(), QStringLiteral("2"));
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit4")->text(), QStringLiteral("122"));
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit6")->text(), QStringLiteral("19"));
    EXPECT_TRUE(Get<QRadioButton>(form.get(), "NorthButton")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>(form.get(), "WestButton")->isChecked());
    EXPECT_FALSE(Get<QLineEdit>(form.get(), "Edit2")->isEnabled()) << "a library place is not edited";
    form->PressOk();
    EXPECT_TRUE(form->Stored());
    EXPECT_EQ(Key("Location", "RegionIndex"), "0");
    EXPECT_EQ(Key("Location", "CityIndex"), "0");
    EXPECT_EQ(Key("Location", "CityName"), "Abbotsford, BC");
    // 49 + 2/60 = 49.033…, written with two decimals as 49.03.
    EXPECT_EQ(Key("Location", "Latitude"), "49.03");
    // 122 degrees 19 minutes gives 122 + 19/60 = 122.316…, and west makes it negative: -122.32.
    EXPECT_EQ(Key("Location", "Longitude"), "-122.32");

    // Reopened: the root and the region expanded, the place selected.
    auto again = Form();
    // Reopened with a stored place, the root and its region are expanded and the place is
    // selected, while other regions stay collapsed.
    EXPECT_TRUE(again->Location()->RootItem()->isExpanded());
    EXPECT_TRUE(again->Location()->RegionItem(0)->isExpanded());
    EXPECT_FALSE(again->Location()->RegionItem(1)->isExpanded());
    EXPECT_EQ(again->Location()->Tree()->currentItem(), again->Location()->PlaceItem(0, 0));
}

// Selecting the Custom region enables the name box and defaults to north and west. A typed place
// is stored with CityIndex -1 and comes back in the same fields when the dialog is reopened.
TEST_F(SettingsFormTest, ACustomPlaceIsTypedInAndComesBack) {
    auto form = Form();
    LocationPage* page = form->Location();
    // Region 7 is Custom, the last region.
    page->Tree()->setCurrentItem(page->RegionItem(7));
    auto* name = Get<QLineEdit>(form.get(), "Edit2");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit7")->text(), QStringLiteral("Custom"));
    // North and west are the defaults for a new custom place.
    EXPECT_TRUE(Get<QRadioButton>(form.get(), "NorthButton")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>(form.get(), "WestButton")->isChecked());
    name->setText(QStringLiteral("Cabin"));
    Get<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("33"));
    Get<QLineEdit>(form.get(), "Edit5")->setText(QStringLiteral("55"));
    Get<QRadioButton>(form.get(), "SouthButton")->setChecked(true);
    Get<QLineEdit>(form.get(), "Edit4")->setText(QStringLiteral("18"));
    Get<QLineEdit>(form.get(), "Edit6")->setText(QStringLiteral("25"));
    Get<QRadioButton>(form.get(), "EastButton")->setChecked(true);
    form->PressOk();
    EXPECT_EQ(Key("Location", "RegionIndex"), "7");
    // -1 marks a place that is not in the library.
    EXPECT_EQ(Key("Location", "CityIndex"), "-1");
    EXPECT_EQ(Key("Location", "CityName"), "Cabin");
    // 33 + 55/60 = 33.916…, and south makes it negative: -33.92.
    EXPECT_EQ(Key("Location", "Latitude"), "-33.92");
    // 18 + 25/60 = 18.416…, and east keeps it positive: 18.42.
    EXPECT_EQ(Key("Location", "Longitude"), "18.42");

    auto again = Form();
    EXPECT_EQ(again->Location()->Tree()->currentItem(), again->Location()->RegionItem(7));
    EXPECT_EQ(Get<QLineEdit>(again.get(), "Edit2")->text(), QStringLiteral("Cabin"));
    EXPECT_EQ(Get<QLineEdit>(again.get(), "Edit3")->text(), QStringLiteral("33"));
    EXPECT_EQ(Get<QLineEdit>(again.get(), "Edit5")->text(), QStringLiteral("55"));
    EXPECT_TRUE(Get<QRadioButton>(again.get(), "SouthButton")->isChecked());
    EXPECT_EQ(Get<QLineEdit>(again.get(), "Edit4")->text(), QStringLiteral("18"));
    EXPECT_EQ(Get<QLineEdit>(again.get(), "Edit6")->text(), QStringLiteral("25"));
    EXPECT_TRUE(Get<QRadioButton>(again.get(), "EastButton")->isChecked());
    EXPECT_TRUE(Get<QLineEdit>(again.get(), "Edit2")->isEnabled());
}

struct LocationRefusal {
    const char* name;
    const char* latDegrees;
    const char* latMinutes;
    const char* lonDegrees;
    const char* lonMinutes;
    const char* message;
    const char* focus;
};

// Each row gives the five typed fields, the expected error and the box that must get the focus. An
// empty minutes box is not numerical, and neither is 1.5. 90 degrees 30 minutes exceeds 90 and 180
// degrees 1 minute exceeds 180, so those refusals point at the minutes box. A name of blanks
// counts as missing.
const LocationRefusal kRefusals[] = {
    {"Cabin", "abc", "0", "0", "0", "Latitude value must be numerical.", "Edit3"},
    {"Cabin", "10", "", "0", "0", "Latitude value must be numerical.", "Edit5"},
    {"Cabin", "10", "0", "1.5", "0", "Longitude value must be numerical.", "Edit4"},
    {"Cabin", "10", "0", "0", "x", "Longitude value must be numerical.", "Edit6"},
    {"Cabin", "91", "0", "0", "0", "Latitude must be between 0 and 90 degrees.", "Edit3"},
    {"Cabin", "90", "30", "0", "0", "Latitude must be between 0 and 90 degrees.", "Edit5"},
    {"Cabin", "10", "60", "0", "0", "Minutes must be between 0 and 59.", "Edit5"},
    {"Cabin", "10", "0", "181", "0", "Longitude must be between 0 and 180 degrees.", "Edit4"},
    {"Cabin", "10", "0", "180", "1", "Longitude must be between 0 and 180 degrees.", "Edit6"},
    {"Cabin", "10", "0", "0", "99", "Minutes must be between 0 and 59.", "Edit6"},
    {"  ", "10", "0", "0", "0", "Missing city name.", "Edit2"},
};

// Each row starts from a fresh dialog with no stored place and moves to General before "&OK", so
// the test can see the refusal bring the Location page back.
TEST_F(SettingsFormTest, RefusalsOfACustomPlace) {
    for (const LocationRefusal& c : kRefusals) {
        SCOPED_TRACE(c.message);
        prompt_.Clear();
        auto form = Form();
        ShowActive(*form);
        LocationPage* page = form->Location();
        // Custom must be selected for the typed fields to be used.
        page->Tree()->setCurrentItem(page->RegionItem(7));
        Get<QLineEdit>(form.get(), "Edit2")->setText(QString::fromLatin1(c.name));
        Get<QLineEdit>(form.get(), "Edit3")->setText(QString::fromLatin1(c.latDegrees));
        Get<QLineEdit>(form.get(), "Edit5")->setText(QString::fromLatin1(c.latMinutes));
        Get<QLineEdit>(form.get(), "Edit4")->setText(QString::fromLatin1(c.lonDegrees));
        Get<QLineEdit>(form.get(), "Edit6")->setText(QString::fromLatin1(c.lonMinutes));
        // Leaves the Location page so that the switch back is observable.
        form->Pages()->setCurrentWidget(form->General());
        form->PressOk();
        EXPECT_FALSE(form->Stored());
        ASSERT_EQ(prompt_.Log().size(), 1u);
        EXPECT_EQ(prompt_.Log()[0].text, c.message);
        EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);
        EXPECT_EQ(form->Pages()->currentWidget(), form->Location());
        EXPECT_EQ(QApplication::focusWidget(), Get<QWidget>(form.get(), c.focus));
        EXPECT_EQ(Key("Location", "RegionIndex"), "<none>") << "nothing written";
        // Closed before the next row so that only one dialog is shown at a time.
        form->close();
    }
}

// "&OK" with nothing selected, or with a library region that has no place chosen, is refused with
// the same message, an exclamation sound, the Location page and the focus on the tree.
TEST_F(SettingsFormTest, ARegionWithoutAPlaceOrNothingChosenIsRefused) {
    auto form = Form();
    ShowActive(*form);
    // Nothing selected and no place stored.
    form->PressOk();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please select a city within this region."});
    EXPECT_EQ(form->Pages()->currentWidget(), form->Location());
    EXPECT_EQ(QApplication::focusWidget(), form->Location()->Tree());
    // The sound service records the exclamation event by name, and no beep is expected here.
    EXPECT_EQ(sound_.events, std::vector<std::string>{"SystemExclamation"});

    prompt_.Clear();
    // Region 3 is Europe, a library region with places; choosing the region itself is not enough.
    form->Location()->Tree()->setCurrentItem(form->Location()->RegionItem(3));
    EXPECT_EQ(Get<QLineEdit>(form.get(), "Edit7")->text(), QStringLiteral("Europe"));
    form->PressOk();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please select a city within this region."});
    EXPECT_FALSE(form->Stored());
    form->close();
}

// Visiting the page, leaving it and coming back must not freeze the selection made on the first
// visit: the place chosen last is the one stored.
TEST_F(SettingsFormTest, LeavingThePageAndComingBackStoresTheNewPlace) {
    StoreAbbotsford();
    auto form = Form();
    // The page switches happen before the new place is chosen.
    form->Pages()->setCurrentWidget(form->Location());
    form->Pages()->setCurrentWidget(form->ClockCorrection());
    form->Pages()->setCurrentWidget(form->Location());
    // Region 3, city 5: the sixth place under Europe.
    QTreeWidgetItem* place = form->Location()->PlaceItem(3, 5);
    form->Location()->Tree()->setCurrentItem(place);
    form->PressOk();
    EXPECT_EQ(Key("Location", "RegionIndex"), "3");
    EXPECT_EQ(Key("Location", "CityIndex"), "5");
    EXPECT_EQ(Key("Location", "CityName"), place->text(0).toStdString());
}

// A double click on a region only expands or collapses it, while a double click on the selected
// place acts as "&OK" and announces one change.
TEST_F(SettingsFormTest, ADoubleClickOnAPlaceIsOk) {
    auto form = Form();
    ChangeCounter changed(events_);
    QTreeWidgetItem* region = form->Location()->RegionItem(0);
    // The signal is emitted directly, so no real mouse event is needed.
    emit form->Location()->Tree()->itemDoubleClicked(region, 0);
    EXPECT_FALSE(form->Stored()) << "a region opens or closes";
    EXPECT_TRUE(prompt_.Log().empty());
    QTreeWidgetItem* place = form->Location()->PlaceItem(0, 0);
    form->Location()->Tree()->setCurrentItem(place);
    // The place is made current first, so the double click confirms the selection.
    emit form->Location()->Tree()->itemDoubleClicked(place, 0);
    EXPECT_TRUE(form->Stored());
    // Exactly one SettingsChanged for the accepted dialog.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Key("Location", "CityName"), "Abbotsford, BC");
}

// "&OK" stores the valid Location keys even when the clock checks then refuse, while every other
// key waits for a passing "&OK".
TEST_F(SettingsFormTest, LocationIsWrittenBeforeTheClockChecks) {
    auto form = Form();
    form->Location()->Tree()->setCurrentItem(form->Location()->PlaceItem(0, 0));
    Get<QCheckBox>(form.get(), "TimeCorrectionBox")->setChecked(true);
    // A timeout of 0 with correction on makes the clock checks refuse.
    Get<QLineEdit>(form.get(), "TimeOutEdit")->setText(QStringLiteral("0"));
    Get<QCheckBox>(form.get(), "SavePosBox")->setChecked(true);
    // The Location check passes and is written, and then the clock check fails.
    form->PressOk();
    EXPECT_FALSE(form->Stored());
    EXPECT_EQ(Key("Location", "CityName"), "Abbotsford, BC");
    EXPECT_EQ(Key("Settings", "SavePos"), "0") << "the other keys wait";

    // Cancel keeps what was written, and tells the main window.
    ChangeCounter changed(events_);
    // The Location keys were already written, so Cancel still announces a change once, while
    // SavePos stays unwritten.
    Get<QAbstractButton>(form.get(), "CancelButton2")->click();
    EXPECT_EQ(Key("Location", "CityName"), "Abbotsford, BC");
    EXPECT_EQ(changed.count(), 1);
}

// Under a German locale, whose decimal separator is a comma, the keys must still be written with
// full stops. 40 degrees 25 minutes north gives 40.42. 3 degrees 42 minutes gives 3.70, made
// negative by the default west hemisphere.
TEST_F(SettingsFormTest, NumbersAreWrittenWithAFullStopWhateverTheLocale) {
    // The Qt default locale and the C locale are saved so both can be restored before the file is
    // read back.
    const QLocale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    // The Qt side of the change takes effect without any system support.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library's German locale too, compiled into the test's folder
    // (LOCPATH) so the system's locale list is left alone; without the
    // locale sources only Qt's locale is German.
    const std::string locales = folder_.Folder() + "/locales";
    std::filesystem::create_directories(locales);
    const std::string compile = "localedef --no-archive -i de_DE -f UTF-8 '" + locales +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    // The command's result is ignored: if compiling fails, setlocale below fails too and only Qt's
    // locale is German.
    std::system(compile.c_str());
    ::setenv("LOCPATH", locales.c_str(), 1);
    // LOCPATH is set first so that the C library finds the locale compiled into the test folder.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    {
        // The inner scope destroys the form before the locales are restored.
        auto form = Form();
        form->Location()->Tree()->setCurrentItem(form->Location()->RegionItem(7));
        Get<QLineEdit>(form.get(), "Edit2")->setText(QStringLiteral("Haus"));
        Get<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("40"));
        Get<QLineEdit>(form.get(), "Edit5")->setText(QStringLiteral("25"));
        Get<QRadioButton>(form.get(), "NorthButton")->setChecked(true);
        Get<QLineEdit>(form.get(), "Edit4")->setText(QStringLiteral("3"));
        Get<QLineEdit>(form.get(), "Edit6")->setText(QStringLiteral("42"));
        Get<QSlider>(form.get(), "HintPauseBar")->setValue(12);
        form->PressOk();
    }
    // Restored before the assertions, so a failing expectation cannot leave the process under the
    // German locale.
    std::setlocale(LC_ALL, cBefore.c_str());
    ::unsetenv("LOCPATH");
    QLocale::setDefault(before);
    EXPECT_EQ(Key("Location", "Latitude"), "40.42");
    // 3 + 42/60 = 3.7, kept at two decimals as -3.70.
    EXPECT_EQ(Key("Location", "Longitude"), "-3.70");
    EXPECT_EQ(Key("Settings", "HintPause"), "12");
}

// ---------------------------------------------------------------- closing

TEST_F(SettingsFormTest, CancelEscapeAndTheCloseButtonWriteNothing) {
    // Cancel, Escape and the caption's close button must each hide the dialog as rejected. The
    // file stays byte for byte as it was, no logon entry is made and no change is announced, even
    // with boxes changed first.
    StoreAbbotsford();
    // The whole file text is captured once and compared after all three closers have run.
    const std::string before = [&] {
        std::ifstream in(folder_.Path());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    ChangeCounter changed(events_);
    // Each closer ends the dialog a different way on a fresh, shown form.
    const std::function<void(TSettingsForm&)> closers[] = {
        [](TSettingsForm& form) { Get<QAbstractButton>(&form, "CancelButton2")->click(); },
        [](TSettingsForm& form) {
            // Escape is sent as a key press to the dialog itself; a QDialog rejects on Escape.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&form, &escape);
        },
        [](TSettingsForm& form) { form.Caption()->CloseButton()->click(); },
    };
    // The same changes are made before each closer, so any write would differ from the saved text.
    for (const auto& close : closers) {
        auto form = Form();
        ShowActive(*form);
        // Changes that "&OK" would write or act on.
        Get<QCheckBox>(form.get(), "SavePosBox")->setChecked(true);
        Get<QCheckBox>(form.get(), "MinimizeAtLogonBox")->setChecked(true);
        close(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    std::ifstream in(folder_.Path());
    // Compared after all three dialogs, so a write by any of them fails the test.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
    EXPECT_TRUE(logon_.user.empty());
    EXPECT_EQ(changed.count(), 0);
}

// F1 opens the help window at the dialog's topic, and Return then acts as "&OK": it stores,
// accepts and announces one change.
TEST_F(SettingsFormTest, EnterIsOkAndF1OpensTheHelpTopic) {
    StoreAbbotsford();
    ChangeCounter changed(events_);
    auto form = Form();
    ShowActive(*form);
    // F1 is sent to the dialog, not to a child control.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &f1);
    HelpWindow* help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/Configure.htm")));
    CloseHelpWindows();
    // Lets the help window's closing finish before the key that ends the dialog.
    QCoreApplication::processEvents();

    // Return is expected to act as "&OK", with the dialog accepted.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(form->Stored());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(changed.count(), 1);
}

// ---------------------------------------------------------------- logon entry

TEST_F(SettingsFormTest, LogonEntryReadWrittenAndRemoved) {
    // Uses the fake logon entry: opening removes the machine-wide entry, the user entry decides
    // which box is checked, and "&OK" rewrites it. With neither box checked, the entry is removed.
    StoreAbbotsford();
    // The entry's name is derived from the settings path, so each settings file has its own.
    const std::string name = AutostartEntryName(folder_.Path());
    logon_.user[name] = AutostartEntryContent("/usr/bin/orvanto /m " + folder_.Path());
    logon_.machine[name] = AutostartEntryContent("/usr/bin/orvanto /M " + folder_.Path());
    {
        auto form = Form();
        // Opening the dialog alone removes the machine-wide entry, before any "&OK".
        EXPECT_TRUE(logon_.machine.empty()) << "the machine-wide entry goes on opening";
        EXPECT_TRUE(Get<QCheckBox>(form.get(), "MinimizeAtLogonBox")->isChecked());
        EXPECT_FALSE(Get<QCheckBox>(form.get(), "QuitAtLogonBox")->isChecked());
        Get<QCheckBox>(form.get(), "QuitAtLogonBox")->click();
        form->PressOk();
    }
    // Checking the quit box rewrites the user entry's command with the /C switch and the settings
    // path.
    EXPECT_EQ(ExecOfEntry(logon_.user[name]), "/usr/bin/orvanto /C " + folder_.Path());
    {
        auto form = Form();
        EXPECT_TRUE(Get<QCheckBox>(form.get(), "QuitAtLogonBox")->isChecked());
        Get<QCheckBox>(form.get(), "QuitAtLogonBox")->click();
        form->PressOk();
    }
    EXPECT_TRUE(logon_.user.empty()) << "neither box: no entry";
    // The removal is the last call made to the logon service.
    EXPECT_EQ(logon_.calls.back(), "remove " + name);
}

// With the real XDG entry writer, a settings path containing a blank is quoted in the Exec line. A
// machine-wide entry of the same name is deleted on opening, and clearing the box deletes the
// user's file.
TEST_F(SettingsFormTest, LogonEntryInATemporaryConfigFolderWithABlankInThePath) {
    QTemporaryDir home;
    const fs::path settingsFolder = fs::path(home.path().toStdString()) / "my calendars";
    fs::create_directories(settingsFolder);
    const std::string settings = (settingsFolder / "ORVANTO.INI").string();
    IniFile(settings).WriteWholeFile(DefaultSettingsContent());
    IniFile(settings).WriteInteger("Location", "RegionIndex", 0);
    const fs::path user = fs::path(home.path().toStdString()) / "config" / "autostart";
    const fs::path machine = fs::path(home.path().toStdString()) / "etc-xdg-autostart";
    fs::create_directories(machine);
    const fs::path entryName = "Orvanto@ORVANTO.INI.desktop";
    // A machine-wide entry of the same name, created before the dialog opens.
    std::ofstream(machine / entryName) << "[Desktop Entry]\nExec=orvanto /M x\n";

    // The first folder is the user's autostart folder and the second the machine-wide one; the
    // user folder does not exist yet, so writing must create it.
    XdgLogonEntry logon({user.string(), machine.string()});
    services_.logon = &logon;
    context_.settingsPath = settings;
    {
        auto form = Form();
        EXPECT_FALSE(fs::exists(machine / entryName));
        Get<QCheckBox>(form.get(), "MinimizeAtLogonBox")->click();
        form->PressOk();
        ASSERT_TRUE(form->Stored()) << testing::PrintToString(Messages());
    }
    std::ifstream in(user / entryName);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is compared, so the key order, the quoting and the final newline are all
    // expected.
    EXPECT_EQ(content, "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=/usr/bin/orvanto /M \"" +
                           settings + "\"\n");
    {
        auto form = Form();
        EXPECT_TRUE(Get<QCheckBox>(form.get(), "MinimizeAtLogonBox")->isChecked());
        Get<QCheckBox>(form.get(), "MinimizeAtLogonBox")->click();
        form->PressOk();
    }
    EXPECT_FALSE(fs::exists(user / entryName));
}

// The desktop's own keys of the entry: an entry the user switched off in the
// desktop shows as off and stays off through "&OK"; switching it on again
// keeps the desktop's keys; an entry of the same name that starts another
// program or another settings file is never changed.
class LogonEntryFilesTest : public SettingsFormTest {
protected:
    // Members are built in declaration order, not in the order of this list; home_ is declared
    // first, so it exists before user_, files_ and the two variables use its path. The scoped
    // variables point the config folder and HOME into it for the test's lifetime.
    LogonEntryFilesTest()
        : user_(fs::path(home_.path().toStdString()) / "config" / "autostart"),
          files_({user_.string(), (fs::path(home_.path().toStdString()) / "etc-xdg").string()}),
          config_("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config"))),
          homeVariable_("HOME", home_.path()) {
        // Puts the real file-based logon entry in place of the fake one.
        services_.logon = &files_;
        StoreAbbotsford();
    }
    // The path of an entry file in the user's autostart folder.
    fs::path Entry(const std::string& name) const { return user_ / name; }
    std::string Name() const { return AutostartEntryName(folder_.Path()); }
    void WriteEntry(const std::string& name, const std::string& text) {
        fs::create_directories(user_);
        std::ofstream(Entry(name), std::ios::binary) << text;
    }
    std::string EntryText(const std::string& name) const {
        std::ifstream in(Entry(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Opens the dialog, lets the test look and change, presses "&OK".
    template <typename Change>
    void OkWith(Change change) {
        // A fresh dialog on each call, so each "&OK" starts from what the previous one left on
        // disk.
        auto form = Form();
        change(*form);
        form->PressOk();
        ASSERT_TRUE(form->Stored()) << testing::PrintToString(Messages());
    }
    // Whether the named box is checked in the given dialog.
    bool Shown(TSettingsForm& form, const char* box) { return Get<QCheckBox>(&form, box)->isChecked(); }

    // Declared before the members that use its path.
    QTemporaryDir home_;
    fs::path user_;
    XdgLogonEntry files_;
    // Declared after the entry writer, so they are destroyed before it and the previous values
    // come back when the test ends.
    test::ScopedVariable config_;
    test::ScopedVariable homeVariable_;
};

// An entry switched off by Hidden=true or by the GNOME enabled key shows both boxes off, and "&OK"
// leaves the file byte for byte as it was. Ticking a box turns it on and keeps the other keys.
TEST_F(LogonEntryFilesTest, AnEntrySwitchedOffInTheDesktopStaysOffAndKeepsItsKeys) {
    const std::string exec = "/usr/bin/orvanto /M " + folder_.Path();
    struct Case {
        const char* what;
        std::string text;
    };
    // Both rows run the same Exec line, so only the switch-off key tells them apart.
    const Case cases[] = {
        {"Hidden", "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=" + exec + "\nHidden=true\n"},
        {"GNOME", "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=" + exec +
                      "\nX-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-Delay=30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row replaces the file, so the GNOME row is the one on disk when the loop ends.
        WriteEntry(Name(), c.text);
        OkWith([this](TSettingsForm& form) {
            EXPECT_FALSE(Shown(form, "MinimizeAtLogonBox")) << "switched off in the desktop";
            EXPECT_FALSE(Shown(form, "QuitAtLogonBox"));
        });
        EXPECT_EQ(EntryText(Name()), c.text) << "OK leaves the switched-off entry as it is";
    }

    // Ticked again: switched on, the desktop's other keys kept.
    OkWith([](TSettingsForm& form) { Get<QCheckBox>(&form, "QuitAtLogonBox")->click(); });
    // The GNOME row's file after ticking quit: the switch changed to /C, the enabled key set to
    // true and the delay kept.
    EXPECT_EQ(EntryText(Name()),
              "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=/usr/bin/orvanto /C " + folder_.Path() +
                  "\nX-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-Delay=30\n");
    // Reopened, the entry now counts as on and shows the quit box checked.
    OkWith([this](TSettingsForm& form) { EXPECT_TRUE(Shown(form, "QuitAtLogonBox")); });
}

// Keys, comments and sections that the program does not write must survive: an unchanged "&OK"
// rewrites nothing, a new choice changes only the switch in Exec, and clearing the box deletes the
// file.
TEST_F(LogonEntryFilesTest, OkKeepsTheKeysTheProgramDoesNotOwn) {
    const std::string text =
        "# made by the desktop\n[Desktop Entry]\nType=Application\nName=Orvanto\n"
        "Comment=My reminders\nExec=/usr/bin/orvanto /M " +
        folder_.Path() +
        "\nX-GNOME-Autostart-Delay=30\nX-KDE-autostart-phase=2\n"
        "[Desktop Action Quit]\nExec=other\n";
    // The file starts with a comment line and ends with an action section whose own Exec must not
    // be touched.
    WriteEntry(Name(), text);
    OkWith([this](TSettingsForm& form) { EXPECT_TRUE(Shown(form, "MinimizeAtLogonBox")); });
    EXPECT_EQ(EntryText(Name()), text) << "nothing changed, nothing rewritten differently";
    OkWith([](TSettingsForm& form) { Get<QCheckBox>(&form, "QuitAtLogonBox")->click(); });
    std::string expected = text;
    // The first "/M " is in the main Exec line, and its two characters become "/C".
    expected.replace(expected.find("/M "), 2, "/C");
    EXPECT_EQ(EntryText(Name()), expected);
    // Unticked while it is on: the entry goes, as before.
    OkWith([](TSettingsForm& form) { Get<QCheckBox>(&form, "QuitAtLogonBox")->click(); });
    // Clearing the only checked box removes the whole file, including the kept keys.
    EXPECT_FALSE(fs::exists(Entry(Name())));
}

// An entry with this calendar's name that names another settings file, or another program, shows
// as off and is never rewritten. Ticking a box writes a second entry name instead, and clearing it
// removes only that one.
TEST_F(LogonEntryFilesTest, AnEntryOfAnotherCalendarIsNeverRepointed) {
    const std::string others[] = {
        "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=/usr/bin/orvanto /M /home/bob/ORVANTO.INI\n",
        "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=/opt/other/tool /M " + folder_.Path() + "\n",
    };
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        // Starts each row with an empty user folder, so a second-name entry from the previous row
        // cannot leak in.
        fs::remove_all(user_);
        WriteEntry(Name(), other);
        OkWith([this](TSettingsForm& form) {
            EXPECT_FALSE(Shown(form, "MinimizeAtLogonBox")) << "not this calendar's entry";
        });
        EXPECT_EQ(EntryText(Name()), other) << "left alone with both boxes off";

        // Ticking minimize must not repoint the foreign entry.
        OkWith([](TSettingsForm& form) { Get<QCheckBox>(&form, "MinimizeAtLogonBox")->click(); });
        EXPECT_EQ(EntryText(Name()), other) << "never repointed";
        // The second of the names derived for this settings file, used when the first is taken by
        // someone else's entry.
        const std::string own = AutostartEntryNames(folder_.Path())[1];
        EXPECT_EQ(ExecOfEntry(EntryText(own)), "/usr/bin/orvanto /M " + folder_.Path());
        OkWith([this](TSettingsForm& form) { EXPECT_TRUE(Shown(form, "MinimizeAtLogonBox")); });

        // Clearing the box deletes the file under the second name and leaves the foreign one.
        OkWith([](TSettingsForm& form) { Get<QCheckBox>(&form, "MinimizeAtLogonBox")->click(); });
        EXPECT_FALSE(fs::exists(Entry(own)));
        EXPECT_EQ(EntryText(Name()), other);
    }
}

// A regular file stands where the autostart folder must be created, so writing the entry fails.
// "&OK" must then report an error naming the target and leave the dialog unstored.
TEST_F(SettingsFormTest, AFailedLogonWriteIsReportedAndTheDialogStays) {
    StoreAbbotsford();
    QTemporaryDir dir;
    const fs::path blocked = fs::path(dir.path().toStdString()) / "autostart";
    // A file, not a folder, blocks the creation of the autostart folder.
    std::ofstream(blocked) << "a file where the folder should be";
    XdgLogonEntry logon({blocked.string(), "/nonexistent"});
    services_.logon = &logon;
    auto form = Form();
    Get<QCheckBox>(form.get(), "QuitAtLogonBox")->click();
    form->PressOk();
    EXPECT_FALSE(form->Stored());
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);
    EXPECT_THAT(prompt_.Log()[0].text, testing::StartsWith("Unable to write to "));
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// A settings name too wide for 300 pixels is shortened in the middle, so the start and the
// uppercase end of the name stay visible. A short name is shown whole and uppercase.
TEST(LogonGroupCaption, ALongSettingsNameIsShortenedInTheMiddle) {
    test::Application();
    const QFontMetrics metrics(QApplication::font());
    // 200 letters make the name far wider than 300 pixels in any usual font.
    const std::string path = "/home/ann/" + std::string(200, 'k') + "-end.INI";
    // Measured with the application font, the same metrics the test checks the width with.
    const QString caption = LogonGroupCaption(path, metrics, 300);
    EXPECT_LE(metrics.horizontalAdvance(caption), 300);
    // The name is shown uppercase, so the lowercase letters appear as capitals.
    EXPECT_TRUE(caption.startsWith(QStringLiteral(" &What to do at logon  [KKK")));
    EXPECT_TRUE(caption.endsWith(QStringLiteral("-END.INI] ")));
    // A short name only loses its folder and is uppercased.
    EXPECT_EQ(LogonGroupCaption("/x/cal.ini", metrics, 300),
              QStringLiteral(" &What to do at logon  [CAL.INI] "));
}

// The history viewer that "View" opens belongs to the dialog, not to the main
// window the dialog blocks: it opens over the dialog and takes the focus.
TEST_F(SettingsFormTest, ViewOpensTheHistoryViewerOverTheDialog) {
    // The dialog's own services read the autostart folder and the desktop:
    // both point into a temporary folder.
    QTemporaryDir home;
    // The old values are saved so that they can be put back after the dialog has run.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldBackend = qgetenv("GSETTINGS_BACKEND");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    // An in-memory settings backend keeps the desktop service from reading or changing the user's
    // real desktop settings.
    qputenv("GSETTINGS_BACKEND", "memory");
    const std::string history = folder_.Path() + ".log";
    std::ofstream(history) << "12/01/2026 10:00 Dentist\n";
    // Stands in for the main window that Open is given as the parent.
    QWidget main;
    main.show();
    QString viewerOwner;
    std::string viewed;
    // Replaces the viewer for all dialogs and records the path and the name of the window that
    // owns the viewer's parent.
    TSettingsForm::SetHistoryViewer([&](const std::string& path, QWidget* parent) {
        viewed = path;
        viewerOwner = parent ? parent->window()->objectName() : QStringLiteral("<none>");
    });
    QString formName;
    // Looks for the running dialog a bounded number of times.
    QTimer poll;
    int polls = 0;
    // Connected with main as context, so the lambda stops running once main is destroyed.
    QObject::connect(&poll, &QTimer::timeout, &main, [&] {
        QDialog* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("TSettingsForm") && widget->isVisible())
                form = qobject_cast<QDialog*>(widget);
        }
        // The dialog may not be visible yet; polling continues for at most 200 ticks of 10 ms.
        if (!form) {
            if (++polls > 200) poll.stop();
            return;
        }
        poll.stop();
        formName = form->objectName();
        // Points the dialog at a history file that exists, so View reaches the viewer instead of
        // the not-found message.
        Get<QLineEdit>(form, "HistoryFileEdit")->setText(QString::fromStdString(history));
        Get<QAbstractButton>(form, "HistoryViewButton")->click();
        // Rejecting ends the modal loop that Open runs, so the test can continue.
        form->reject();
    });
    // Started before Open, whose modal loop keeps the timer firing.
    poll.start(10);
    // Blocks until the dialog closes; all the work happens in the timer lambda.
    TSettingsForm::Open(context_, &main);
    // Resets the viewer so that later tests get the default help-window viewer.
    TSettingsForm::SetHistoryViewer(nullptr);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (oldBackend.isNull())
        qunsetenv("GSETTINGS_BACKEND");
    else
        qputenv("GSETTINGS_BACKEND", oldBackend);
    EXPECT_EQ(formName, QStringLiteral("TSettingsForm"));
    EXPECT_EQ(viewed, history);
    EXPECT_EQ(viewerOwner, QStringLiteral("TSettingsForm"));
}

}  // namespace
}  // namespace orvanto
