// TPrintBox driven offscreen by the names of its controls: the settings it
// opens with, the enabling rules, the range label, the corrections of the
// boxes, and "&Print" into a PDF file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/serial_date.h"
#include "core/clock.h"
#include "core/scripted_prompt.h"
#include "ui/printing/print_box.h"
#include "ui/printing/print_box_rules.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

// Runs a shell command through popen and returns everything it writes to standard output. If the
// pipe cannot be opened, the result is an empty string, so a later find on it simply fails its
// expectation. Every caller here sends stderr to /dev/null, so only the tool's normal output is
// searched.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    // The loop below appends chunks of up to 4096 bytes until fread returns zero, so output of any
    // length is collected.
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The exit status from pclose is not examined, so a missing tool shows up only as empty
    // output.
    pclose(pipe);
    return out;
}

// Each test gets a fresh settings folder, a fixed clock, a scripted prompt and a counting sound,
// all reached through one AppContext from which every box is built.
class PrintBoxTest : public ::testing::Test {
protected:
    // The body runs after all members exist. It points context_ at this test's own settings path,
    // clock, prompt and sound, so a box reads and writes only this test's files, and its messages
    // and beeps land where the tests can inspect them.
    PrintBoxTest() {
        test::Application();
        context_.settingsPath = settings_.Path();
        context_.clock = &clock_;
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        // The bias function returns 0 for either argument, so no time-zone offset enters any date
        // the box computes.
        context_.timeZoneBias = [](bool) { return 0; };
    }

    // The box answers the file question of a print to a PDF file with the
    // name it suggests (the printer's file), recording each question.
    std::unique_ptr<TPrintBox> OpenBox(int month = 2, int year = 2015) {
        // Month and year default to February 2015, the same month as the fake clock's day.
        auto box = std::make_unique<TPrintBox>(context_, month, year);
        // Each file question is recorded in suggested_ and answered with the front of answers_.
        // Once that queue is empty, the suggested name itself is returned, so tests that queue
        // nothing print into the printer's own file. A queued std::nullopt is returned as is,
        // which the cancelling test relies on.
        box->SetFileChooser([this](const std::string& suggested) -> std::optional<std::string> {
            suggested_.push_back(suggested);
            if (answers_.empty()) return suggested;
            // The answer is copied out before the erase, which would otherwise destroy the element
            // being returned.
            const std::optional<std::string> answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        });
        return box;
    }

    template <typename T>
    static T* Find(const TPrintBox& box, const char* name) {
        // findChild searches children at any depth by object name. A missing name is reported,
        // with that name, as a non-fatal failure, and nullptr is returned.
        T* widget = box.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Sends a synthetic focus-out straight to the widget, without moving real focus, so the box
    // runs its leave-time correction as if the user had tabbed away; the box need not even be
    // shown.
    static void Leave(QWidget* widget) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }

    // Tests read back the saved choices through settings_.Ini() from the same folder whose path
    // feeds context_.
    test::SettingsFolder settings_;
    std::vector<std::string> suggested_;
    // One answer is taken from the front per file question; tests refill the queue before each
    // box.
    std::vector<std::optional<std::string>> answers_;  // then: the suggested name
    // The clock stands half a unit past EncodeDate(2015, 2, 16), so the test day is fixed in
    // February 2015 whatever the real date is.
    FakeClock clock_{EncodeDate(2015, 2, 16) + 0.5};
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    // Declared last, so it is constructed after the objects the constructor points it at.
    AppContext context_;
};

// Nothing is written to settings first, so every expectation here is a default: Month layout,
// moon, holy and event checked, colours off, both placements Inside, and count 1.
TEST_F(PrintBoxTest, OpensWithTheDefaultsOfANewFile) {
    auto box = OpenBox(2, 2015);
    EXPECT_EQ(box->size(), QSize(400, 329));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Print  [Default Printer]"));
    // The static caption with no printer matches the title of a box given none; with a PDF printer
    // the bracket reads differently, as the print test shows.
    EXPECT_EQ(TPrintBox::CaptionText(nullptr), QStringLiteral("Print  [Default Printer]"));
    EXPECT_TRUE(Find<BevelButton>(*box, "MonthBut")->isChecked());
    for (const char* name : {"MoonBox", "HolyBox", "EventBox"})
        EXPECT_TRUE(Find<QCheckBox>(*box, name)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*box, "ColorBox")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*box, "HolyInside")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*box, "EventInside")->isChecked());
    // The month argument 2 selects the second entry, "February".
    EXPECT_EQ(Find<QComboBox>(*box, "MonthList")->currentText(), QStringLiteral("February"));
    EXPECT_EQ(Find<QLineEdit>(*box, "YearEdit")->text(), QStringLiteral("2015"));
    EXPECT_EQ(Find<QLineEdit>(*box, "CountEdit")->text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLabel>(*box, "CountLabel")->text(), QStringLiteral("Month"));
    EXPECT_EQ(Find<QGroupBox>(*box, "OptionsGroup")->title(), QStringLiteral(" Print Options "));
    EXPECT_EQ(Find<QGroupBox>(*box, "StartGroup")->title(), QStringLiteral(" Start &From "));
    EXPECT_EQ(Find<QGroupBox>(*box, "RangeGroup")->title(), QStringLiteral(" Ra&nge "));
    EXPECT_EQ(Find<BevelButton>(*box, "PrintBut")->text(), QStringLiteral("&Print"));
    EXPECT_EQ(Find<BevelButton>(*box, "CancelBut")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(Find<BevelButton>(*box, "SetupBut")->text(), QStringLiteral("Printer &Setup"));
    // The layout buttons answer Alt+M, Alt+Y and Alt+A and carry their pictures.
    const struct {
        const char* name;
        const char* keys;
    } layouts[] = {{"MonthBut", "Alt+M"}, {"YearBut", "Alt+Y"}, {"CardBut", "Alt+A"}};
    for (const auto& layout : layouts) {
        const auto* button = Find<BevelButton>(*box, layout.name);
        // Building the expected sequence from text such as "Alt+M" compares the shortcut
        // independently of key codes.
        EXPECT_EQ(button->shortcut(), QKeySequence(QString::fromLatin1(layout.keys)));
        EXPECT_TRUE(button->HasGlyph());
    }
    // Every control lies inside the window.
    for (const QWidget* child : box->findChildren<QWidget*>()) {
        // Only visible direct children are checked. Widgets inside group boxes are skipped because
        // their geometry is relative to their own parent, not to the box.
        if (!child->isVisibleTo(box.get()) || child->parentWidget() != box.get()) continue;
        EXPECT_TRUE(QRect(QPoint(0, 0), box->size()).contains(child->geometry()))
            << child->objectName().toStdString();
    }
}

TEST_F(PrintBoxTest, OpensWithTheSavedChoices) {
    IniFile ini = settings_.Ini();
    // The [Print] section is written before the box exists because the box reads it on
    // construction. LastType 1 opens the Year layout, which disables the month list and names the
    // range unit "Year".
    ini.WriteInteger("Print", "LastType", 1);
    ini.WriteBool("Print", "PrintMoon", false);
    ini.WriteBool("Print", "PrintHoly", false);
    auto box = OpenBox();
    EXPECT_TRUE(Find<BevelButton>(*box, "YearBut")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*box, "MoonBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*box, "HolyBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*box, "EventBox")->isChecked());
    EXPECT_FALSE(Find<QComboBox>(*box, "MonthList")->isEnabled());
    EXPECT_EQ(Find<QLabel>(*box, "CountLabel")->text(), QStringLiteral("Year"));

    // Seven is outside 0 and 1 yet opens the Card layout, like the -3 in the rules test.
    ini.WriteInteger("Print", "LastType", 7);
    // A second box opened while the first still exists reads the updated value.
    auto card = OpenBox();
    EXPECT_TRUE(Find<BevelButton>(*card, "CardBut")->isChecked());
}

TEST_F(PrintBoxTest, LayoutsAndOptionsEnableTheirControls) {
    auto box = OpenBox();
    auto* holy = Find<QCheckBox>(*box, "HolyBox");
    auto* holyPlacement = Find<QWidget>(*box, "HolyPlacement");
    auto* eventPlacement = Find<QWidget>(*box, "EventPlacement");
    auto* monthList = Find<QComboBox>(*box, "MonthList");
    auto* moon = Find<QCheckBox>(*box, "MoonBox");

    // Year: month list off, moon still on, and both placement groups off.
    Find<BevelButton>(*box, "YearBut")->click();
    EXPECT_FALSE(monthList->isEnabled());
    EXPECT_TRUE(moon->isEnabled());
    EXPECT_FALSE(holyPlacement->isEnabled());
    EXPECT_FALSE(eventPlacement->isEnabled());

    // Card turns off all three option boxes but leaves colour on. Clicking it also unchecks
    // MonthBut, so the layout buttons act as one exclusive group.
    Find<BevelButton>(*box, "CardBut")->click();
    EXPECT_FALSE(monthList->isEnabled());
    for (const char* name : {"MoonBox", "HolyBox", "EventBox"})
        EXPECT_FALSE(Find<QCheckBox>(*box, name)->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(*box, "ColorBox")->isEnabled());
    EXPECT_FALSE(Find<BevelButton>(*box, "MonthBut")->isChecked());

    Find<BevelButton>(*box, "MonthBut")->click();
    EXPECT_TRUE(monthList->isEnabled());
    EXPECT_TRUE(holyPlacement->isEnabled());
    // Unchecking holy disables only the holy placement; the event placement stays enabled.
    holy->setChecked(false);
    EXPECT_FALSE(holyPlacement->isEnabled());
    EXPECT_TRUE(eventPlacement->isEnabled());
    // A placement chosen while its group is disabled survives re-enabling; checking holy again
    // does not reset the radio buttons.
    Find<QRadioButton>(*box, "HolyBoth")->setChecked(true);
    holy->setChecked(true);
    EXPECT_TRUE(Find<QRadioButton>(*box, "HolyBoth")->isChecked());
}

TEST_F(PrintBoxTest, TheRangeLabelFollowsLayoutAndCount) {
    auto box = OpenBox();
    auto* count = Find<QLineEdit>(*box, "CountEdit");
    auto* label = Find<QLabel>(*box, "CountLabel");
    // The label updates on the text change itself, without leaving the box. It is singular for 1
    // and plural otherwise, with "Month" for Month and "Year" for both Year and Card.
    count->setText(QStringLiteral("2"));
    EXPECT_EQ(label->text(), QStringLiteral("Months"));
    Find<BevelButton>(*box, "CardBut")->click();
    EXPECT_EQ(label->text(), QStringLiteral("Years"));
    count->setText(QStringLiteral("1"));
    EXPECT_EQ(label->text(), QStringLiteral("Year"));
    // Starting from 1, one click gives 2. Twenty more clicks stop at 12, the top of the count
    // range.
    Find<RoundButton>(*box, "CountUp")->click();
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    for (int i = 0; i < 20; ++i) Find<RoundButton>(*box, "CountUp")->click();
    EXPECT_EQ(count->text(), QStringLiteral("12"));
    EXPECT_EQ(RangeLabel(CalendarLayout::Month, 12), "Months");
}

TEST_F(PrintBoxTest, LeavingTheBoxesCorrectsThem) {
    auto box = OpenBox(2, 2015);
    auto* year = Find<QLineEdit>(*box, "YearEdit");
    auto* count = Find<QLineEdit>(*box, "CountEdit");
    // Each row types the same text into both boxes. The year box keeps only 1753 through 2078;
    // anything else, including empty or non-numeric text, becomes 2015 rather than the last
    // accepted year, as the row after "2078" shows. The count box keeps 1 through 12 and otherwise
    // becomes 1.
    const struct {
        const char* typed;
        const char* year;
        const char* count;
    } cases[] = {{"abc", "2015", "1"},  {"1752", "2015", "1"}, {"2079", "2015", "1"}, {"", "2015", "1"},
                 {"1753", "1753", "1"}, {"2078", "2078", "1"}, {"12", "2015", "12"},  {"13", "2015", "1"},
                 {"0", "2015", "1"},    {"7", "2015", "7"}};
    // Per row, the year is corrected before the count; the two boxes are checked independently.
    for (const auto& c : cases) {
        year->setText(QString::fromLatin1(c.typed));
        Leave(year);
        EXPECT_EQ(year->text(), QString::fromLatin1(c.year)) << c.typed;
        count->setText(QString::fromLatin1(c.typed));
        Leave(count);
        EXPECT_EQ(count->text(), QString::fromLatin1(c.count)) << c.typed;
    }
    // "&Print" applies the corrections too, even when the focus never left.
    year->setText(QStringLiteral("99999"));
    count->setText(QStringLiteral("x"));
    // Request() corrects unleft text too: 99999 gives 2015 and "x" gives 1.
    const CalendarPrintRequest request = box->Request();
    EXPECT_EQ(request.year, 2015);
    EXPECT_EQ(request.count, 1);
    // Zero beeps over every correction above: wrong input is replaced silently.
    EXPECT_EQ(sound_.beeps, 0);
}

TEST_F(PrintBoxTest, EnterInTheBoxesMovesOnAndArrowsStep) {
    auto box = OpenBox();
    // Focus and key handling are checked on a shown, active window. processEvents delivers the
    // pending show and activation events before focus is read.
    box->show();
    QApplication::setActiveWindow(box.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Find<QCheckBox>(*box, "MoonBox"));  // the focus on opening
    auto* year = Find<QLineEdit>(*box, "YearEdit");
    year->setFocus();
    QCoreApplication::processEvents();
    // The Up arrow steps the year by one, 2015 to 2016.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(year, &up);
    EXPECT_EQ(year->text(), QStringLiteral("2016"));
    // Return inside the year box moves focus on instead of pressing the default Print button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(year, &enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isVisible());  // Enter in the box does not print
    EXPECT_NE(QApplication::focusWidget(), year);
    box->hide();
}

TEST_F(PrintBoxTest, EscapeClosesWithoutWriting) {
    auto box = OpenBox();
    // Switching to Card before Escape shows that a changed choice is still not saved: rejecting
    // writes no [Print] section at all.
    Find<BevelButton>(*box, "CardBut")->click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &escape);
    EXPECT_EQ(box->result(), QDialog::Rejected);
    EXPECT_FALSE(settings_.Ini().SectionExists("Print"));
}

TEST_F(PrintBoxTest, PrintWritesTheChoicesAndEveryJobIntoThePdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("months.pdf"));
    // A high-resolution PDF printer with an output name lets the job run without a real device;
    // the fixture's chooser returns that same name.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    auto box = OpenBox(11, 2000);
    box->UsePrinter(&printer);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Print  [Print to File (PDF)]"));
    // Three months from November 2000 cross the year end, giving November, December and January
    // 2001, one page each.
    Find<QLineEdit>(*box, "CountEdit")->setText(QStringLiteral("3"));
    Find<QCheckBox>(*box, "MoonBox")->setChecked(false);
    Find<BevelButton>(*box, "PrintBut")->click();
    EXPECT_EQ(box->result(), QDialog::Accepted);
    // No message is shown on a successful print.
    EXPECT_TRUE(prompt_.Log().empty());

    const IniFile ini = settings_.Ini();
    EXPECT_EQ(ini.ReadInteger("Print", "LastType", -1), 0);
    // Reading as strings checks the exact stored text, "0" or "1", not just its truth.
    EXPECT_EQ(ini.ReadString("Print", "PrintMoon", ""), "0");
    EXPECT_EQ(ini.ReadString("Print", "PrintHoly", ""), "1");
    EXPECT_EQ(ini.ReadString("Print", "PrintEvent", ""), "1");

    // Single quotes make the shell take the path as one argument.
    const std::string quoted = "'" + path.toStdString() + "'";
    const std::string info = Capture("pdfinfo " + quoted + " 2>/dev/null");
    // pdfinfo pads "Pages:" to a column; the match includes that exact spacing.
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // The "-" makes pdftotext write the page text to standard output.
    const std::string text = Capture("pdftotext " + quoted + " - 2>/dev/null");
    for (const char* title : {"November 2000", "December 2000", "January 2001"}) {
        EXPECT_NE(text.find(title), std::string::npos) << title;
    }
}

TEST_F(PrintBoxTest, YearPagesStopAt2078) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("years.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Years from 2077 with a count of 5 would reach 2081, but only two pages come out, 2077 and
    // 2078, the last year the year box accepts.
    auto box = OpenBox(1, 2077);
    box->UsePrinter(&printer);
    Find<BevelButton>(*box, "YearBut")->click();
    Find<QLineEdit>(*box, "CountEdit")->setText(QStringLiteral("5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the box itself, not to a line edit, Return does print, unlike Return inside the year
    // box.
    QApplication::sendEvent(box.get(), &enter);  // Enter prints
    EXPECT_EQ(box->result(), QDialog::Accepted);
    EXPECT_EQ(settings_.Ini().ReadInteger("Print", "LastType", -1), 1);
    const std::string info = Capture("pdfinfo '" + path.toStdString() + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Orvanto Year Print"), std::string::npos) << info;
}

// A PDF printer with no file name is refused once with a message; setting the name on the same
// printer object then lets the next Print succeed without another message.
TEST_F(PrintBoxTest, AfterTheNoPrinterRefusalAFileChosenInSetupPrints) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("later.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);  // no file to write yet
    auto box = OpenBox(11, 2000);
    box->UsePrinter(&printer);
    box->show();
    Find<BevelButton>(*box, "PrintBut")->click();
    ASSERT_EQ(prompt_.Log().size(), 1u);
    // What the printer dialog of "Printer &Setup" does when a file is chosen.
    printer.setOutputFileName(path);
    EXPECT_EQ(printer.outputFileName(), path);
    Find<BevelButton>(*box, "PrintBut")->click();
    EXPECT_EQ(box->result(), QDialog::Accepted);
    // Still one entry: the second Print added no message.
    EXPECT_EQ(prompt_.Log().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(path));
}

// The printer of the run keeps its choice of a PDF file, but each print
// asks for its file (suggesting the last): the year printed after the month
// goes into a file of its own and the month's file stays as it was.
TEST_F(PrintBoxTest, EachPrintToAFileAsksForItsFile) {
    // The printer names print.pdf. The first box answers with month.pdf, and the second, a new
    // box, is offered month.pdf, so the last chosen name carries over between boxes.
    QTemporaryDir dir;
    const QString month = dir.filePath(QStringLiteral("month.pdf"));
    const QString year = dir.filePath(QStringLiteral("year.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));

    answers_ = {month.toStdString()};
    auto first = OpenBox(11, 2000);
    first->UsePrinter(&printer);
    Find<BevelButton>(*first, "PrintBut")->click();
    ASSERT_EQ(first->result(), QDialog::Accepted);

    answers_ = {year.toStdString()};
    auto second = OpenBox(11, 2000);
    second->UsePrinter(&printer);
    Find<BevelButton>(*second, "YearBut")->click();
    Find<BevelButton>(*second, "PrintBut")->click();
    ASSERT_EQ(second->result(), QDialog::Accepted);

    EXPECT_EQ(suggested_, (std::vector<std::string>{dir.filePath(QStringLiteral("print.pdf")).toStdString(),
                                                    month.toStdString()}));
    const std::string monthInfo = Capture("pdfinfo '" + month.toStdString() + "' 2>/dev/null");
    EXPECT_NE(monthInfo.find("Orvanto Month Print"), std::string::npos) << monthInfo;
    const std::string yearInfo = Capture("pdfinfo '" + year.toStdString() + "' 2>/dev/null");
    EXPECT_NE(yearInfo.find("Orvanto Year Print"), std::string::npos) << yearInfo;
    // print.pdf was only ever suggested, never written.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("print.pdf"))));
}

// Cancelling the file question prints nothing and leaves the dialog open.
TEST_F(PrintBoxTest, CancellingTheFileQuestionPrintsNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("never.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // A std::nullopt answer means no file: nothing is written, no message appears, and the box
    // stays open and unaccepted.
    answers_ = {std::nullopt};
    auto box = OpenBox();
    box->UsePrinter(&printer);
    box->show();
    Find<BevelButton>(*box, "PrintBut")->click();
    EXPECT_TRUE(box->isVisible());
    EXPECT_NE(box->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(prompt_.Log().empty());
    box->hide();
}

// The real question: the save dialog asks before it replaces a file; "No"
// keeps the file as it was, and closing the dialog prints nothing.
TEST_F(PrintBoxTest, TheSaveDialogAsksBeforeReplacingAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    {
        // The QFile closes at the end of the block, so "kept" is on disk before the box sees the
        // path.
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Built without OpenBox, so no chooser is set and the box's own file dialog appears.
    auto box = std::make_unique<TPrintBox>(context_, 2, 2015);  // the real save dialog
    box->UsePrinter(&printer);
    box->show();
    QString question;
    int ticks = 0;
    // The click below runs modal dialogs in their own event loops; this timer, firing every 20 ms
    // inside them, is what answers them.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The overwrite question is recorded and answered No.
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            question = message->text();
            message->button(QMessageBox::No)->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // On the first file dialog, before any question, the existing path is selected and
            // accepted through a queued call that runs after this slot returns. When the file
            // dialog comes back after the No, it is rejected.
            if (question.isEmpty()) {
                files->selectFile(path);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else {
                files->reject();
            }
        }
        // After 300 ticks, about 6 seconds at 20 ms, the timer stops itself, so the test cannot
        // wait forever on a dialog.
        if (++ticks > 300) answer.stop();
    });
    answer.start(20);
    // The click returns only after every modal dialog it opened has closed.
    Find<BevelButton>(*box, "PrintBut")->click();
    answer.stop();
    EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
    EXPECT_NE(box->result(), QDialog::Accepted);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier content is unchanged byte for byte.
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    box->hide();
}

// "Printer &Setup" only chooses the printer: its accept button says so.
TEST_F(PrintBoxTest, TheSetupsAcceptButtonSaysWhatItDoes) {
    auto box = OpenBox();
    box->show();
    // The helper reads the accept caption of the dialog that SetupBut opens.
    EXPECT_EQ(test::PrintDialogAcceptCaption(*Find<BevelButton>(*box, "SetupBut")),
              QStringLiteral("&Select"));
    box->hide();
}

TEST_F(PrintBoxTest, APrinterThatCannotStartIsReportedAndTheDialogStays) {
    QPrinter printer(QPrinter::HighResolution);
    // A PDF printer without a file name counts as no printer at all.
    printer.setOutputFormat(QPrinter::PdfFormat);  // no file to write: no printer
    auto box = OpenBox();
    box->UsePrinter(&printer);
    box->show();
    Find<BevelButton>(*box, "PrintBut")->click();
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(prompt_.Log().size(), 1u);
    // Exactly one error message, with this exact text, and the box stays visible.
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);
    EXPECT_EQ(prompt_.Log()[0].text,
              "No printer is available. Use Printer Setup to choose a printer or to print to a PDF file.");
    box->hide();
}

TEST(PrintBoxRulesTest, EnablingTable) {
    // The Year row matches what the widget test checks for Year: month list off, moon on, both
    // placements off. Unchecking holy in Month clears only the third flag.
    EXPECT_EQ(EnablingFor(CalendarLayout::Month, true, true), (PrintBoxEnabling{true, true, true, true}));
    EXPECT_EQ(EnablingFor(CalendarLayout::Month, false, true), (PrintBoxEnabling{true, true, false, true}));
    EXPECT_EQ(EnablingFor(CalendarLayout::Year, true, true), (PrintBoxEnabling{false, true, false, false}));
    EXPECT_EQ(EnablingFor(CalendarLayout::Card, true, true), (PrintBoxEnabling{false, false, false, false}));
    EXPECT_EQ(LayoutFromLastType(0), CalendarLayout::Month);
    EXPECT_EQ(LayoutFromLastType(1), CalendarLayout::Year);
    EXPECT_EQ(LayoutFromLastType(2), CalendarLayout::Card);
    // A negative LastType gives Card, as 7 does in the widget test.
    EXPECT_EQ(LayoutFromLastType(-3), CalendarLayout::Card);
    // Surrounding blanks are trimmed, but an inner blank rejects the text and the second argument
    // is returned. A leading '+' makes the count invalid, giving 1.
    EXPECT_EQ(CorrectedYear(" 1999 ", 2000), 1999);
    EXPECT_EQ(CorrectedYear("19 99", 2000), 2000);
    EXPECT_EQ(CorrectedCount("+3"), 1);
}

}  // namespace
}  // namespace orvanto
