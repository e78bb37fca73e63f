// The "Print Event List" dialog's defaults and choices, and the printed
// list's pages as positioned texts.
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/day_number.h"
#include "core/scripted_prompt.h"
#include "ui/reminders/list_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

using ::testing::ElementsAre;

// Every text is 10 pixels wide per character and 20 high.
class FixedMeasure : public TextMeasure {
public:
    // Widths grow by 10 per character regardless of font, so a 12-character text measures 120 and
    // no font setting changes any position.
    int Width(const std::string& text, const PrintFont&) const override {
        return 10 * static_cast<int>(text.size());
    }
    // A fixed height of 20 makes every line step 20 pixels, which is what the expected y values in
    // the layout tests count in.
    int Height(const std::string&, const PrintFont&) const override { return 20; }
};

// Builds count reminder lines on consecutive days starting at date, each named "Record i", and
// parses them with the same option pair {1, false} the layouts below use.
std::vector<EventListEntry> Records(int count, int date) {
    ReminderLines lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(std::to_string(date + i) + "/0=10000,0,9999,00000000,Record " + std::to_string(i));
    }
    return LoadEventList(lines, {1, false}).entries;
}

// A laid-out text reduced to its vertical position and content, since every expected text sits at
// x 0.
struct Placed {
    int y;
    std::string text;
};
// std::get throws if any page item is not a PrintText, so a page holding anything else fails the
// test; each x is also checked to be 0.
std::vector<Placed> Texts(const PrintedPage& page) {
    std::vector<Placed> texts;
    for (const PrintItem& item : page.items) {
        const auto& text = std::get<PrintText>(item);
        EXPECT_EQ(text.x, 0);
        texts.push_back({text.y, text.text});
    }
    return texts;
}

TEST(EventListLayout, TitleSubtitleRecordsAndTotal) {
    const int first = DayNumber(2005, 3, 1);
    EventPrintOptions options;
    options.from = first;
    options.to = DayNumber(2005, 3, 31);
    // Both records fall on the first day of the range, so both are printed.
    const PrintedDocument document = LayoutEventList(Records(2, first), options, {1, false},
                                                     PageGeometry{2000, 1000, 100}, FixedMeasure());
    EXPECT_EQ(document.title, "Orvanto Event List");
    ASSERT_EQ(document.pages.size(), 1u);
    const auto texts = Texts(document.pages[0]);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].y, 0);
    EXPECT_EQ(texts[0].text, "Orvanto Event List");
    const auto& title = std::get<PrintText>(document.pages[0].items[0]);
    EXPECT_EQ(title.font, (PrintFont{PrintFace::CourierNew, 12, true}));
    EXPECT_EQ(std::get<PrintText>(document.pages[0].items[1]).font,
              (PrintFont{PrintFace::CourierNew, 8, false}));
    EXPECT_EQ(texts[1].y, 40);
    EXPECT_EQ(texts[1].text, "All event list from 03/01/2005 to 03/31/2005");
    EXPECT_EQ(texts[2].y, 80);
    EXPECT_EQ(texts[2].text.substr(0, 12), "03/01/2005  ");
    EXPECT_EQ(texts[3].y, 100);
    EXPECT_EQ(texts[4].y, 140) << "one line below the last record";
    EXPECT_EQ(texts[4].text, "Total: 2 events");
}

// Lines with every column wider than the paper are set smaller, just so
// that the widest fits; the line height follows the smaller font.
TEST(EventListLayout, LinesWiderThanThePaperAreSetSmaller) {
    // Characters half a point size wide at 100 dots per inch, lines 1.25 high.
    class ScalingMeasure : public TextMeasure {
    public:
        // At 8 points each character is about 5.55 wide (8 × 100 / 72 × 0.5), so widths scale
        // linearly with the point size.
        int Width(const std::string& text, const PrintFont& font) const override {
            return static_cast<int>(text.size() * font.pointSize * 100.0 / 72.0 * 0.5);
        }
        int Height(const std::string&, const PrintFont& font) const override {
            return static_cast<int>(font.pointSize * 100.0 / 72.0 * 1.25);
        }
    };
    const int first = DayNumber(2005, 3, 1);
    EventPrintOptions options;
    options.from = first;
    options.to = DayNumber(2005, 3, 31);
    const ScalingMeasure measure;
    // At width 2000 the record line fits at 8 points; at 500 it does not, so the same records are
    // laid out on both papers to compare the two cases.
    for (const int width : {2000, 500}) {
        const PrintedDocument document =
            LayoutEventList(Records(2, first), options, {1, false}, PageGeometry{width, 1000, 100}, measure);
        const auto& record = std::get<PrintText>(document.pages[0].items[2]);
        EXPECT_LE(measure.Width(record.text, record.font), width) << width;
        if (width == 2000) {
            EXPECT_EQ(record.font.pointSize, 8.0) << "fits at its own size";
        } else {
            // Only the too-wide case must shrink, and the shrunken line must still fit the 500
            // width, as the check above enforces.
            EXPECT_LT(record.font.pointSize, 8.0);
            // 0.2 points larger must already overflow, which shows the size was reduced only about
            // as far as needed rather than by a fixed step.
            EXPECT_GT(
                measure.Width(record.text, PrintFont{PrintFace::CourierNew, record.font.pointSize + 0.2}),
                width)
                << "no smaller than needed";
        }
        // Shrinking applies to the record lines only; the title stays at 12 points on both papers.
        const auto& title = std::get<PrintText>(document.pages[0].items[0]);
        EXPECT_EQ(title.font.pointSize, 12.0) << "the title keeps its size";
    }
}

// Page geometry with height 200: the first page holds records at 80, 100, 120, 140 and 160 (five),
// the second nine at 0 to 160, and the third the last two at 0 and 20.
TEST(EventListLayout, PagesBreakBeforeTheBottomAndStartAtTheTop) {
    const int first = DayNumber(2005, 3, 1);
    EventPrintOptions options;
    options.from = first;
    options.to = first + 30;
    // Lines of 20 on a page of 200: records at 80..160 on the first page.
    const PrintedDocument document = LayoutEventList(Records(16, first), options, {1, false},
                                                     PageGeometry{2000, 200, 100}, FixedMeasure());
    // 5 + 9 + 2 = 16 records over three pages.
    ASSERT_EQ(document.pages.size(), 3u);
    std::vector<int> ys;
    for (const Placed& placed : Texts(document.pages[1])) ys.push_back(placed.y);
    // Later pages start at the top with no title or subtitle, and 180 is never used because a line
    // there would reach the bottom at 200.
    EXPECT_THAT(ys, ElementsAre(0, 20, 40, 60, 80, 100, 120, 140, 160)) << "no title on later pages";
    const auto last = Texts(document.pages[2]);
    EXPECT_EQ(last.back().text, "Total: 16 events");
    // After the records at 0 and 20, one blank line leaves the total at 60.
    EXPECT_EQ(last.back().y, 60);
}

// The records are in March 2005 while the range is January 2006, so none are listed.
TEST(EventListLayout, NothingInRangeGivesTheTotalZero) {
    EventPrintOptions options;
    options.from = DayNumber(2006, 1, 1);
    options.to = DayNumber(2006, 1, 31);
    options.type = kPrintHolidays;
    // Option pair {2, false} yields day-first dates and the holiday type changes the subtitle
    // wording, as the expected texts show.
    const PrintedDocument document = LayoutEventList(Records(3, DayNumber(2005, 3, 1)), options, {2, false},
                                                     PageGeometry{2000, 1000, 100}, FixedMeasure());
    const auto texts = Texts(document.pages[0]);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "Holiday list from 01/01/2006 to 31/01/2006");
    EXPECT_EQ(texts[2].text, "Total: 0 events");
    // With no records the total takes the place one blank line below where the first record would
    // have gone: 80 + 20.
    EXPECT_EQ(texts[2].y, 100);
}

// Prints for real into a PDF file and converts it back to text with the external pdftotext tool,
// which must be installed for this test to pass.
TEST(EventListPrinting, OnAPrinterWritingAPdfFile) {
    test::Application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const int first = DayNumber(2005, 3, 1);
    ReminderLines lines;
    // i % 31 spreads the 150 holidays over the 31 March days, and i / 31 (0 to 4) picks a
    // different sequence character so several entries can share one day.
    for (int i = 0; i < 150; ++i) {
        lines.push_back(std::to_string(first + i % 31) + "/" +
                        kSequenceCharacters[static_cast<std::size_t>(i / 31)] +
                        "=21010,0,9999,00000000,Holiday " + std::to_string(i));
    }
    EventPrintOptions options;
    options.from = first;
    options.to = DayNumber(2005, 3, 31);
    options.type = kPrintHolidays;
    ASSERT_TRUE(PrintEventList(LoadEventList(lines, {2, false}).entries, options, {2, false}, printer));
    const QString text = dir.filePath(QStringLiteral("list.txt"));
    // -layout keeps the page layout, and pdftotext ends each page with a form feed, which is what
    // the page count below checks.
    const std::string command = "pdftotext -layout '" + path.toStdString() + "' '" + text.toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("Holiday list from 01/03/2005 to 31/03/2005")));
    EXPECT_TRUE(content.contains(QStringLiteral("Holiday 149")));
    EXPECT_TRUE(content.contains(QStringLiteral("Total: 150 events")));
    // At least two form feeds means the 150 holidays took more than one page.
    EXPECT_GE(content.count(QLatin1Char('\f')), 2) << "more than one page";
}

// The third constructor argument selects the date order: 1 gives month-first pickers and 2
// day-first, as the two forms here show.
TEST(ListForm, DefaultsAndChoices) {
    test::Application();
    AppContext context;
    QPrinter printer;
    TListForm form(context, DayNumber(2005, 3, 8), 1, printer);
    EXPECT_EQ(form.size(), QSize(408, 333));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Print Event List"));
    EXPECT_EQ(form.Caption()->Title()->Text(), QStringLiteral("Print  [Default Printer]"));
    EXPECT_EQ(form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(), QDate(2005, 3, 8));
    // The end date defaults to the last day of the starting date's year.
    EXPECT_EQ(form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->date(), QDate(2005, 12, 31));
    EXPECT_EQ(form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->displayFormat(),
              QStringLiteral("M/dd/yyyy"));
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("TypeAll"))->isChecked());
    // In Qt widget text "&&" shows one literal ampersand instead of marking a shortcut.
    EXPECT_EQ(form.findChild<QCheckBox*>(QStringLiteral("ColumnStartLimit"))->text(),
              QStringLiteral("Start Time && Limit"));
    EventPrintOptions options = form.Options();
    EXPECT_EQ(options.from, DayNumber(2005, 3, 8));
    EXPECT_EQ(options.to, DayNumber(2005, 12, 31));
    EXPECT_EQ(options.type, kPrintAll);
    EXPECT_TRUE(options.columns.date && options.columns.time && options.columns.legend &&
                options.columns.warning && options.columns.frequency && options.columns.startAndLimit);

    form.findChild<QRadioButton*>(QStringLiteral("TypeHolidays"))->setChecked(true);
    form.findChild<QCheckBox*>(QStringLiteral("ColumnLegend"))->setChecked(false);
    form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(QDate(2005, 3, 31));
    options = form.Options();
    EXPECT_EQ(options.type, kPrintHolidays);
    EXPECT_FALSE(options.columns.legend);
    EXPECT_EQ(options.to, DayNumber(2005, 3, 31));

    form.show();
    // Print accepts the dialog and Close rejects it; result() reflects whichever ended it.
    form.findChild<QAbstractButton*>(QStringLiteral("PrintButton"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TListForm cancelled(context, DayNumber(2005, 3, 8), 2, printer);
    cancelled.show();
    cancelled.Caption()->CloseButton()->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->displayFormat(),
              QStringLiteral("d/MM/yyyy"));
}

// On a machine without any printer "&Print" offers the print dialog with its
// PDF file instead of failing with "The printer could not be started.".
TEST(ListForm, WithoutAPrinterPrintOffersThePrintDialog) {
    test::Application();
    // Only meaningful without a default printer; with one installed the test would send a real
    // print job, so it is skipped.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: nothing is sent to it";
    test::SettingsFolder folder;
    ScriptedPrompt prompt;
    AppContext context;
    context.settingsPath = folder.Path();
    context.prompt = &prompt;
    bool printDialogShown = false;
    // TListForm::Open runs modal loops that block this thread, so a 10 ms timer firing inside
    // those loops acts as the user.
    QTimer answer;
    int ticks = 0;
    // Each tick looks at the active modal widget: it clicks Print on the list form, records and
    // rejects a print dialog, and rejects any other modal so nothing hangs.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            printDialogShown = true;
            dialog->reject();
        } else if (modal && modal->objectName() == QStringLiteral("TListForm")) {
            modal->findChild<QAbstractButton*>(QStringLiteral("PrintButton"))->click();
        } else if (modal) {
            qobject_cast<QDialog*>(modal)->reject();
        }
        // Stops once the print dialog has been seen, or after 300 ticks (about three seconds) so
        // the test cannot loop forever.
        if (printDialogShown || ++ticks > 300) answer.stop();
    });
    answer.start(10);
    TListForm::Open(context, nullptr, {});
    answer.stop();
    EXPECT_TRUE(printDialogShown);
    // An empty prompt log means no error message was shown through the prompt.
    EXPECT_TRUE(prompt.Log().empty());
}

// The Setup button chooses a printer; its dialog's accept button says so.
TEST(ListForm, TheSetupsAcceptButtonSaysWhatItDoes) {
    test::Application();
    AppContext context;
    QPrinter printer;
    TListForm form(context, DayNumber(2005, 3, 8), 1, printer);
    form.show();
    // The helper is handed the Setup button, and the caption it returns for the printer dialog's
    // accept button must read "&Select".
    EXPECT_EQ(
        test::PrintDialogAcceptCaption(*form.findChild<QAbstractButton*>(QStringLiteral("SetupButton"))),
        QStringLiteral("&Select"));
}

}  // namespace
}  // namespace orvanto
