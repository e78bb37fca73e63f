// The "Events" window driven by objectName: opening, sorting and saving,
// editing a record in the panel, each commit check, deleting, finding and
// the save question on closing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "reminders/reminder_store.h"
#include "ui/app/message_prompt.h"
#include "ui/reminders/event_list_form.h"
#include "ui/tests/box_answerer.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

using ::testing::ElementsAre;

// These dates bracket the fake clock's 8 March 2005, so 5 March is in the past and 10 and 20 March
// are still to come.
const int k5March2005 = DayNumber(2005, 3, 5);
const int k10March2005 = DayNumber(2005, 3, 10);
const int k20March2005 = DayNumber(2005, 3, 20);

// Builds a "date/sequence=value" line of the Reminders section; for example, At(12345, '0', "x")
// gives "12345/0=x".
std::string At(int date, char sequence, const std::string& value) {
    return std::to_string(date) + "/" + sequence + "=" + value;
}

class EventListFormTest : public ::testing::Test {
protected:
    // Points every collaborator of the form at a fake and the settings at a temporary file,
    // writing DateFormat before any form reads it.
    EventListFormTest() {
        test::Application();
        context_.settingsPath = folder_.Path();
        context_.clock = &clock_;
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        context_.events = &events_;
        folder_.Ini().WriteInteger("Settings", "DateFormat", 1);
    }

    // Splits each line at its first '=', so values that contain '=' stay whole, and replaces the
    // whole Reminders section.
    void WriteReminders(const std::vector<std::string>& lines) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const std::string& line : lines) {
            const auto equals = line.find('=');
            pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        folder_.Ini().ReplaceSection("Reminders", pairs);
    }
    // Reads the section back in file order, in the same "key=value" shape that At builds.
    std::vector<std::string> Stored() const {
        std::vector<std::string> lines;
        for (const auto& [key, value] : folder_.Ini().ReadSectionPairs("Reminders"))
            lines.push_back(key + "=" + value);
        return lines;
    }
    // Reports the name of any child that is not found, then returns whatever findChild gave.
    template <typename T>
    static T* Get(QWidget* form, const char* name) {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QString Cell(TEditRem& form, int row, int column) {
        QTableView* table = Get<QTableView>(&form, "StringGrid1");
        return table->model()->index(row, column).data().toString();
    }
    // Record texts in the form's current entry order, which follows any sorting.
    static std::vector<std::string> Messages(const TEditRem& form) {
        std::vector<std::string> texts;
        for (const EventListEntry& entry : form.Entries()) texts.push_back(entry.record.text);
        return texts;
    }
    static void SetField(TEditRem& form, const char* name, const QString& text) {
        Get<QLineEdit>(&form, name)->setText(text);
    }

    test::SettingsFolder folder_;
    // The fake "now": 8 March 2005, 09:00.
    FakeClock clock_{EncodeDate(2005, 3, 8) + EncodeTime(9, 0, 0)};
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    AppEvents events_;
    AppContext context_;
};

TEST_F(EventListFormTest, AnEmptySectionOpensWithNothingToPrintOrDelete) {
    TEditRem form(context_);
    EXPECT_EQ(form.Caption()->Title()->Text(), QStringLiteral("Events [0]"));
    EXPECT_EQ(form.size(), QSize(527, 486));
    EXPECT_FALSE(Get<QWidget>(&form, "PrintListButton")->isEnabled());
    EXPECT_FALSE(Get<QWidget>(&form, "DeleteButton")->isEnabled());
    EXPECT_TRUE(Get<QWidget>(&form, "FindButton")->isEnabled());
    EXPECT_FALSE(Get<QWidget>(&form, "MaskEdit1")->isEnabled()) << "no record open";
    EXPECT_FALSE(Get<QWidget>(&form, "Memo1")->isEnabled());
    EXPECT_EQ(form.SelectedRow(), std::nullopt);
}

// Today is 8 March, so the past 5 March record is skipped and row 1, 10 March, is selected.
TEST_F(EventListFormTest, OpensOnTheFirstRecordFromTodayWithItsCells) {
    WriteReminders({At(k5March2005, '0', "10000,0,9999,00000000,Past"),
                    At(k10March2005, '0', "11012,3,1430,4CDF0005,Gym"),
                    At(k20March2005, '0', "21010,0,9999,00000000,Spring")});
    TEditRem form(context_);
    EXPECT_EQ(form.Caption()->Title()->Text(), QStringLiteral("Events [3]"));
    EXPECT_EQ(form.SelectedRow(), 1u);
    // The leading and trailing blanks, as in "002 " and " 3", belong to the displayed cell text.
    const QStringList expected = {QStringLiteral("002 "),       QStringLiteral("03/10/2005"),
                                  QStringLiteral("14:30"),      QStringLiteral(" 3"),
                                  QStringLiteral("Gym"),        QStringLiteral("Reminder every 1 week"),
                                  QStringLiteral("03/15/1970"), QStringLiteral("05 times")};
    for (int column = 0; column < kEventColumnCount; ++column)
        EXPECT_EQ(Cell(form, 1, column), expected[column]);
    QTableView* table = Get<QTableView>(&form, "StringGrid1");
    EXPECT_EQ(table->horizontalHeader()->toolTip(),
              QStringLiteral("Click on any column header to sort the table.\nTitle will become boldface."));
    EXPECT_EQ(table->toolTip(), QString()) << "the hint belongs to the header row only";
    // Each row is the table font's height plus 3, and the table is sized to show only whole rows.
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(rowHeight, QFontMetrics(table->font()).height() + 3);
    EXPECT_EQ((table->height() - 4 - table->horizontalScrollBar()->height()) % rowHeight, 0) << "whole rows";
    EXPECT_LE(table->height(), 124);
    const QFontMetrics metrics(table->font());
    // The message column is at least as wide as its widest short text plus 5.
    EXPECT_GE(table->columnWidth(kMessageColumn), metrics.horizontalAdvance(QStringLiteral("Spring")) + 5);
}

// First click sorts by message ascending, second descending; the later date sort is stable, so
// within 5 March the descending order from before remains.
TEST_F(EventListFormTest, SortingTwiceThenSavingRenumbersEachDay) {
    WriteReminders({At(k5March2005, '0', "10000,0,9999,00000000,beta"),
                    At(k5March2005, '1', "10000,0,9999,00000000,alpha"),
                    At(k5March2005, '2', "10000,0,9999,00000000,gamma"),
                    At(k10March2005, '0', "10000,0,9999,00000000,delta")});
    TEditRem form(context_);
    int changed = 0;
    // Counts RemindersChanged signals; one save must raise exactly one.
    QObject::connect(&events_, &AppEvents::RemindersChanged, [&changed] { ++changed; });
    QTableView* table = Get<QTableView>(&form, "StringGrid1");
    form.ClickHeader(kMessageColumn);
    EXPECT_THAT(Messages(form), ElementsAre("alpha", "beta", "delta", "gamma"));
    EXPECT_TRUE(
        table->model()->headerData(kMessageColumn, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    form.ClickHeader(kMessageColumn);
    EXPECT_THAT(Messages(form), ElementsAre("gamma", "delta", "beta", "alpha"));
    EXPECT_FALSE(form.SortAscending());
    form.ClickHeader(kDateColumn);
    EXPECT_TRUE(form.SortAscending());
    EXPECT_FALSE(table->model()->headerData(kMessageColumn, Qt::Horizontal, Qt::FontRole).isValid())
        << "only the sorted column is bold";
    EXPECT_EQ(Cell(form, 0, kMessageColumn), QStringLiteral("gamma")) << "equal dates keep their order";
    // Gym, the second record, showed "002 ", so gamma, the third, keeps "003 " wherever sorting
    // moves it.
    EXPECT_EQ(Cell(form, 0, kNumberColumn), QStringLiteral("003 ")) << "numbers stay with their records";

    EXPECT_FALSE(form.Changed()) << "sorting changes no record";
    // After the date sort the rows are gamma, beta, alpha, delta, so row 3 is delta.
    form.DoubleClickRow(3);
    Get<QPlainTextEdit>(&form, "Memo1")->setPlainText(QStringLiteral("delta, edited"));
    form.PressOk();
    EXPECT_TRUE(form.Saved());
    EXPECT_EQ(changed, 1);
    EXPECT_THAT(Stored(), ElementsAre(At(k5March2005, '0', "10000,0,9999,00000000,alpha"),
                                      At(k5March2005, '1', "10000,0,9999,00000000,beta"),
                                      At(k5March2005, '2', "10000,0,9999,00000000,gamma"),
                                      At(k10March2005, '0', "10000,0,9999,00000000,delta, edited")));
}

// Only a plain left click on a header sorts; SortColumn -1 means no sort yet.
TEST_F(EventListFormTest, AHeaderClickWithAModifierOrTheRightButtonDoesNotSort) {
    WriteReminders(
        {At(k5March2005, '0', "10000,0,9999,00000000,b"), At(k10March2005, '0', "10000,0,9999,00000000,a")});
    TEditRem form(context_);
    form.show();
    QWidget* header = Get<QTableView>(&form, "StringGrid1")->horizontalHeader()->viewport();
    // Ten pixels into the message section's header, so the click lands on that column.
    const int x =
        Get<QTableView>(&form, "StringGrid1")->horizontalHeader()->sectionViewportPosition(kMessageColumn) +
        10;
    const auto click = [header, x](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        const QPointF at(x, 5);
        // Press carries the button in its buttons state; the release carries NoButton, as the
        // window system sends them.
        QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(header, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), button, Qt::NoButton,
                            modifiers);
        QApplication::sendEvent(header, &release);
    };
    click(Qt::LeftButton, Qt::ShiftModifier);
    click(Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(form.SortColumn(), -1);
    click(Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(form.SortColumn(), kMessageColumn);
    EXPECT_THAT(Messages(form), ElementsAre("a", "b"));
}

// A changed date moves the record when it is committed: 20 March sorts after 15 March.
TEST_F(EventListFormTest, EditingADateMovesTheRowAndKeepsItSelected) {
    WriteReminders({At(k5March2005, '0', "10000,0,9999,00000000,moves"),
                    At(k10March2005, '0', "10000,0,9999,00000000,tenth"),
                    At(DayNumber(2005, 3, 15), '0', "10000,0,9999,00000000,fifteenth")});
    TEditRem form(context_);
    form.DoubleClickRow(0);
    EXPECT_EQ(form.OpenRow(), 0u);
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit1")->text(), QStringLiteral("03")) << "month first";
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit2")->text(), QStringLiteral("05"));
    // The weekday label follows the date fields: 5 March 2005 is Saturday, the 20th Sunday, and
    // day 32 clears the label.
    EXPECT_EQ(Get<QLabel>(&form, "Label2")->text(), QStringLiteral("Sat"));
    SetField(form, "MaskEdit2", QStringLiteral("20"));
    EXPECT_EQ(Get<QLabel>(&form, "Label2")->text(), QStringLiteral("Sun"));
    SetField(form, "MaskEdit2", QStringLiteral("32"));
    EXPECT_EQ(Get<QLabel>(&form, "Label2")->text(), QString());
    SetField(form, "MaskEdit2", QStringLiteral("20"));
    form.ClickRow(1);
    EXPECT_EQ(form.OpenRow(), std::nullopt) << "a click commits and empties the panel";
    EXPECT_FALSE(Get<QWidget>(&form, "MaskEdit1")->isEnabled());
    EXPECT_THAT(Messages(form), ElementsAre("tenth", "fifteenth", "moves"));
    EXPECT_EQ(form.SelectedRow(), 2u);
    EXPECT_EQ(Cell(form, 2, kDateColumn), QStringLiteral("03/20/2005"));
    EXPECT_TRUE(form.Changed());
    EXPECT_TRUE(Stored().front().find("moves") != std::string::npos) << "nothing written before saving";
}

// One record loads every control of the panel; the type and repeat choices then switch other
// controls on and off.
TEST_F(EventListFormTest, ThePanelFollowsTheTypeAndRepeatRules) {
    WriteReminders({At(k10March2005, '0', "12B45,3,1430,4CDF0007,Anna")});
    TEditRem form(context_);
    form.DoubleClickRow(0);
    EXPECT_TRUE(Get<QRadioButton>(&form, "RadioButton3")->isChecked());
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox3")->currentText(), QStringLiteral("4th"));
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox4")->currentText(), QStringLiteral("Friday"));
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox6")->currentText(), QStringLiteral("November"));
    EXPECT_TRUE(Get<QCheckBox>(&form, "CheckBox3")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>(&form, "RadioButton5")->isChecked());
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit8")->text(), QStringLiteral("07"));
    EXPECT_TRUE(Get<QLineEdit>(&form, "MaskEdit8")->isEnabled());
    EXPECT_FALSE(Get<QDateEdit>(&form, "DateTimePicker2")->isEnabled());
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker2")->date(), QDate(2005, 12, 31));
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker1")->date(), QDate(1970, 3, 15));
    EXPECT_EQ(Get<QDateEdit>(&form, "DateTimePicker1")->displayFormat(), QStringLiteral("M/dd/yyyy"));
    EXPECT_TRUE(Get<QLineEdit>(&form, "MaskEdit6")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>(&form, "ComboBox5")->isEnabled()) << "no AM/PM on a 24-hour clock";

    Get<QComboBox>(&form, "ComboBox1")->setCurrentIndex(1);  // holiday
    EXPECT_FALSE(Get<QLineEdit>(&form, "MaskEdit4")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>(&form, "CheckBox2")->isEnabled());
    EXPECT_TRUE(Get<QRadioButton>(&form, "RadioButton2")->isEnabled());
    Get<QComboBox>(&form, "ComboBox1")->setCurrentIndex(2);  // bookmark
    EXPECT_FALSE(Get<QRadioButton>(&form, "RadioButton2")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>(&form, "CheckBox3")->isEnabled());
    Get<QComboBox>(&form, "ComboBox1")->setCurrentIndex(0);
    Get<QRadioButton>(&form, "RadioButton2")->setChecked(true);
    // Choosing RadioButton2 fills in a default of 1 years; RadioButton1 below clears the field
    // again.
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit5")->text(), QStringLiteral("1"));
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox2")->currentText(), QStringLiteral("years"));
    Get<QRadioButton>(&form, "RadioButton1")->setChecked(true);
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit5")->text(), QString());
    EXPECT_FALSE(Get<QCheckBox>(&form, "CheckBox3")->isEnabled());
    Get<QCheckBox>(&form, "CheckBox1")->setChecked(false);
    EXPECT_FALSE(Get<QLineEdit>(&form, "MaskEdit6")->isEnabled());

    Get<QAbstractButton>(&form, "MaskEdit4Up")->click();
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit4")->text(), QStringLiteral("04"));
    // 2078 is already at the top of the spin range, so Up leaves it unchanged.
    SetField(form, "MaskEdit3", QStringLiteral("2078"));
    Get<QAbstractButton>(&form, "MaskEdit3Up")->click();
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit3")->text(), QStringLiteral("2078"))
        << "spins stop at their bounds";
}

// One change that must make the commit fail, the message it should raise (empty for a beep only),
// the widget that should get focus, and the tab that should be shown.
struct CommitCase {
    const char* name;
    void (*change)(TEditRem&);
    const char* message;  // empty: a beep only
    const char* focus;
    int page;  // -1: unchanged
};

// Plain functions, because the cases hold captureless lambdas as function pointers.
void Set(TEditRem& form, const char* name, const char* text) {
    form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
}
// Turns on CheckBox3, then picks either the date limit or the count limit.
void Advanced(TEditRem& form, bool dateLimit) {
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->setChecked(true);
    form.findChild<QRadioButton*>(dateLimit ? QStringLiteral("RadioButton4") : QStringLiteral("RadioButton5"))
        ->setChecked(true);
}

TEST_F(EventListFormTest, EachCommitCheckKeepsTheRecordOpen) {
    // 2005 is not a leap year, so 29 February is invalid.
    const CommitCase cases[] = {
        {"29 February 2005",
         [](TEditRem& f) {
             Set(f, "MaskEdit1", "02");
             Set(f, "MaskEdit2", "29");
         },
         "Invalid Date", "MaskEdit1", -1},
        {"hour 24", [](TEditRem& f) { Set(f, "MaskEdit6", "24"); }, "", "MaskEdit6", -1},
        {"minute 60", [](TEditRem& f) { Set(f, "MaskEdit7", "60"); }, "", "MaskEdit7", -1},
        {"start 1900",
         [](TEditRem& f) {
             f.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
             f.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(1900, 6, 1));
         },
         "Start date out of range.", "DateTimePicker1", 1},
        {"limit on the event date",
         [](TEditRem& f) {
             Advanced(f, true);
             f.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(QDate(2005, 3, 10));
         },
         "Limit should be greather than event date.", "DateTimePicker2", 1},
        {"limit in 2100",
         [](TEditRem& f) {
             Advanced(f, true);
             f.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(QDate(2100, 1, 1));
         },
         "Limit date out of range.", "DateTimePicker2", 1},
        {"count 0",
         [](TEditRem& f) {
             Advanced(f, false);
             Set(f, "MaskEdit8", "0");
         },
         "Limit out of range.", "MaskEdit8", 1},
        {"empty count",
         [](TEditRem& f) {
             Advanced(f, false);
             Set(f, "MaskEdit8", "");
         },
         "Limit out of range.", "MaskEdit8", 1},
    };
    // A second row is needed so that ClickRow(1) is a click on another row, which tries to commit.
    WriteReminders({At(k10March2005, '0', "11012,0,1430,00000000,Gym"),
                    At(k20March2005, '0', "10000,0,9999,00000000,x")});
    for (const CommitCase& c : cases) {
        // A fresh form for each case, so no state from one case carries into the next; the file is
        // never saved.
        TEditRem form(context_);
        form.show();
        form.DoubleClickRow(0);
        c.change(form);
        // Cleared after opening the record, so only what the commit itself raises is counted.
        prompt_.Clear();
        sound_.beeps = 0;
        form.ClickRow(1);
        EXPECT_EQ(form.OpenRow(), 0u) << c.name;
        if (*c.message) {
            EXPECT_THAT(prompt_.Texts(), ElementsAre(c.message)) << c.name;
            EXPECT_EQ(prompt_.Log().front().messageKind, MessageKind::Warning) << c.name;
        } else {
            EXPECT_TRUE(prompt_.Texts().empty()) << c.name;
            EXPECT_EQ(sound_.beeps, 1) << c.name;
        }
        EXPECT_EQ(form.focusWidget(), form.findChild<QWidget*>(QString::fromLatin1(c.focus))) << c.name;
        if (c.page >= 0) {
            EXPECT_EQ(form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), c.page);
        }
        EXPECT_FALSE(form.Changed()) << c.name;
        form.DoubleClickRow(1);
        // While a commit fails, a double click on another row opens nothing else.
        EXPECT_EQ(form.OpenRow(), 0u) << c.name << ": a failed commit opens no other record";
        prompt_.Clear();
        form.PressOk();
        EXPECT_FALSE(form.Saved()) << c.name << ": nothing is saved after a failed commit";
        form.hide();
    }
    // No case wrote anything; the original first record is unchanged.
    EXPECT_EQ(Stored().front(), At(k10March2005, '0', "11012,0,1430,00000000,Gym"));
}

TEST_F(EventListFormTest, DeletingThenClosingAsksToSave) {
    WriteReminders({At(k10March2005, '0', "10000,0,9999,00000000,first"),
                    At(k20March2005, '0', "10000,0,9999,00000000,second")});
    const std::vector<std::string> before = Stored();
    {
        TEditRem form(context_);
        form.show();
        form.SelectRow(0);
        // The first confirmation is refused, the second accepted; both show the same question.
        prompt_.QueueAnswer(false);
        form.PressDelete();
        EXPECT_EQ(form.Entries().size(), 2u) << "Cancel keeps the record";
        prompt_.QueueAnswer(true);
        form.PressDelete();
        EXPECT_THAT(prompt_.Texts(), ElementsAre("Delete \"first\"?", "Delete \"first\"?"));
        EXPECT_THAT(Messages(form), ElementsAre("second"));
        EXPECT_EQ(form.SelectedRow(), 0u);
        EXPECT_EQ(form.Caption()->Title()->Text(), QStringLiteral("Events [1]"));
        prompt_.Clear();
        prompt_.QueueAnswer(QuestionAnswer::No);
        // The caption's close button asks about saving; answering No closes without writing.
        form.Caption()->CloseButton()->click();
        EXPECT_THAT(prompt_.Texts(), ElementsAre("    Save changes to disk?    "));
        EXPECT_EQ(prompt_.Log().back().buttons, QuestionButtons::YesNoCancel);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(Stored(), before) << "No leaves the file untouched";
    {
        TEditRem form(context_);
        form.show();
        form.SelectRow(1);
        prompt_.QueueAnswer(true);
        form.PressDelete();
        prompt_.Clear();
        prompt_.QueueAnswer(QuestionAnswer::Yes);
        // reject() stands for Escape; answering Yes saves before closing.
        form.reject();  // Escape
        EXPECT_THAT(prompt_.Texts(), ElementsAre("    Save changes to disk?    "));
        EXPECT_TRUE(form.Saved());
    }
    EXPECT_THAT(Stored(), ElementsAre(At(k10March2005, '0', "10000,0,9999,00000000,first")));
}

// With no row selected, Delete shows an information box and plays the exclamation sound instead of
// asking.
TEST_F(EventListFormTest, DeleteWithoutASelectionAsksForOne) {
    WriteReminders({At(k10March2005, '0', "10000,0,9999,00000000,first")});
    TEditRem form(context_);
    Get<QTableView>(&form, "StringGrid1")->clearSelection();
    form.PressDelete();
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0].text, "Please select an event first.");
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Information);
    EXPECT_THAT(sound_.events, ElementsAre("SystemExclamation"));
}

// Search ignores case by default, so "dentist" matches row 0 "Dentist" and row 2 "dentist again".
TEST_F(EventListFormTest, FindStopsAfterTheLastMatch) {
    WriteReminders({At(k5March2005, '0', "10000,0,9999,00000000,Dentist"),
                    At(k10March2005, '0', "10000,0,9999,00000000,Gym"),
                    At(k20March2005, '0', "10000,0,9999,00000000,dentist again")});
    TEditRem form(context_);
    FindDialog* dialog = form.OpenFindDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Edit()->setText(QStringLiteral("dentist"));
    // The first search goes through the dialog's own button and signal.
    dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
    EXPECT_EQ(form.SelectedRow(), 0u);
    form.FindNext(QStringLiteral("dentist"), false);
    EXPECT_EQ(form.SelectedRow(), 2u) << "the last row";
    form.FindNext(QStringLiteral("dentist"), false);
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Search string \"dentist\" not found."));
    EXPECT_EQ(prompt_.Log()[0].title, "Orvanto");
    EXPECT_EQ(form.SelectedRow(), 2u) << "no wrap to the top";
    // Still past the last row, a case-sensitive search also misses, with a second message.
    form.FindNext(QStringLiteral("dentist"), true);
    EXPECT_EQ(prompt_.Texts().size(), 2u) << "still no wrap, whatever the case option";
    form.OpenFindDialog();
    form.FindNext(QStringLiteral("dentist"), true);
    // Reopening the dialog starts again from the top; with match case, "Dentist" in row 0 is
    // skipped and row 2 matches.
    EXPECT_EQ(form.SelectedRow(), 2u) << "opening the dialog starts from the top; match case skips row 0";
    form.FindNext(QStringLiteral("gym"), false);
    EXPECT_EQ(form.SelectedRow(), 1u) << "a new text starts at the top";
}

TEST_F(EventListFormTest, MouseClicksOnTheTableOpenAndCommit) {
    WriteReminders({At(k10March2005, '0', "10000,0,9999,00000000,first"),
                    At(k20March2005, '0', "10000,0,9999,00000000,second")});
    TEditRem form(context_);
    form.show();
    QTableView* table = Get<QTableView>(&form, "StringGrid1");
    QWidget* viewport = table->viewport();
    const QPoint at = table->visualRect(table->model()->index(0, kMessageColumn)).center();
    const auto send = [viewport, at](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // Press, release, double click, release: the press opens nothing, and the double click opens
    // the record.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(form.OpenRow(), 0u) << "the release after a double click keeps the record open";
    EXPECT_EQ(Get<QPlainTextEdit>(&form, "Memo1")->toPlainText(), QStringLiteral("first"));
    Get<QPlainTextEdit>(&form, "Memo1")->setPlainText(QStringLiteral("first, changed"));
    // A single click, even on the open row, commits the edit into the table and empties the panel.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(form.OpenRow(), std::nullopt);
    EXPECT_EQ(Cell(form, 0, kMessageColumn), QStringLiteral("first, changed"));
    form.PressOk();
    EXPECT_EQ(Stored().front(), At(k10March2005, '0', "10000,0,9999,00000000,first, changed"));
}

// Thirty extra rows give the table vertical scrolling, and the 300-character message makes its
// column wider than the viewport.
TEST_F(EventListFormTest, AClickOnAMessageWiderThanTheTableDoesNotSlideTheColumns) {
    std::vector<std::string> lines = {
        At(k10March2005, '0', "10000,0,9999,00000000," + std::string(300, 'w'))};
    for (int day = 0; day < 30; ++day)
        lines.push_back(At(k20March2005 + day, '0', "10000,0,9999,00000000,row " + std::to_string(day)));
    WriteReminders(lines);
    TEditRem form(context_);
    form.show();
    QTableView* table = Get<QTableView>(&form, "StringGrid1");
    ASSERT_GT(table->columnWidth(kMessageColumn), table->viewport()->width());
    QScrollBar* sideways = table->horizontalScrollBar();
    table->scrollToTop();
    ASSERT_EQ(sideways->value(), 0);

    const QRect cell = table->visualRect(table->model()->index(0, kMessageColumn));
    const QPoint at(cell.left() + 10, cell.center().y());
    ASSERT_TRUE(table->viewport()->rect().contains(at));
    QWidget* viewport = table->viewport();
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                        std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // The view brings a pressed cell into view once the time of a double
    // click has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(form.SelectedRow(), 0u);
    EXPECT_EQ(sideways->value(), 0) << "the columns stay where they were";

    // A row found further down is brought into view, up and down only.
    sideways->setValue(sideways->maximum() / 2);
    form.FindNext(QStringLiteral("row 29"), false);
    // "row 29" is the 31st record (the wide row on 10 March comes first), so it sits at index 30.
    ASSERT_EQ(form.SelectedRow(), 30u);
    const QRect found = table->visualRect(table->model()->index(30, 0));
    EXPECT_GE(found.top(), 0);
    EXPECT_LE(found.bottom(), viewport->height());
    EXPECT_EQ(sideways->value(), sideways->maximum() / 2);
}

TEST_F(EventListFormTest, TwelveHourTimesAndACancelledCloseKeepTheFile) {
    // Twelve-hour style: the stored time shows as "12:15a" in the table and as hour 12 with AM in
    // the panel.
    context_.timeStyle.twelveHour = true;
    WriteReminders({At(k10March2005, '0', "10000,0,0015,00000000,night")});
    const std::vector<std::string> before = Stored();
    TEditRem form(context_);
    EXPECT_EQ(Cell(form, 0, kTimeColumn), QStringLiteral("12:15a"));
    form.DoubleClickRow(0);
    EXPECT_EQ(Get<QLineEdit>(&form, "MaskEdit6")->text(), QStringLiteral("12"));
    EXPECT_EQ(Get<QComboBox>(&form, "ComboBox5")->currentText(), QStringLiteral("AM"));
    // Choosing PM and hour 03; the double click commits this into the row before the cancel.
    Get<QComboBox>(&form, "ComboBox5")->setCurrentIndex(1);
    SetField(form, "MaskEdit6", QStringLiteral("03"));
    form.DoubleClickRow(0);
    EXPECT_EQ(Cell(form, 0, kTimeColumn), QStringLiteral("03:15p"));
    prompt_.Clear();
    prompt_.QueueAnswer(QuestionAnswer::No);
    // CancelButton2 asks about saving; No closes with the file unchanged.
    Get<QAbstractButton>(&form, "CancelButton2")->click();
    EXPECT_THAT(prompt_.Texts(), ElementsAre("    Save changes to disk?    "));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Stored(), before);
}

TEST_F(EventListFormTest, AnyOtherCloseCommitsFirstAndEnterIsOk) {
    WriteReminders({At(k10March2005, '0', "10000,0,9999,00000000,first")});
    {
        TEditRem form(context_);
        form.show();
        form.DoubleClickRow(0);
        // The day is set before the month; 31 February is invalid, so close() first tries to
        // commit, fails, and stays open.
        SetField(form, "MaskEdit2", QStringLiteral("31"));
        SetField(form, "MaskEdit1", QStringLiteral("02"));
        EXPECT_FALSE(form.close()) << "an invalid record keeps the window open";
        EXPECT_THAT(prompt_.Texts(), ElementsAre("Invalid Date"));
        EXPECT_TRUE(form.isVisible());
        // Month 03 makes 31 March valid; the commit succeeds and the save question follows.
        SetField(form, "MaskEdit1", QStringLiteral("03"));
        prompt_.Clear();
        prompt_.QueueAnswer(QuestionAnswer::Yes);
        EXPECT_TRUE(form.close());
        EXPECT_THAT(prompt_.Texts(), ElementsAre("    Save changes to disk?    "));
    }
    EXPECT_THAT(Stored(), ElementsAre(At(DayNumber(2005, 3, 31), '0', "10000,0,9999,00000000,first")));
    {
        TEditRem form(context_);
        form.show();
        form.DoubleClickRow(0);
        Get<QPlainTextEdit>(&form, "Memo1")->setPlainText(QStringLiteral("by Enter"));
        // Return sent to the form works as OK: it commits, saves and closes.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        EXPECT_TRUE(form.Saved());
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_THAT(Stored(), ElementsAre(At(DayNumber(2005, 3, 31), '0', "10000,0,9999,00000000,by Enter")));
}

// While the window is open a script imports three events and two alarms
// are answered (a one-time alarm consumed, a daily one moved to tomorrow).
class EventListSecondWriterTest : public EventListFormTest {
protected:
    // The two alarm records the other writer answers, and the record that replaces the daily one
    // on the next day.
    const std::string once_ = At(k10March2005, '0', "10000,0,0900,00000000,once");
    const std::string daily_ = At(k10March2005, '1', "11013,0,1000,00000000,daily");
    const std::string tomorrow_ = At(k10March2005 + 1, '0', "11013,0,1000,00000000,daily");

    void SetUp() override {
        WriteReminders({once_, daily_, At(k20March2005, '0', "10000,0,9999,00000000,to edit"),
                        At(k20March2005, '1', "10000,0,9999,00000000,to delete")});
    }
    // A second IniFile on the same path adds three 1 April imports, drops once_, and replaces
    // daily_ with tomorrow_, all while the form still holds the old four records.
    void SecondWriterActs() {
        IniFile other(folder_.Path());
        for (char c : {'0', '1', '2'})
            other.WriteString("Reminders", std::to_string(DayNumber(2005, 4, 1)) + "/" + c,
                              std::string("10000,0,9999,00000000,imported ") + c);
        ApplyReminderChanges(other,
                             {ReminderChange{once_, {}, true}, ReminderChange{daily_, {tomorrow_}, true}});
    }
    // Raw bytes, so the OK-without-edits case can be compared byte for byte.
    std::string FileText() const {
        QFile file(QString::fromStdString(folder_.Path()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
};

TEST_F(EventListSecondWriterTest, OkWithNothingEditedLeavesTheFileAsTheOtherWriterLeftIt) {
    TEditRem form(context_);
    form.show();
    ASSERT_EQ(form.Entries().size(), 4u);
    SecondWriterActs();
    const std::string afterOtherWriter = FileText();
    int changed = 0;
    QObject::connect(&events_, &AppEvents::RemindersChanged, [&changed] { ++changed; });
    // With nothing edited, OK closes without saving and raises no RemindersChanged.
    QTest::mouseClick(Get<QWidget>(&form, "OKButton"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(FileText(), afterOtherWriter) << "byte for byte";
    EXPECT_THAT(Stored(), ElementsAre(tomorrow_, At(k20March2005, '0', "10000,0,9999,00000000,to delete"),
                                      At(k20March2005, '1', "10000,0,9999,00000000,to edit"),
                                      At(DayNumber(2005, 4, 1), '0', "10000,0,9999,00000000,imported 0"),
                                      At(DayNumber(2005, 4, 1), '1', "10000,0,9999,00000000,imported 1"),
                                      At(DayNumber(2005, 4, 1), '2', "10000,0,9999,00000000,imported 2")));
}

// Edits, a delete and an edit of a record the other writer moved are merged into the file the
// other writer left.
TEST_F(EventListSecondWriterTest, OkAppliesOnlyTheWindowsChanges) {
    TEditRem form(context_);
    form.show();
    SecondWriterActs();
    const auto rowOf = [&form](const std::string& text) {
        const std::vector<std::string> texts = Messages(form);
        return static_cast<int>(std::find(texts.begin(), texts.end(), text) - texts.begin());
    };
    form.DoubleClickRow(rowOf("to edit"));
    Get<QPlainTextEdit>(&form, "Memo1")->setPlainText(QStringLiteral("edited here"));
    form.ClickRow(0);
    form.DoubleClickRow(rowOf("daily"));  // answered meanwhile by the other writer
    Get<QPlainTextEdit>(&form, "Memo1")->setPlainText(QStringLiteral("daily, edited here"));
    form.ClickRow(0);
    form.SelectRow(rowOf("to delete"));
    // Ok here confirms the delete.
    prompt_.QueueAnswer(QuestionAnswer::Ok);
    form.PressDelete();
    ASSERT_EQ(form.Entries().size(), 3u);
    QTest::mouseClick(Get<QWidget>(&form, "OKButton"), Qt::LeftButton);
    EXPECT_TRUE(form.Saved());
    const std::vector<std::string> stored = Stored();
    EXPECT_EQ(stored.size(), 6u) << "every record counted";
    EXPECT_THAT(stored, ElementsAre(At(k10March2005, '0', "11013,0,1000,00000000,daily, edited here"),
                                    tomorrow_, At(k20March2005, '0', "10000,0,9999,00000000,edited here"),
                                    At(DayNumber(2005, 4, 1), '0', "10000,0,9999,00000000,imported 0"),
                                    At(DayNumber(2005, 4, 1), '1', "10000,0,9999,00000000,imported 1"),
                                    At(DayNumber(2005, 4, 1), '2', "10000,0,9999,00000000,imported 2")))
        << "the answered one-time alarm stays gone, tomorrow's occurrence stays, the user's edit is kept";
}

// The save question with the real message box: Yes saves, No discards,
// Cancel and Escape go back to the window with every edit still there.
TEST_F(EventListFormTest, TheSaveQuestionOffersYesNoAndCancelAndLosesNothingOnCancel) {
    using B = QMessageBox::StandardButton;
    // answer is given to the second box, the save question; closed and saved are the expected
    // results.
    struct Case {
        const char* name;
        B answer;
        bool closed;
        bool saved;
    };
    const Case cases[] = {
        {"Yes", B::Yes, true, true},
        {"No", B::No, true, false},
        {"Cancel", B::Cancel, false, false},
        {"Escape", test::kPressEscape, false, false},
    };
    const std::vector<std::string> original = {At(k10March2005, '0', "10000,0,9999,00000000,first"),
                                               At(k20March2005, '0', "10000,0,9999,00000000,second")};
    const std::vector<std::string> edited = {At(k20March2005, '0', "10000,0,9999,00000000,second, edited")};
    // Real message boxes, answered in order by BoxAnswerer: Ok for the delete confirmation, then
    // the case's answer to the save question.
    MessagePrompt boxes;
    context_.prompt = &boxes;
    for (const Case& c : cases) {
        WriteReminders(original);
        TEditRem form(context_);
        form.show();
        form.activateWindow();
        test::BoxAnswerer answerer({B::Ok, c.answer});
        form.SelectRow(0);
        form.PressDelete();
        form.DoubleClickRow(0);
        Get<QPlainTextEdit>(&form, "Memo1")->setPlainText(QStringLiteral("second, edited"));
        form.ClickRow(0);
        // Escape on the form brings the save question because the window has unsaved changes.
        QTest::keyClick(&form, Qt::Key_Escape);
        ASSERT_EQ(answerer.Seen().size(), 2u) << c.name;
        EXPECT_EQ(answerer.Seen()[1].text, "    Save changes to disk?    ");
        EXPECT_THAT(answerer.Seen()[1].buttons, ::testing::UnorderedElementsAre(B::Yes, B::No, B::Cancel));
        EXPECT_EQ(form.isVisible(), !c.closed) << c.name;
        EXPECT_EQ(Stored(), c.saved ? edited : original) << c.name;
        // Cancel and Escape leave the window open; the edits must still be there and must save
        // later with OK.
        if (c.closed) continue;
        EXPECT_TRUE(form.Changed()) << c.name << ": nothing lost";
        EXPECT_THAT(Messages(form), ElementsAre("second, edited")) << c.name;
        QTest::mouseClick(Get<QWidget>(&form, "OKButton"), Qt::LeftButton);
        EXPECT_EQ(Stored(), edited) << c.name << ": saved later with OK";
    }
}

// After "not found" the find box has the keyboard again: Enter searches
// again and never presses the window's "&OK" behind the user's back.
TEST_F(EventListFormTest, EnterAfterANotFoundMessageSearchesAgain) {
    WriteReminders({At(k10March2005, '0', "10000,0,9999,00000000,first"),
                    At(k20March2005, '0', "10000,0,9999,00000000,second")});
    const std::vector<std::string> before = Stored();
    MessagePrompt boxes;
    context_.prompt = &boxes;
    TEditRem form(context_);
    form.show();
    form.activateWindow();
    form.SelectRow(0);
    // Three Oks: the delete confirmation and two "not found" boxes.
    test::BoxAnswerer answerer({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
    form.PressDelete();
    FindDialog* dialog = form.OpenFindDialog();
    QTest::keyClicks(dialog->Edit(), QStringLiteral("nowhere"));
    QTest::keyClick(dialog->Edit(), Qt::Key_Return);
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].text, "Search string \"nowhere\" not found.");
    // The window system hands the focus over after the box has gone.
    for (int wait = 0; wait < 50 && QApplication::focusWidget() == nullptr; ++wait) QTest::qWait(10);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(answerer.Seen().size(), 3u) << "searched again";
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(Stored(), before);
}

TEST_F(EventListFormTest, FindIgnoresTheCaseOfEveryLetter) {
    WriteReminders(
        {At(k10March2005, '0', "10000,0,9999,00000000,Gym"),
         At(k20March2005, '0', "10000,0,9999,00000000,\u00C9lan vital \u0394\u03AD\u03BB\u03C4\u03B1")});
    TEditRem form(context_);
    form.FindNext(QStringLiteral("\u00E9lan"), false);
    EXPECT_EQ(form.SelectedRow(), 1u);
    // A new search text starts again from the top, so row 1 is found again without a message.
    form.FindNext(QStringLiteral("\u03B4\u03AD\u03BB\u03C4\u03B1"), false);
    EXPECT_EQ(form.SelectedRow(), 1u);
    EXPECT_TRUE(prompt_.Texts().empty());
    // With match case, the lowercase é no longer matches the capital É.
    form.FindNext(QStringLiteral("\u00E9lan"), true);
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Search string \"\u00E9lan\" not found.")) << "match case";
}

// A click on another row commits the open record; when the commit moves the
// record, the moved record stays selected (not the row now under the
// pointer), and "&Delete" offers that one.
TEST_F(EventListFormTest, AClickThatMovesTheOpenRecordKeepsItSelected) {
    // The date change below moves "moves" from first to last when it is committed.
    WriteReminders({At(k5March2005, '0', "10000,0,9999,00000000,moves"),
                    At(k10March2005, '0', "10000,0,9999,00000000,tenth"),
                    At(DayNumber(2005, 3, 15), '0', "10000,0,9999,00000000,fifteenth")});
    TEditRem form(context_);
    form.show();
    QTableView* table = Get<QTableView>(&form, "StringGrid1");
    QWidget* viewport = table->viewport();
    const auto rowCentre = [table](int row) {
        return table->visualRect(table->model()->index(row, kMessageColumn)).center();
    };
    // A double click as the window system delivers it: press, release,
    // press, double click, release.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(rowCentre(0)),
                            viewport->mapToGlobal(QPointF(rowCentre(0))), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(viewport, &doubleClick);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
    ASSERT_EQ(form.OpenRow(), 0u);
    SetField(form, "MaskEdit2", QStringLiteral("20"));
    // Waits out the double-click time so the next click counts as a single click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(viewport, rowCentre(1));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    // Lets the view finish its delayed handling of the click before the selection is checked.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_THAT(Messages(form), ElementsAre("tenth", "fifteenth", "moves"));
    ASSERT_EQ(form.SelectedRow(), 2u);
    prompt_.Clear();
    // Refusing the delete keeps the records; only the question text is checked.
    prompt_.QueueAnswer(false);
    form.PressDelete();
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Delete \"moves\"?"));
}

}  // namespace
}  // namespace orvanto
