// The biorhythm window driven by objectName: opening with "BioData.ini",
// adding and deleting favourites, the redraw triggers, the year box, the
// value strip under the mouse, the chart's menu and the options on closing.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QTableWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "biorhythm/bio_data_file.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "ui/biorhythm/bio_form.h"
#include "ui/help/help_window.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

using ::testing::ElementsAre;

class BioFormTest : public testing::Test {
protected:
    BioFormTest() {
        test::Application();
        context_.settingsPath = folder_.Path();
        context_.clock = &clock_;
        context_.prompt = &prompt_;
        context_.sound = &sound_;
    }

    template <typename T>
    static T* Get(QWidget* form, const char* name) {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    std::string BioPath() const { return bio::BioDataPath(folder_.Path()); }
    void WriteBioData(const std::string& text) { std::ofstream(BioPath(), std::ios::binary) << text; }
    std::string BioText() const {
        std::ifstream in(BioPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static QStringList Items(QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        return items;
    }
    static QString Cell(TBioForm& form, int column) {
        return Get<QTableWidget>(&form, "StringGrid1")->item(0, column)->text();
    }
    static void MoveMouse(QWidget* widget, int x, int y) {
        const QPointF at(x, y);
        QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void Key(QWidget* widget, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &release);
    }
    void SetPerson(TBioForm& form, const QString& name, const QDate& birth) {
        Get<QLineEdit>(&form, "Edit1")->setText(name);
        Get<QDateEdit>(&form, "DateTimePicker1")->setDate(birth);
    }

    test::SettingsFolder folder_;
    FakeClock clock_{EncodeDate(2005, 12, 20) + EncodeTime(10, 0, 0)};
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    AppContext context_;
};

// With no BioData.ini in the folder, the window opens on the fake clock's day with nothing listed
// and no chart, and it shows no message.
TEST_F(BioFormTest, OpensOnTodayWithTheEmptyGrid) {
    TBioForm form(context_);
    EXPECT_EQ(form.size(), QSize(553, 459));
    EXPECT_EQ(form.Caption()->Title()->Text(), QStringLiteral("Biorhythm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Biorythm"));
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker1")->date(), QDate(2005, 12, 20));
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker1")->displayFormat(), QStringLiteral("M/dd/yyyy"));
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox1")->currentText(), QStringLiteral("December"));
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox1")->count(), 12);
    EXPECT_EQ(Get<QLineEdit>(&form, "AlignedEdit1")->text(), QStringLiteral("2005"));
    EXPECT_TRUE(Get<QLineEdit>(&form, "Edit1")->text().isEmpty());
    EXPECT_EQ(Get<QListWidget>(&form, "ListBox1")->count(), 0);
    EXPECT_FALSE(form.Chart().ChartDrawn());
    // Even without a chart, the chart is sized for the shown month: December 2005 has 31 days.
    EXPECT_EQ(form.Chart().Days(), 31);
    EXPECT_EQ(Get<QWidget>(&form, "Image1")->size(), QSize(339, 176));
    EXPECT_EQ(Get<QWidget>(&form, "AddButton")->toolTip(),
              QStringLiteral("Adds current person's name\nand birthday to favorites list"));
    // The defaults of the options.
    EXPECT_TRUE(Get<QCheckBox>(&form, "PhysicalBox")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(&form, "EmotionalBox")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(&form, "IntellectualBox")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(&form, "ThickLinesBox")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(&form, "DarkBackgroundBox")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(&form, "HighlightBox")->isChecked());
    EXPECT_TRUE(prompt_.Log().empty());

    // DateFormat 2 in the main settings switches the picker to day first. It is read when a form
    // is built, so a second form is needed to see it.
    folder_.Ini().WriteInteger("Settings", "DateFormat", 2);
    TBioForm dayFirst(context_);
    EXPECT_EQ(Get<QDateEdit>(&dayFirst, "DateTimePicker1")->displayFormat(), QStringLiteral("d/MM/yyyy"));
}

// Options are read from the same file as the favourites. Physical=0 unchecks that cycle,
// DarkBackground=1 gives dark colours, DayUnderMouse=1 checks HighlightBox, and LastUser=1 picks a
// row of the sorted list.
TEST_F(BioFormTest, OpensWithTheOptionsAndTheLastUser) {
    WriteBioData(
        "[Options]\nPhysical=0\nDarkBackground=1\nDayUnderMouse=1\nLastUser=1\n"
        "[Items]\nUser000=zed <1/02/1990>\nUser001=Ann Lee <5/07/1980>\n");
    TBioForm form(context_);
    // The list is sorted, so the file's User001 (Ann Lee) comes first and User000 (zed) second.
    EXPECT_THAT(Items(Get<QListWidget>(&form, "ListBox1")),
                ElementsAre(QStringLiteral("Ann Lee <5/07/1980>"), QStringLiteral("zed <1/02/1990>")));
    // LastUser indexes the sorted list, so row 1 is zed. Selecting zed fills the name and birth
    // date and draws the chart at once.
    EXPECT_EQ(Get<QListWidget>(&form, "ListBox1")->currentRow(), 1);
    EXPECT_EQ(Get<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("zed"));
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker1")->date(), QDate(1990, 1, 2));
    EXPECT_FALSE(Get<QCheckBox>(&form, "PhysicalBox")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(&form, "DarkBackgroundBox")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(&form, "HighlightBox")->isChecked());
    EXPECT_TRUE(form.Chart().ChartDrawn());
    EXPECT_TRUE(form.Chart().Colours().dark);
    // Value(1, Physical) is day 1 of the shown month, December 2005. It must equal DayValue over
    // the days from 2 January 1990 to that month, with the 23-day period.
    EXPECT_EQ(form.Chart().Value(1, bio::Cycle::Physical),
              bio::DayValue(bio::DaysFromBirth({1990, 1, 2}, 2005, 12), 23, 1));
}

// A LastUser beyond the last row is not clamped: with one favourite and LastUser=5, no row is
// current and nothing is drawn.
TEST_F(BioFormTest, LastUserOutOfRangeSelectsNobody) {
    WriteBioData("[Options]\nLastUser=5\n[Items]\nUser000=Ann <5/07/1980>\n");
    TBioForm form(context_);
    EXPECT_EQ(Get<QListWidget>(&form, "ListBox1")->currentRow(), -1);
    EXPECT_FALSE(form.Chart().ChartDrawn());
}

TEST_F(BioFormTest, AddChecksTheNameAndWritesTheSortedList) {
    TBioForm form(context_);
    auto* add = Get<BevelButton>(&form, "AddButton");

    // With an empty name, Add only beeps: no message and no file.
    add->click();  // no name
    EXPECT_EQ(sound_.beeps, 1);
    EXPECT_TRUE(prompt_.Log().empty());

    // Entries put the birthday between angle brackets, so a name containing them is refused. The
    // refusal is a warning plus a second beep, and the file is still not created.
    SetPerson(form, QStringLiteral("Bob <1>"), QDate(1970, 3, 4));
    add->click();
    EXPECT_EQ(sound_.beeps, 2);
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Characters \"<\" and \">\" are not allowed in names."));
    EXPECT_EQ(prompt_.Log().back().messageKind, MessageKind::Warning);
    EXPECT_FALSE(std::filesystem::exists(BioPath()));

    SetPerson(form, QStringLiteral("bob"), QDate(1970, 3, 4));
    add->click();
    SetPerson(form, QStringLiteral("Ann"), QDate(1980, 5, 7));
    add->click();
    auto* list = Get<QListWidget>(&form, "ListBox1");
    EXPECT_THAT(Items(list),
                ElementsAre(QStringLiteral("Ann <5/07/1980>"), QStringLiteral("bob <3/04/1970>")));
    // The entry just added becomes the current row, and since the list is sorted Ann lands at row
    // 0.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(form.Chart().ChartDrawn());
    // The file stores birthdays as year-month-day whatever the display format, and renumbers the
    // User keys in sorted order. Adding writes only the Items section.
    EXPECT_EQ(BioText(), "[Items]\nUser000=Ann <1980-05-07>\nUser001=bob <1970-03-04>\n");

    prompt_.Clear();
    // The duplicate test ignores the case of the name but compares the birthday too, so ANN on the
    // same day is refused without a third row.
    SetPerson(form, QStringLiteral("ANN"), QDate(1980, 5, 7));
    add->click();
    EXPECT_THAT(prompt_.Texts(), ElementsAre("This person is already in the list."));
    EXPECT_EQ(list->count(), 2);
    // The same name with another date is another person.
    SetPerson(form, QStringLiteral("Ann"), QDate(1980, 5, 8));
    add->click();
    EXPECT_EQ(list->count(), 3);
}

TEST_F(BioFormTest, DeleteAsksFirstAndKeepsTheChart) {
    WriteBioData("[Items]\nUser000=Ann <5/07/1980>\nUser001=Bob <1/02/1990>\n");
    TBioForm form(context_);
    auto* list = Get<QListWidget>(&form, "ListBox1");
    auto* remove = Get<BevelButton>(&form, "DeleteButton");
    // Opening without LastUser highlights nothing, so Delete only beeps and asks nothing.
    remove->click();
    EXPECT_EQ(sound_.beeps, 1);
    EXPECT_TRUE(prompt_.Log().empty());

    // A double click loads the entry into the name and date boxes and draws its chart.
    emit list->itemDoubleClicked(list->item(0));
    ASSERT_TRUE(form.Chart().ChartDrawn());
    EXPECT_EQ(Get<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("Ann"));
    // The first question is answered No: it quotes the entry as displayed, and the list keeps both
    // rows.
    prompt_.QueueAnswer(false);
    remove->click();
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Delete \"Ann <5/07/1980>\"?"));
    EXPECT_EQ(list->count(), 2);
    // No answer is queued for the second question. The entry is removed and the file rewritten
    // with Bob renumbered to User000, while the boxes and the chart stay on Ann.
    remove->click();
    EXPECT_THAT(Items(list), ElementsAre(QStringLiteral("Bob <1/02/1990>")));
    EXPECT_EQ(BioText(), "[Items]\nUser000=Bob <1990-01-02>\n");
    EXPECT_TRUE(form.Chart().ChartDrawn());
    EXPECT_EQ(Get<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("Ann"));
}

// Delete and "LastUser" act on the highlighted favourite, not on the row the
// keyboard stands on: after a deletion nothing is highlighted, and giving the
// list the focus, or moving with Ctrl and an arrow key, highlights nothing.
TEST_F(BioFormTest, DeleteAndLastUserFollowTheHighlightedFavourite) {
    WriteBioData("[Items]\nUser000=Ann <5/07/1980>\nUser001=Bob <1/02/1990>\nUser002=Cy <3/04/1970>\n");
    {
        TBioForm form(context_);
        // The form is shown so that it can be activated and the list can take the keyboard focus.
        form.show();
        auto* list = Get<QListWidget>(&form, "ListBox1");
        auto* remove = Get<BevelButton>(&form, "DeleteButton");
        // The double click highlights Bob, and the queued Yes lets the deletion go through.
        emit list->itemDoubleClicked(list->item(1));
        prompt_.QueueAnswer(true);
        remove->click();
        ASSERT_THAT(Items(list),
                    ElementsAre(QStringLiteral("Ann <5/07/1980>"), QStringLiteral("Cy <3/04/1970>")));
        EXPECT_TRUE(list->selectedItems().isEmpty());

        // Tabbing into the list puts the keyboard on its first row, unselected.
        form.activateWindow();
        // Focus is only given to a widget of the active window, so events are processed up to 50
        // times until the window manager activates the form.
        for (int i = 0; i < 50 && QApplication::activeWindow() != &form; ++i) QApplication::processEvents();
        list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(list->currentRow(), 0) << "the keyboard stands on the first row";
        ASSERT_TRUE(list->selectedItems().isEmpty()) << "the keyboard's row is not highlighted";

        prompt_.Clear();
        const int beeps = sound_.beeps;
        // Delete consults the highlighted rows, not currentRow: the row under the keyboard gets no
        // question, only one more beep, and the list keeps two rows.
        remove->click();
        EXPECT_TRUE(prompt_.Log().empty()) << "no question about a favourite that is not highlighted";
        EXPECT_EQ(sound_.beeps, beeps + 1);
        EXPECT_EQ(list->count(), 2);
        form.reject();
    }
    // Closing with nothing highlighted stores LastUser as -1.
    EXPECT_EQ(bio::BioDataFile(BioPath()).ReadOptions().lastUser, -1);

    // Highlighted by a click: that one is asked about and stored.
    {
        TBioForm form(context_);
        auto* list = Get<QListWidget>(&form, "ListBox1");
        // ClearAndSelect both moves to row 1 and highlights it; after Bob's deletion that row is
        // Cy.
        list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        prompt_.Clear();
        // The No keeps Cy in the list, so closing stores its row, 1, as LastUser.
        prompt_.QueueAnswer(false);
        Get<BevelButton>(&form, "DeleteButton")->click();
        EXPECT_THAT(prompt_.Texts(), ElementsAre("Delete \"Cy <3/04/1970>\"?"));
        form.reject();
    }
    EXPECT_EQ(bio::BioDataFile(BioPath()).ReadOptions().lastUser, 1);
}

// A favourite added under day-first dates keeps its birthday after the user
// switches to month-first dates.
TEST_F(BioFormTest, AFavouriteKeepsItsBirthdayWhenTheDateFormatChanges) {
    // Under day-first dates, 1 February 2000 is shown as 1/02/2000.
    folder_.Ini().WriteInteger("Settings", "DateFormat", 2);
    {
        TBioForm form(context_);
        SetPerson(form, QStringLiteral("Ann"), QDate(2000, 2, 1));
        Get<BevelButton>(&form, "AddButton")->click();
        EXPECT_THAT(Items(Get<QListWidget>(&form, "ListBox1")),
                    ElementsAre(QStringLiteral("Ann <1/02/2000>")));
        form.reject();
    }
    // The file holds the birthday as year-month-day, so under month-first dates the same day
    // reappears as 2/01/2000. LastUser 0 reloads it into the picker and the chart.
    folder_.Ini().WriteInteger("Settings", "DateFormat", 1);
    TBioForm form(context_);
    auto* list = Get<QListWidget>(&form, "ListBox1");
    EXPECT_THAT(Items(list), ElementsAre(QStringLiteral("Ann <2/01/2000>")));
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker1")->date(), QDate(2000, 2, 1)) << "LastUser loaded";
    EXPECT_EQ(form.Chart().Value(1, bio::Cycle::Physical),
              bio::DayValue(bio::DaysFromBirth({2000, 2, 1}, 2005, 12), 23, 1));
}

TEST_F(BioFormTest, DeleteButtonHotTracksRed) {
    TBioForm form(context_);
    // Only the Delete button hot-tracks in red; Add keeps another colour.
    EXPECT_EQ(Get<BevelButton>(&form, "DeleteButton")->HotTrack(), QColor(Qt::red));
    EXPECT_NE(Get<BevelButton>(&form, "AddButton")->HotTrack(), QColor(Qt::red));
}

TEST_F(BioFormTest, OptionsAreWrittenOnClose) {
    WriteBioData("[Items]\nUser000=Ann <5/07/1980>\nUser001=Bob <1/02/1990>\n");
    {
        TBioForm form(context_);
        Get<QCheckBox>(&form, "EmotionalBox")->setChecked(false);
        Get<QCheckBox>(&form, "ThickLinesBox")->setChecked(false);
        Get<QCheckBox>(&form, "HighlightBox")->setChecked(true);
        Get<QListWidget>(&form, "ListBox1")->setCurrentRow(1);
        // reject is the closing path that writes the [Options] section.
        form.reject();
    }
    // expected starts from the BioOptions defaults, so only the fields changed above are set.
    // HighlightBox is stored as dayUnderMouse.
    bio::BioOptions expected;
    expected.emotional = false;
    expected.thickLines = false;
    expected.dayUnderMouse = true;
    expected.lastUser = 1;
    EXPECT_EQ(bio::BioDataFile(BioPath()).ReadOptions(), expected);
    EXPECT_THAT(BioText(),
                ::testing::HasSubstr("[Options]\nPhysical=1\nEmotional=0\nIntellectual=1\nThickLines=0\n"
                                     "DarkBackground=0\nDayUnderMouse=1\nLastUser=1\n"));
    // The favourites were not rewritten by closing.
    EXPECT_THAT(BioText(),
                ::testing::HasSubstr("[Items]\nUser000=Ann <5/07/1980>\nUser001=Bob <1/02/1990>\n"));

    // Nobody selected gives -1; Escape closes too.
    TBioForm form(context_);
    Get<QListWidget>(&form, "ListBox1")->setCurrentRow(-1);
    // Escape closes like reject and writes the options, storing -1 because no row is current.
    Key(&form, Qt::Key_Escape);
    EXPECT_EQ(bio::BioDataFile(BioPath()).ReadOptions().lastUser, -1);
}

TEST_F(BioFormTest, UnreadableFavouritesAreReportedOnceAndKept) {
    // Ann's date has a month of 27 under month-first dates, and User002 is a 1 MiB line with no
    // date; only Bob's year-month-day entry can be read.
    WriteBioData("[Items]\nUser000=Ann <27/05/1980>\nUser001=Bob <1990-02-01>\nUser002=" +
                 std::string(1 << 20, 'x') + "\n");
    TBioForm form(context_);
    form.show();
    // The report comes after the window is shown and its events run, as one message for both bad
    // entries.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Some favourites could not be read and were skipped."));
    EXPECT_THAT(Items(Get<QListWidget>(&form, "ListBox1")), ElementsAre(QStringLiteral("Bob <2/01/1990>")));
    // Hiding and showing the same window does not repeat the report.
    form.hide();
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(prompt_.Log().size(), 1u);

    // Adding rewrites the Items section: readable entries come first, sorted and in year-month-day
    // form. The unreadable ones follow, kept verbatim and renumbered, so they are not lost.
    SetPerson(form, QStringLiteral("Cy"), QDate(2000, 1, 1));
    Get<BevelButton>(&form, "AddButton")->click();
    EXPECT_THAT(BioText(),
                ::testing::StartsWith("[Items]\nUser000=Bob <1990-02-01>\nUser001=Cy <2000-01-01>\n"
                                      "User002=Ann <27/05/1980>\nUser003=xxx"));
}

// Favourites that cannot be read are reported at the first opening of the
// window, not at every one; an entry of the file that cannot be read and is
// new since then is reported again.
TEST_F(BioFormTest, UnreadableFavouritesAreReportedOncePerChangeOfTheFile) {
    const std::string unreadable = "User001=" + std::string(1 << 20, 'x') + "\n";
    WriteBioData("[Items]\nUser000=Ann <1980-05-27>\n" + unreadable);
    // Each call opens a fresh window, lets its events run, closes it, and counts the messages
    // shown in that time.
    const auto warningsAtOpening = [this] {
        prompt_.Clear();
        TBioForm form(context_);
        form.show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        form.reject();
        return prompt_.Log().size();
    };
    EXPECT_EQ(warningsAtOpening(), 1u);
    // Closing rewrote the file, but the unreadable entry is unchanged, so the next opening is
    // silent.
    EXPECT_EQ(warningsAtOpening(), 0u) << "closing rewrote the file with the same entry";
    EXPECT_EQ(warningsAtOpening(), 0u);
    // A different unreadable entry counts as new and is reported once.
    WriteBioData("[Items]\nUser000=Ann <1980-05-27>\nUser001=" + std::string(1 << 20, 'y') + "\n");
    EXPECT_EQ(warningsAtOpening(), 1u) << "another entry cannot be read";
    EXPECT_EQ(warningsAtOpening(), 0u);
    // Once the file has no unreadable entries, the memory of past ones is dropped. The same entry
    // written again is then reported anew.
    WriteBioData("[Items]\nUser000=Ann <1980-05-27>\n");
    EXPECT_EQ(warningsAtOpening(), 0u);
    WriteBioData("[Items]\nUser000=Ann <1980-05-27>\nUser001=" + std::string(1 << 20, 'y') + "\n");
    EXPECT_EQ(warningsAtOpening(), 1u) << "the entry came back after the file was mended";
}

TEST_F(BioFormTest, HostileFilesOpenTheWindow) {
    std::string noise(4096, '\0');
    // The 4096 bytes follow a repeating pattern that includes NULs and is not ini text; the window
    // must still open with an empty list.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) & 0xFF);
    WriteBioData(noise);
    {
        TBioForm form(context_);
        EXPECT_EQ(Get<QListWidget>(&form, "ListBox1")->count(), 0);
        form.reject();
    }
    // A BioData.ini that cannot be written: closing says so and still closes.
    std::filesystem::remove(BioPath());
    std::filesystem::create_directory(BioPath());
    TBioForm form(context_);
    form.show();
    form.reject();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);
    EXPECT_EQ(prompt_.Log()[0].text, "Unable to write to " + BioPath());
}

TEST_F(BioFormTest, RedrawTriggersWaitForAPerson) {
    TBioForm form(context_);
    auto* month = Get<QComboBox>(&form, "ComboBox1");
    // Changing the month, unchecking a cycle and clicking Redraw all do nothing while the name is
    // empty and the birth date is today.
    month->setCurrentIndex(1);
    Get<QCheckBox>(&form, "PhysicalBox")->setChecked(false);
    Get<BevelButton>(&form, "RedrawButton")->click();
    EXPECT_FALSE(form.Chart().ChartDrawn()) << "no name and a birth date of today";
    // Without a chart the colour option still recolours the empty grid.
    Get<QCheckBox>(&form, "DarkBackgroundBox")->setChecked(true);
    EXPECT_TRUE(form.Chart().Colours().dark);

    // A name with the birth date of today: the trigger fires, but a chart
    // for someone born today is not drawn.
    Get<QLineEdit>(&form, "Edit1")->setText(QStringLiteral("Ann"));
    // The month change fires a redraw, but a birth date of today still draws nothing.
    month->setCurrentIndex(3);
    EXPECT_FALSE(form.Chart().ChartDrawn());
    Get<QDateEdit>(&form, "DateTimePicker1")->setDate(QDate(1980, 5, 7));
    // With a name and a past birth date, the month change draws March 2005.
    month->setCurrentIndex(2);
    ASSERT_TRUE(form.Chart().ChartDrawn());
    EXPECT_EQ(form.Chart().Days(), 31);  // March
    month->setCurrentIndex(1);
    EXPECT_EQ(form.Chart().Days(), 28);  // February 2005
    // XEnd follows the number of days, so it shrinks for February's 28.
    EXPECT_EQ(form.Chart().XEnd(), 290);

    // A birth date other than today draws without a name.
    Get<QLineEdit>(&form, "Edit1")->clear();
    Get<QDateEdit>(&form, "DateTimePicker1")->setDate(QDate(1980, 5, 7));
    Get<QCheckBox>(&form, "ThickLinesBox")->setChecked(false);
    // The month is still February, index 1, so day 1 uses February 2005 with the 28-day emotional
    // period.
    EXPECT_EQ(form.Chart().Value(1, bio::Cycle::Emotional),
              bio::DayValue(bio::DaysFromBirth({1980, 5, 7}, 2005, 2), 28, 1));
    // Enter in the date picker draws at once.
    Get<QDateEdit>(&form, "DateTimePicker1")->setDate(QDate(1981, 5, 7));
    Key(Get<QDateEdit>(&form, "DateTimePicker1"), Qt::Key_Return);
    EXPECT_EQ(form.Chart().Value(1, bio::Cycle::Emotional),
              bio::DayValue(bio::DaysFromBirth({1981, 5, 7}, 2005, 2), 28, 1));
}

TEST_F(BioFormTest, YearBoxTakesDigitsAndArrowsStayInRange) {
    TBioForm form(context_);
    auto* year = Get<QLineEdit>(&form, "AlignedEdit1");
    SetPerson(form, QStringLiteral("Ann"), QDate(1980, 5, 7));
    year->setText(QStringLiteral("20"));
    // A letter and a minus are refused with a beep each, and the text stays 20.
    Key(year, Qt::Key_A, QStringLiteral("a"));
    Key(year, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(sound_.beeps, 2);
    EXPECT_EQ(year->text(), QStringLiteral("20"));
    // The cursor is moved to the end so the typed digits are appended, giving 2010.
    year->end(false);
    Key(year, Qt::Key_1, QStringLiteral("1"));
    Key(year, Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(year->text(), QStringLiteral("2010"));
    EXPECT_EQ(year->maxLength(), 4);

    // Each arrow changes the year by one and redraws at once, without waiting for the box to lose
    // the focus.
    auto* up = Get<RoundButton>(&form, "UpDown1Up");
    auto* down = Get<RoundButton>(&form, "UpDown1Down");
    up->click();
    EXPECT_EQ(year->text(), QStringLiteral("2011"));
    EXPECT_TRUE(form.Chart().ChartDrawn()) << "the arrows draw at once";
    // 2078 is the highest year the up arrow leaves in place and 1753 the lowest for the down
    // arrow: clicking past them changes nothing.
    year->setText(QStringLiteral("2078"));
    up->click();
    EXPECT_EQ(year->text(), QStringLiteral("2078"));
    year->setText(QStringLiteral("1753"));
    down->click();
    EXPECT_EQ(year->text(), QStringLiteral("1753"));
    // The Up key in the box steps the year like the up arrow.
    Key(year, Qt::Key_Up);
    EXPECT_EQ(year->text(), QStringLiteral("1754"));
}

TEST_F(BioFormTest, LeavingAShortYearBeepsAndStays) {
    TBioForm form(context_);
    form.show();
    // The form is made active so that setFocus moves the focus between its boxes.
    QApplication::setActiveWindow(&form);
    auto* year = Get<QLineEdit>(&form, "AlignedEdit1");
    auto* name = Get<QLineEdit>(&form, "Edit1");
    year->setFocus();
    QApplication::processEvents();
    // A two-digit year is refused on leaving: it beeps, pulls the focus back and selects the text
    // for retyping.
    year->setText(QStringLiteral("19"));
    name->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(sound_.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), year);
    EXPECT_EQ(year->selectedText(), QStringLiteral("19"));

    // A year no chart can be drawn for keeps the focus as well.
    year->setText(QStringLiteral("2100"));
    name->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(sound_.beeps, 2);
    EXPECT_EQ(QApplication::focusWidget(), year);

    // A valid year lets the focus go, with no further beep.
    year->setText(QStringLiteral("1999"));
    name->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(sound_.beeps, 2);
    EXPECT_EQ(QApplication::focusWidget(), name);
}

TEST_F(BioFormTest, ValueStripAndHighlightFollowTheMouse) {
    TBioForm form(context_);
    auto* image = Get<QWidget>(&form, "Image1");
    // Without a chart, moving over the image leaves the strip empty.
    MoveMouse(image, 25, 50);
    EXPECT_TRUE(Cell(form, 0).isEmpty()) << "no chart yet";

    SetPerson(form, QStringLiteral("Ann"), QDate(1980, 5, 7));
    Get<BevelButton>(&form, "RedrawButton")->click();
    ASSERT_TRUE(form.Chart().ChartDrawn());
    // The expected values are computed from the days between the birth date and December 2005, the
    // month on screen.
    const int a = bio::DaysFromBirth({1980, 5, 7}, 2005, 12);
    // x=25 falls on day 1. HighlightBox is off, so no day is highlighted.
    MoveMouse(image, 25, 50);
    EXPECT_EQ(Cell(form, 0), QStringLiteral("Day: 1"));
    EXPECT_EQ(Cell(form, 1), QStringLiteral("Physical: %1").arg(bio::DayValue(a, 23, 1)));
    EXPECT_EQ(Cell(form, 2), QStringLiteral("Emotional: %1").arg(bio::DayValue(a, 28, 1)));
    EXPECT_EQ(Cell(form, 3), QStringLiteral("Intellectual: %1").arg(bio::DayValue(a, 33, 1)));
    EXPECT_EQ(form.Chart().HighlightedDay(), -1);

    auto* strip = Get<QTableWidget>(&form, "StringGrid1");
    EXPECT_EQ(strip->columnWidth(0), 50);
    EXPECT_EQ(strip->columnWidth(3), 104);
    // The physical value's text is drawn in red.
    EXPECT_EQ(strip->item(0, 1)->foreground().color(), QColor(Qt::red));

    Get<QCheckBox>(&form, "HighlightBox")->setChecked(true);
    // With highlighting on, x=105 falls on day 9, which HighlightedDay reports zero-based as 8.
    MoveMouse(image, 105, 60);
    EXPECT_EQ(Cell(form, 0), QStringLiteral("Day: 9"));
    EXPECT_EQ(form.Chart().HighlightedDay(), 8);
    const QImage shown = static_cast<ChartView*>(image)->Image();
    // The highlighted column is the clean image with the bits of the given mask flipped, so
    // removing the highlight needs only the kept clean image.
    EXPECT_EQ(shown.pixel(105, 60) & 0xFFFFFF, form.Chart().CleanImage().Pixel(105, 60) ^ 0xD0D0D0);

    // Unchecking the box puts the clean image back at once.
    Get<QCheckBox>(&form, "HighlightBox")->setChecked(false);
    EXPECT_EQ(form.Chart().Image(), form.Chart().CleanImage());

    Get<QCheckBox>(&form, "HighlightBox")->setChecked(true);
    MoveMouse(image, 105, 60);
    // Leaving the plot empties the strip and removes the highlight.
    MoveMouse(image, 5, 60);  // left of the plot
    EXPECT_TRUE(Cell(form, 0).isEmpty());
    EXPECT_EQ(form.Chart().Image(), form.Chart().CleanImage());
}

TEST_F(BioFormTest, ChartMenuPrintsCopiesAndSaves) {
    TBioForm form(context_);
    SetPerson(form, QStringLiteral("Ann"), QDate(1980, 5, 7));
    Get<BevelButton>(&form, "RedrawButton")->click();
    QStringList texts;
    // The menu holds four actions in this order, with these shortcuts.
    for (QAction* action : form.ChartMenu()->actions()) texts << action->text();
    EXPECT_THAT(texts,
                ElementsAre(QStringLiteral("&Print image (small)"), QStringLiteral("P&rint image (large)"),
                            QStringLiteral("&Copy image"), QStringLiteral("&Save as bitmap")));

    // Copy puts the whole chart on the clipboard at the image's own size.
    form.findChild<QAction*>(QStringLiteral("CopyItem"))->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(339, 176));

    QTemporaryDir dir;
    const QString bitmap = dir.filePath(QStringLiteral("chart.bmp"));
    EXPECT_TRUE(form.SaveBitmap(bitmap));
    const QImage saved(bitmap);
    EXPECT_EQ(saved.size(), QSize(339, 176));
    EXPECT_EQ(saved.pixel(20, 40) & 0xFFFFFF, 0x000000u);  // a grid line
    // A folder that does not exist makes SaveBitmap return false and show one error.
    EXPECT_FALSE(form.SaveBitmap(dir.filePath(QStringLiteral("missing/chart.bmp"))));
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);

    // Both print scales must produce a non-empty PDF at 300 dpi.
    for (int scale : {3, 6}) {
        const QString pdf = dir.filePath(QStringLiteral("chart%1.pdf").arg(scale));
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(form.PrintOn(printer, scale));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
}

TEST_F(BioFormTest, HelpOpensAtTheBiorhythmTopic) {
    TBioForm form(context_);
    // Pass 0 opens help with the button and pass 1 with F1; both must land on the Biorhythm page.
    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            Get<BevelButton>(&form, "HelpButton")->click();
        else
            Key(&form, Qt::Key_F1);
        HelpWindow* help = OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/Biorhythm.htm")));
        CloseHelpWindows();
        // Closed help windows are deleted before the next pass, so OpenHelpWindow finds only the
        // new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace orvanto
