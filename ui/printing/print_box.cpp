// TPrintBox: the "Print" dialog.
#include "ui/printing/print_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>

#include "calendar/serial_date.h"
#include "calendar/valid_date.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "ui/help/help_window.h"
#include "ui/printing/calendar_print_shapes.h"
#include "ui/printing/calendar_printer.h"
#include "ui/printing/print_box_glyphs.h"
#include "ui/printing/print_box_rules.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/widgets/fonts.h"

namespace orvanto {

namespace {

// Every setGeometry call below uses absolute pixel positions inside this client area.
constexpr QSize kClientSize(400, 329);
constexpr int kLayoutButtonTop = 34;
constexpr QSize kLayoutButtonSize(120, 42);
constexpr const char* kPrintFailedMessage = "The printer could not be started.";
constexpr const char* kNoPrinterMessage =
    "No printer is available. Use Printer Setup to choose a printer or to print to a PDF file.";

constexpr const char* kPrintToFileTitle = "Print to File";
constexpr const char* kPdfFilter = "PDF files (*.pdf)";
// Without any printer Qt's default is a PDF writer that has no file to write.
bool NoPrinter(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

// The save dialog of a print to a file; it asks before replacing a file.
std::optional<std::string> ChooseFileWithDialog(QWidget* parent, const std::string& suggested) {
    // getSaveFileName returns an empty string when the user cancels, and that becomes nullopt.
    const QString file =
        QFileDialog::getSaveFileName(parent, QString::fromLatin1(kPrintToFileTitle),
                                     QString::fromStdString(suggested), QString::fromLatin1(kPdfFilter));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

// The printer of this run: chosen once with "Printer &Setup", kept until the
// application object goes (a printer must not outlive it).
struct RunPrinter {
    // The printer is created lazily by RunPrinterDevice and deleted by the post routine.
    QPrinter* printer = nullptr;
    // This is set only after Printer Setup succeeds on the run printer. Until then the caption
    // names the default printer even if the device already exists.
    bool chosen = false;
};

RunPrinter& TheRunPrinter() {
    // The function-local static is shared by every TPrintBox opened during the run, so a setup
    // choice carries over to later dialogs.
    static RunPrinter run;
    return run;
}

// Made when first needed: asking the print system for its default printer
// can take a moment.
QPrinter& RunPrinterDevice() {
    RunPrinter& run = TheRunPrinter();
    if (!run.printer) {
        run.printer = new QPrinter(QPrinter::HighResolution);
        // qAddPostRoutine runs this when the QApplication is destroyed. Resetting the pointer and
        // the flag lets a later call create a fresh device.
        qAddPostRoutine([] {
            RunPrinter& ending = TheRunPrinter();
            delete ending.printer;
            ending.printer = nullptr;
            ending.chosen = false;
        });
    }
    return *run.printer;
}

// Message boxes nobody asked to see (a dialog opened without a prompt).
class SilentPrompt : public Prompt {
public:
    // Messages are dropped, questions are answered no, and popups keep their checked state and
    // answer 0.
    void ShowMessage(MessageKind, const std::string&, const std::string&) override {}
    bool Ask(MessageKind, const std::string&, const std::string&) override { return false; }
    ReminderPopupAnswer Popup(const ReminderPopupRequest& request) override {
        return {request.keepChecked, 0};
    }
};

// The radio order is Inside, Below, Both, as built by MakePlacement; when nothing is checked the
// result is Inside.
EntryPlacement PlacementOf(QRadioButton* const radios[3]) {
    if (radios[1]->isChecked()) return EntryPlacement::Below;
    if (radios[2]->isChecked()) return EntryPlacement::Both;
    return EntryPlacement::Inside;
}

bool NothingChosen(QRadioButton* const radios[3]) {
    return !radios[0]->isChecked() && !radios[1]->isChecked() && !radios[2]->isChecked();
}

}  // namespace

TPrintBox::TPrintBox(AppContext& context, int shownMonth, int shownYear, QWidget* parent)
    : ThemedDialog(CaptionText(nullptr), kClientSize, parent), context_(context), shownYear_(shownYear) {
    setObjectName(QStringLiteral("TPrintBox"));
    setFont(PixelFont(FontFace::Tahoma, 11));
    BuildLayoutButtons();
    BuildOptions();
    BuildRange();
    BuildButtons();

    // The saved layout and the three option boxes are restored; colors always starts unchecked.
    const IniFile settings(context_.settingsPath);
    const PrintSettings saved = ReadPrintSettings(settings);
    switch (LayoutFromLastType(saved.lastType)) {
    case CalendarLayout::Month:
        monthBut_->setChecked(true);
        break;
    case CalendarLayout::Year:
        yearBut_->setChecked(true);
        break;
    case CalendarLayout::Card:
        cardBut_->setChecked(true);
        break;
    }
    moon_->setChecked(saved.printMoon);
    holidays_->setChecked(saved.printHoly);
    events_->setChecked(saved.printEvent);
    colors_->setChecked(false);
    // A shown month outside 1..12 still selects an item. Example: 0 selects January, index 0.
    monthList_->setCurrentIndex(std::clamp(shownMonth, 1, 12) - 1);
    year_.edit->setText(QString::number(shownYear));
    count_.edit->setText(QStringLiteral("1"));
    // UpdateControls runs after the saved state is applied, so the enabling matches the restored
    // layout and boxes.
    UpdateControls();
    RefreshCaption();
    ApplyTheme(context_.themeIndex);
    setFocusProxy(moon_);
    moon_->setFocus();
    BindHelpKey(*this, kPrintingHelpTopic);
}

void TPrintBox::BuildLayoutButtons() {
    // Each button's id is its CalendarLayout value, which Layout() casts back.
    layouts_ = new QButtonGroup(this);
    layouts_->setExclusive(true);
    monthBut_ = MakeLayoutButton("MonthBut", QStringLiteral("&Month"), CalendarLayout::Month, 10);
    yearBut_ = MakeLayoutButton("YearBut", QStringLiteral("&Year"), CalendarLayout::Year, 140);
    cardBut_ = MakeLayoutButton("CardBut", QStringLiteral("C&ard"), CalendarLayout::Card, 270);
    // idToggled fires for the button that goes off as well as the one that goes on; reacting only
    // to "on" updates once per switch.
    connect(layouts_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) UpdateControls();
    });
}

BevelButton* TPrintBox::MakeLayoutButton(const char* name, const QString& text, CalendarLayout layout,
                                         int x) {
    auto* button = new BevelButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setText(text);
    QFont bold = font();
    bold.setBold(true);
    button->setFont(bold);
    // The three buttons stand at x 10, 140 and 270 with width 120, leaving 10 pixels between them.
    button->setGeometry(QRect(QPoint(x, kLayoutButtonTop), kLayoutButtonSize));
    // The glyph is drawn for the device pixel ratio passed to the maker.
    button->SetGlyph(PictureMaker([layout](qreal ratio) { return LayoutGlyphPixmap(layout, ratio); }),
                     QString::fromLatin1(name));
    layouts_->addButton(button, static_cast<int>(layout));
    return button;
}

QWidget* TPrintBox::MakePlacement(QWidget* parent, const char* name, const char* const texts[3],
                                  const char* const names[3], int y, QRadioButton* radios[3]) {
    auto* group = new QWidget(parent);
    group->setObjectName(QString::fromLatin1(name));
    // The row starts at x 120, right of the check boxes, with three 82-pixel radios at 84-pixel
    // steps.
    group->setGeometry(120, y, 254, 22);
    for (int i = 0; i < 3; ++i) {
        // Each row's radios share one parent widget, so Qt's auto-exclusive radio buttons make
        // each row exclusive on its own.
        radios[i] = new QRadioButton(QString::fromUtf8(texts[i]), group);
        radios[i]->setObjectName(QString::fromLatin1(names[i]));
        radios[i]->setGeometry(i * 84, 0, 82, 22);
    }
    return group;
}

void TPrintBox::BuildOptions() {
    auto* group = new QGroupBox(QStringLiteral(" Print Options "), this);
    group->setObjectName(QStringLiteral("OptionsGroup"));
    group->setGeometry(10, 86, 380, 110);
    auto makeBox = [group](const char* name, const QString& text, int x, int y) {
        auto* box = new QCheckBox(text, group);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, y, 112, 22);
        return box;
    };
    moon_ = makeBox("MoonBox", QStringLiteral("M&oon Phases"), 10, 22);
    colors_ = makeBox("ColorBox", QStringLiteral("Print co&lors"), 130, 22);
    holidays_ = makeBox("HolyBox", QStringLiteral("&Holidays"), 10, 50);
    events_ = makeBox("EventBox", QStringLiteral("&Reminders"), 10, 78);
    static const char* const kHolidayTexts[3] = {"&Inside", "B&elow", "&Both"};
    static const char* const kHolidayNames[3] = {"HolyInside", "HolyBelow", "HolyBoth"};
    static const char* const kEventTexts[3] = {"Insi&de", "Belo&w", "Bo&th"};
    static const char* const kEventNames[3] = {"EventInside", "EventBelow", "EventBoth"};
    holidayPlacement_ =
        MakePlacement(group, "HolyPlacement", kHolidayTexts, kHolidayNames, 50, holidayRadios_);
    eventPlacement_ = MakePlacement(group, "EventPlacement", kEventTexts, kEventNames, 78, eventRadios_);
    // Toggling holidays or reminders switches the placement rows on and off through EnablingFor.
    connect(holidays_, &QCheckBox::toggled, this, &TPrintBox::UpdateControls);
    connect(events_, &QCheckBox::toggled, this, &TPrintBox::UpdateControls);
}

TPrintBox::NumberBox TPrintBox::MakeNumberBox(const char* name, QWidget* parent, int x, int y, int width,
                                              int low, int high) {
    NumberBox box;
    box.edit = new QLineEdit(parent);
    box.edit->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
    box.edit->setGeometry(x, y, width, 22);
    // Four characters fit a year; the count box cuts this to 2.
    box.edit->setMaxLength(4);
    // The dialog's eventFilter handles Enter, arrow keys and focus loss for the edit.
    box.edit->installEventFilter(this);
    box.up = new RoundButton(RoundButton::Symbol::ArrowUp, parent);
    box.up->setObjectName(QString::fromLatin1(name) + QStringLiteral("Up"));
    box.up->setGeometry(x + width + 1, y, 12, 11);
    // With NoFocus, clicking an arrow does not take focus from the edit, so no focus-out
    // correction runs on a click.
    box.up->setFocusPolicy(Qt::NoFocus);
    box.down = new RoundButton(RoundButton::Symbol::ArrowDown, parent);
    box.down->setObjectName(QString::fromLatin1(name) + QStringLiteral("Down"));
    box.down->setGeometry(x + width + 1, y + 11, 12, 11);
    box.down->setFocusPolicy(Qt::NoFocus);
    box.low = low;
    box.high = high;
    return box;
}

void TPrintBox::BuildRange() {
    auto* start = new QGroupBox(QStringLiteral(" Start &From "), this);
    start->setObjectName(QStringLiteral("StartGroup"));
    start->setGeometry(10, 204, 220, 58);
    monthList_ = new QComboBox(start);
    monthList_->setObjectName(QStringLiteral("MonthList"));
    for (int m = 1; m <= 12; ++m) monthList_->addItem(QString::fromLatin1(MonthName(m)));
    monthList_->setGeometry(10, 24, 112, 22);
    // Step clamps the year to these bounds.
    year_ = MakeNumberBox("Year", start, 134, 24, 50, kFirstCalendarYear, kLastCalendarYear);
    connect(year_.up, &QAbstractButton::clicked, this, [this] { Step(year_, 1); });
    connect(year_.down, &QAbstractButton::clicked, this, [this] { Step(year_, -1); });

    auto* range = new QGroupBox(QStringLiteral(" Ra&nge "), this);
    range->setObjectName(QStringLiteral("RangeGroup"));
    range->setGeometry(240, 204, 150, 58);
    count_ = MakeNumberBox("Count", range, 10, 24, 34, 1, kMaxPrintCount);
    count_.edit->setMaxLength(2);
    connect(count_.up, &QAbstractButton::clicked, this, [this] { Step(count_, 1); });
    connect(count_.down, &QAbstractButton::clicked, this, [this] { Step(count_, -1); });
    countLabel_ = new QLabel(range);
    countLabel_->setObjectName(QStringLiteral("CountLabel"));
    countLabel_->setGeometry(64, 26, 76, 18);
    // The label follows every keystroke, not only corrected values.
    connect(count_.edit, &QLineEdit::textChanged, this, &TPrintBox::UpdateRangeLabel);
}

void TPrintBox::BuildButtons() {
    auto make = [this](const char* name, const QString& text, int x) {
        auto* button = new BevelButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setGeometry(x, 284, 120, 30);
        return button;
    };
    print_ = make("PrintBut", QStringLiteral("&Print"), 10);
    cancel_ = make("CancelBut", QStringLiteral("&Cancel"), 140);
    setup_ = make("SetupBut", QStringLiteral("Printer &Setup"), 270);
    connect(print_, &QAbstractButton::clicked, this, &TPrintBox::PressPrint);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(setup_, &QAbstractButton::clicked, this, &TPrintBox::PrinterSetup);
    // Enter prints; Escape closes.
    disconnect(DefaultButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(DefaultButton(), &QPushButton::clicked, this, &TPrintBox::PressPrint);
}

void TPrintBox::ApplyTheme(int themeIndex) {
    ThemedDialog::ApplyTheme(themeIndex);
    const Theme& theme = Theme::ByIndex(themeIndex);
    for (BevelButton* button : {monthBut_, yearBut_, cardBut_, print_, cancel_, setup_}) {
        // All six bevel buttons take the Day button colours.
        button->SetColors(theme.Buttons(ButtonFamily::Day));
    }
    for (const NumberBox* box : {&year_, &count_}) {
        box->up->SetFace(theme.Color(ThemeRole::RoundFace));
        box->down->SetFace(theme.Color(ThemeRole::RoundFace));
    }
}

void TPrintBox::UsePrinter(QPrinter* printer) {
    // Printer() then returns this printer instead of the shared run printer, and PrinterSetup no
    // longer marks the run printer as chosen.
    printer_ = printer;
    RefreshCaption();
}

// The shared run printer is created on the first call that needs it.
QPrinter& TPrintBox::Printer() { return printer_ ? *printer_ : RunPrinterDevice(); }

QString TPrintBox::CaptionText(const QPrinter* chosen) {
    if (!chosen) return QStringLiteral("Print  [Default Printer]");
    QString name = chosen->printerName();
    // A PDF writer or a printer without a name is shown as printing to a file.
    if (chosen->outputFormat() == QPrinter::PdfFormat || name.isEmpty())
        name = QStringLiteral("Print to File (PDF)");
    return QStringLiteral("Print  [") + name + QStringLiteral("]");
}

void TPrintBox::RefreshCaption() {
    // The run printer is named only after Printer Setup succeeded; otherwise the caption shows the
    // default text.
    const QPrinter* chosen =
        printer_ ? printer_ : (TheRunPrinter().chosen ? TheRunPrinter().printer : nullptr);
    const QString caption = CaptionText(chosen);
    setWindowTitle(caption);
    Caption()->Title()->SetText(caption);
}

CalendarLayout TPrintBox::Layout() const {
    // checkedId is -1 when no button is checked; the max maps that to the layout whose value is 0.
    return static_cast<CalendarLayout>(std::max(0, layouts_->checkedId()));
}

void TPrintBox::UpdateControls() {
    const PrintBoxEnabling enabling = EnablingFor(Layout(), holidays_->isChecked(), events_->isChecked());
    monthList_->setEnabled(enabling.monthList);
    for (QCheckBox* box : {moon_, holidays_, events_}) box->setEnabled(enabling.options);
    holidayPlacement_->setEnabled(enabling.holidayPlacement);
    eventPlacement_->setEnabled(enabling.eventPlacement);
    // A placement row that becomes enabled with no radio checked gets its first radio, Inside, so
    // the visible choice matches what PlacementOf reads.
    if (enabling.holidayPlacement && NothingChosen(holidayRadios_)) holidayRadios_[0]->setChecked(true);
    if (enabling.eventPlacement && NothingChosen(eventRadios_)) eventRadios_[0]->setChecked(true);
    UpdateRangeLabel();
}

void TPrintBox::UpdateRangeLabel() {
    int count = 0;
    // Unparseable text counts as 0 for the label.
    if (!ParseBoxNumber(count_.edit->text().toStdString(), count)) count = 0;
    countLabel_->setText(QString::fromStdString(RangeLabel(Layout(), count)));
}

void TPrintBox::Step(NumberBox& box, int step) {
    int value = 0;
    const bool present = ParseBoxNumber(box.edit->text().toStdString(), value);
    // A parsed value is stepped and clamped; empty or unparseable text becomes the low bound.
    // Example: count 5 down gives 4; empty text up gives 1.
    box.edit->setText(QString::number(present ? std::clamp(value + step, box.low, box.high) : box.low));
}

void TPrintBox::CorrectYear() {
    const int year = CorrectedYear(year_.edit->text().toStdString(), shownYear_);
    // The text is set only when it differs, so no textChanged signal fires without a change.
    if (year_.edit->text() != QString::number(year)) year_.edit->setText(QString::number(year));
}

void TPrintBox::CorrectCount() {
    const int count = CorrectedCount(count_.edit->text().toStdString());
    if (count_.edit->text() != QString::number(count)) count_.edit->setText(QString::number(count));
}

bool TPrintBox::eventFilter(QObject* watched, QEvent* event) {
    // Both number edits share this filter; any other watched object goes straight to the base
    // class.
    NumberBox* box = watched == year_.edit ? &year_ : watched == count_.edit ? &count_ : nullptr;
    if (box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in a number box moves focus instead of reaching the default button, so it does
            // not print. The focus-out that follows corrects the value.
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(*box, key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    // Focus-out is not consumed: the value is corrected and the event still goes to the base
    // class.
    if (box && event->type() == QEvent::FocusOut) {
        if (box == &year_)
            CorrectYear();
        else
            CorrectCount();
    }
    return ThemedDialog::eventFilter(watched, event);
}

CalendarPrintRequest TPrintBox::Request() {
    // Correcting first makes the edits show the values that will print, even if focus never left
    // them.
    CorrectYear();
    CorrectCount();
    CalendarPrintRequest request;
    request.layout = Layout();
    request.month = monthList_->currentIndex() + 1;
    request.year = CorrectedYear(year_.edit->text().toStdString(), shownYear_);
    request.count = CorrectedCount(count_.edit->text().toStdString());
    CalendarPrintOptions& options = request.options;
    options.moon = moon_->isChecked();
    options.holidays = holidays_->isChecked();
    options.events = events_->isChecked();
    options.colors = colors_->isChecked();
    options.holidayPlacement = PlacementOf(holidayRadios_);
    options.eventPlacement = PlacementOf(eventRadios_);
    // Week settings are read from the settings file on every request.
    ReadWeekSettings(IniFile(context_.settingsPath), options);
    return request;
}

void TPrintBox::PressPrint() {
    const CalendarPrintRequest request = Request();
    IniFile settings(context_.settingsPath);
    try {
        // Print settings are saved before printing; a failed write shows an error and stops the
        // print.
        WritePrintSettings(settings, {LastTypeOf(request.layout), moon_->isChecked(), holidays_->isChecked(),
                                      events_->isChecked()});
    } catch (const EIniFileError& error) {
        // Without a prompt the write failure is not shown.
        if (context_.prompt) context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle, error.what());
        return;
    }

    SilentPrompt silent;
    // Without a prompt, messages go to the silent prompt.
    Prompt& prompt = context_.prompt ? *context_.prompt : silent;
    // A printer whose start failed stays "active" and refuses every later
    // change, "Printer &Setup" included: one without a file to write is never
    // started.
    if (NoPrinter(Printer())) {
        prompt.ShowMessage(MessageKind::Error, kMessageTitle, kNoPrinterMessage);
        return;
    }
    // Cancelling the file choice ends the print without a message.
    if (!ChooseOutputFile(Printer())) return;
    const bool dst = ReadSettingBool(settings, kSettingsSection, "DSTCorrection", SettingsReader::MainWindow);
    // Without a time-zone callback the bias is 0.
    const int bias = context_.timeZoneBias ? context_.timeZoneBias(dst) : 0;
    const TimeStyle timeStyle = context_.timeStyle;
    // The source captures settings and prompt by reference; it is used only inside PrintCalendar,
    // while both are still alive.
    const MonthDataSource source = [&](int year, int month) {
        return ReadMonthPrintData(year, month, settings, timeStyle, prompt, bias);
    };
    // The wait cursor stays on for the whole print and is restored before any failure message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintCalendar(request, Printer(), source);
    QApplication::restoreOverrideCursor();
    if (!printed) {
        prompt.ShowMessage(MessageKind::Error, kMessageTitle, kPrintFailedMessage);
        return;
    }
    // Only a successful print closes the dialog; on failure it stays open for another try.
    accept();
}

bool TPrintBox::ChooseOutputFile(QPrinter& printer) {
    // A real printer needs no file, so only the PDF writer asks for one.
    if (printer.outputFormat() != QPrinter::PdfFormat) return true;
    const std::string suggested = printer.outputFileName().toStdString();
    const std::optional<std::string> file =
        chooseFile_ ? chooseFile_(suggested) : ChooseFileWithDialog(this, suggested);
    // A cancelled choice and an empty name both stop the print.
    if (!file || file->empty()) return false;
    printer.setOutputFileName(QString::fromStdString(*file));
    return true;
}

void TPrintBox::PrinterSetup() {
    if (!RunPrinterSetup(Printer(), this)) return;
    // Only the shared run printer is marked chosen; a printer set with UsePrinter is already named
    // in the caption.
    if (!printer_) TheRunPrinter().chosen = true;
    RefreshCaption();
}

void TPrintBox::Open(AppContext& context, QWidget* parent) {
    // Without a clock, the date decoded from 0.0 is used.
    const CivilDate today = DecodeDate(context.clock ? context.clock->LocalNow() : 0.0);
    Open(context, parent, today.month, today.year);
}

void TPrintBox::Open(AppContext& context, QWidget* parent, int shownMonth, int shownYear) {
    TPrintBox box(context, shownMonth, shownYear, parent);
    // exec blocks until the dialog closes, and the dialog on the stack is destroyed when Open
    // returns.
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

}  // namespace orvanto
