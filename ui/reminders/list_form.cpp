// TListForm: the "Print Event List" dialog and the printed list's pages.
#include "ui/reminders/list_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>

#include "calendar/date_text.h"
#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "ui/help/help_window.h"
#include "ui/printing/print_box.h"
#include "ui/printing/print_painter.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/widgets/fonts.h"

namespace orvanto {

namespace {

// The dialog's client area; every control below is placed at fixed pixel positions inside these
// 408 by 333 pixels.
constexpr QSize kClientSize(408, 333);
const PrintFont kTitleFont{PrintFace::CourierNew, 12, true};
const PrintFont kLineFont{PrintFace::CourierNew, 8, false};
// The 0.1-point steps stop once the size is at or below 4 points, so a very wide line can still
// overflow the paper at the smallest size.
constexpr double kSmallestFittedPointSize = 4.0;
constexpr double kFittingStep = 0.1;

// These two helpers convert between the day numbers that the print options use and the QDate
// values that the pickers show.
QDate QDateOf(int dayNumber) {
    const CivilDate date = DateFromDayNumber(dayNumber);
    return QDate(date.year, date.month, date.day);
}

int DayNumberOf(const QDate& date) { return DayNumber(date.year(), date.month(), date.day()); }

// Places texts line by line down the pages.
class LineWriter {
public:
    LineWriter(PrintedDocument& document, int pageHeight, int lineHeight, const PrintFont& lineFont)
        : document_(document), pageHeight_(pageHeight), lineHeight_(lineHeight), lineFont_(lineFont) {}

    // Adds the text to the last page, creating the first page if there is none yet, and leaves y
    // unchanged.
    void At(int y, const std::string& text, const PrintFont& font) {
        if (document_.pages.empty()) document_.pages.emplace_back();
        document_.pages.back().items.push_back(PrintText{0, y, text, font, kPrintBlack, {}});
    }
    // Writes at y, then moves y down a line, starting a new page when the
    // next line would reach the bottom.
    void Next(const std::string& text) {
        At(y_, text, lineFont_);
        Skip();
    }
    // Moves y down a line (new page rule as above).
    void Skip() {
        y_ += lineHeight_;
        // With a page height of 1000 and a line height of 100, a line at 800 moves y to 900; 900 +
        // 100 reaches 1000, so a new page starts at y 0. A line is therefore never started where
        // it would end exactly at the bottom.
        if (y_ + lineHeight_ >= pageHeight_ && y_ > 0) {
            document_.pages.emplace_back();
            y_ = 0;
        }
    }
    // Only sets y; the new-page check happens in Skip alone.
    void MoveTo(int y) { y_ = y; }

private:
    PrintedDocument& document_;
    int pageHeight_;
    int lineHeight_;
    PrintFont lineFont_;
    int y_ = 0;
};

// The line font, made smaller where the widest line would not fit the
// paper's width at its own size (all columns on portrait paper).
PrintFont FittingLineFont(const std::vector<std::string>& lines, int pageWidth, const TextMeasure& measure) {
    // The widest line is measured at the unfitted 8-point font. A strict comparison keeps the
    // first of several equally wide lines. With no lines, or only lines of zero width, widest
    // stays null and the 8-point font is returned unchanged.
    const std::string* widest = nullptr;
    int widestWidth = 0;
    for (const std::string& line : lines) {
        const int width = measure.Width(line, kLineFont);
        if (width > widestWidth) {
            widest = &line;
            widestWidth = width;
        }
    }
    PrintFont font = kLineFont;
    if (!widest) return font;
    // The starting size comes from the 8-point size, the widest width and the page width. The loop
    // below then corrects that size by measuring the line again.
    font.pointSize = FittedPointSize(kLineFont.pointSize, widestWidth, pageWidth);
    // Font sizes do not scale text widths exactly: step down until it fits.
    while (font.pointSize > kSmallestFittedPointSize && measure.Width(*widest, font) > pageWidth)
        font.pointSize -= kFittingStep;
    return font;
}

}  // namespace

PrintedDocument LayoutEventList(const std::vector<EventListEntry>& entries, const EventPrintOptions& options,
                                const EventTextStyle& style, const PageGeometry& geometry,
                                const TextMeasure& measure) {
    PrintedDocument document;
    document.title = kEventListPrintTitle;
    const std::string subtitle = EventListSubtitle(options, style.dateFormat);
    const EventPrintText text = EventListPrintText(entries, options, style.twelveHour);
    std::vector<std::string> all = text.lines;
    // The subtitle is written in the line font too, so it takes part in the fitting. The title
    // keeps its fixed 12-point font and is not fitted.
    all.push_back(subtitle);
    const PrintFont lineFont = FittingLineFont(all, geometry.width, measure);
    // "pP" measures both the ascender and the descender. The floor of 1 makes sure each Skip moves
    // y down.
    const int lineHeight = std::max(1, measure.Height("pP", lineFont));
    LineWriter writer(document, geometry.height, lineHeight, lineFont);
    // Title at y 0, subtitle two lines down, first event line four lines down, all on the first
    // page. With a line height of 40 these fall at 0, 80 and 160.
    writer.At(0, kEventListPrintTitle, kTitleFont);
    writer.At(2 * lineHeight, subtitle, lineFont);
    writer.MoveTo(4 * lineHeight);
    for (const std::string& line : text.lines) writer.Next(line);
    // Leaves one empty line before the total. If that step breaks the page, the total goes to the
    // top of the new page.
    writer.Skip();
    writer.Next(EventListTotalLine(text.count));
    // A page break after the total leaves an empty last page: drop it.
    if (document.pages.size() > 1 && document.pages.back().items.empty()) document.pages.pop_back();
    return document;
}

bool PrintEventList(const std::vector<EventListEntry>& entries, const EventPrintOptions& options,
                    const EventTextStyle& style, QPrinter& printer) {
    // Text is measured on the printer itself, so the fitted widths and line heights match what the
    // printer renders.
    const DeviceTextMeasure measure(&printer);
    return PrintDocument(LayoutEventList(entries, options, style, GeometryOf(printer), measure), printer);
}

// The order matters: RefreshTitle needs the caption and the printer reference, and ApplyTheme
// colours the three buttons, so both must run after BuildControls.
TListForm::TListForm(const AppContext& context, int today, int dateFormat, QPrinter& printer, QWidget* parent)
    : ThemedDialog(QString(), kClientSize, parent), printer_(printer) {
    setObjectName(QStringLiteral("TListForm"));
    setWindowTitle(QStringLiteral("Print Event List"));
    setFont(PixelFont(FontFace::Verdana, 13));
    BuildControls(today, dateFormat);
    RefreshTitle();
    ApplyTheme(context.themeIndex);
    BindHelpKey(*this, kPrintingHelpTopic);
}

void TListForm::BuildControls(int today, int dateFormat) {
    const QString pickerFormat = QString::fromStdString(DatePickerPattern(dateFormat));
    auto* range = new QGroupBox(QStringLiteral(" Range "), this);
    range->setGeometry(10, 34, 186, 104);
    from_ = new QDateEdit(range);
    to_ = new QDateEdit(range);
    const std::array<std::pair<QDateEdit*, const char*>, 2> pickers{{{from_, "&From"}, {to_, "&To"}}};
    int y = 26;
    for (const auto& [picker, caption] : pickers) {
        auto* label = new QLabel(QString::fromLatin1(caption), range);
        label->setGeometry(10, y + 3, 50, 18);
        // The buddy lets the &From and &To shortcuts move focus to their pickers.
        label->setBuddy(picker);
        picker->setDisplayFormat(pickerFormat);
        picker->setCalendarPopup(true);
        picker->setGeometry(62, y, 112, 26);
        // Each label and picker pair sits 38 pixels below the one before, at y 26 and 64.
        y += 38;
    }
    from_->setObjectName(QStringLiteral("DateTimePicker1"));
    to_->setObjectName(QStringLiteral("DateTimePicker2"));
    // From defaults to today and To to 31 December of today's year. Nothing here checks that From
    // comes before To.
    from_->setDate(QDateOf(today));
    to_->setDate(QDate(QDateOf(today).year(), 12, 31));

    auto* type = new QGroupBox(QStringLiteral(" Typ&e "), this);
    type->setGeometry(10, 146, 186, 136);
    const char* const typeNames[] = {"Reminders", "Holidays", "Bookmarks", "All"};
    const char* const typeObjects[] = {"TypeReminders", "TypeHolidays", "TypeBookmarks", "TypeAll"};
    // The button index is the value Options stores as the type, so the order of typeNames is part
    // of the options' meaning.
    for (std::size_t i = 0; i < types_.size(); ++i) {
        types_[i] = new QRadioButton(QString::fromLatin1(typeNames[i]), type);
        types_[i]->setObjectName(QString::fromLatin1(typeObjects[i]));
        types_[i]->setGeometry(14, 24 + 26 * static_cast<int>(i), 160, 22);
    }
    types_[kPrintAll]->setChecked(true);

    auto* columns = new QGroupBox(QStringLiteral(" Col&umns "), this);
    columns->setGeometry(206, 34, 192, 248);
    // The double ampersand shows a literal "&" instead of marking a shortcut.
    const char* const columnNames[] = {"Date",    "Time",      "Legend",
                                       "Warning", "Frequency", "Start Time && Limit"};
    const char* const columnObjects[] = {"ColumnDate",    "ColumnTime",      "ColumnLegend",
                                         "ColumnWarning", "ColumnFrequency", "ColumnStartLimit"};
    // The check boxes are read back by fixed index in Options, so reordering these names also
    // means reordering the assignments there.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns_[i] = new QCheckBox(QString::fromLatin1(columnNames[i]), columns);
        columns_[i]->setObjectName(QString::fromLatin1(columnObjects[i]));
        columns_[i]->setGeometry(14, 26 + 34 * static_cast<int>(i), 172, 22);
        columns_[i]->setChecked(true);
    }

    print_ = new BevelButton(this);
    print_->setObjectName(QStringLiteral("PrintButton"));
    print_->setText(QStringLiteral("&Print"));
    cancel_ = new BevelButton(this);
    cancel_->setObjectName(QStringLiteral("CancelButton2"));
    cancel_->setText(QStringLiteral("&Cancel"));
    setup_ = new BevelButton(this);
    setup_->setObjectName(QStringLiteral("SetupButton"));
    setup_->setText(QStringLiteral("&Setup"));
    // The buttons are 84 wide and 92 apart, at x 128, 220 and 312; the last one ends at 396.
    int x = 128;
    for (BevelButton* button : {print_, cancel_, setup_}) {
        button->setGeometry(x, 294, 84, 28);
        x += 92;
    }
    // Print only accepts the dialog. The actual printing happens in Open after exec returns,
    // reading Options from the form, which still exists then.
    connect(print_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(setup_, &QAbstractButton::clicked, this, &TListForm::Setup);
}

void TListForm::ApplyTheme(int themeIndex) {
    ThemedDialog::ApplyTheme(themeIndex);
    const Theme& theme = Theme::ByIndex(themeIndex);
    for (BevelButton* button : {print_, cancel_, setup_}) button->SetColors(theme.Buttons(ButtonFamily::Day));
}

EventPrintOptions TListForm::Options() const {
    EventPrintOptions options;
    options.from = DayNumberOf(from_->date());
    options.to = DayNumberOf(to_->date());
    for (std::size_t i = 0; i < types_.size(); ++i) {
        // The last checked button wins. If none is checked, type keeps the default from
        // EventPrintOptions.
        if (types_[i]->isChecked()) options.type = static_cast<int>(i);
    }
    options.columns.date = columns_[0]->isChecked();
    options.columns.time = columns_[1]->isChecked();
    options.columns.legend = columns_[2]->isChecked();
    options.columns.warning = columns_[3]->isChecked();
    options.columns.frequency = columns_[4]->isChecked();
    options.columns.startAndLimit = columns_[5]->isChecked();
    return options;
}

QString TListForm::TitleText() const {
    QString name;
    // Until a setup has succeeded, the title says "Default Printer" whatever the printer holds.
    // For PDF output it shows the file name, and an empty name also falls back to "Default
    // Printer".
    if (printerChosen_) {
        name = printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                              : printer_.printerName();
    }
    if (name.isEmpty()) name = QStringLiteral("Default Printer");
    return QStringLiteral("Print  [") + name + QStringLiteral("]");
}

void TListForm::RefreshTitle() { Caption()->Title()->SetText(TitleText()); }

void TListForm::Setup() {
    // A cancelled setup leaves printerChosen_ as it was, so an earlier success still counts. The
    // title is refreshed in both cases.
    if (RunPrinterSetup(printer_, this)) printerChosen_ = true;
    RefreshTitle();
}

void TListForm::Open(AppContext& context, QWidget* parent, const std::vector<EventListEntry>& entries) {
    const IniFile settings(context.settingsPath);
    const int dateFormat =
        ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::MainWindow);
    // Without a clock, today is whatever DecodeDate makes of 0.0.
    const double now = context.clock ? context.clock->LocalNow() : 0.0;
    const CivilDate today = DecodeDate(now);
    // The printer outlives the form because both are locals of Open, so changes made in Setup
    // carry over into the printing below.
    QPrinter printer(QPrinter::HighResolution);
    TListForm form(context, DayNumber(today), dateFormat, printer, parent);
    form.setWindowModality(Qt::WindowModal);
    // Cancel or closing the dialog returns without printing or showing any message.
    if (form.exec() != QDialog::Accepted) return;

    // Without a queue (no CUPS printer: Qt's default is then a PDF writer
    // without a file) the print dialog offers a PDF file.
    const bool noQueue = printer.outputFormat() == QPrinter::NativeFormat
                             ? printer.printerName().isEmpty()
                             : printer.outputFileName().isEmpty();
    if (noQueue) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowModality(Qt::WindowModal);
        // Cancelling this print dialog also ends without a message.
        if (dialog.exec() != QDialog::Accepted) return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The style is built from the settings' date format and the context's 12-hour choice, in that
    // order.
    const bool printed =
        PrintEventList(entries, form.Options(), {dateFormat, context.timeStyle.twelveHour}, printer);
    // The cursor is restored before any error message, so the message box does not show the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // Without a prompt, a failed print passes silently.
    if (!printed && context.prompt) {
        context.prompt->ShowMessage(MessageKind::Error, kMessageTitle, "The printer could not be started.");
    }
}

}  // namespace orvanto
