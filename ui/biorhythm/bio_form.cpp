// TBioForm: the "Biorhythm" window.
#include "ui/biorhythm/bio_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

#include "calendar/date_text.h"
#include "calendar/serial_date.h"
#include "calendar/valid_date.h"
#include "core/ini_file.h"
#include "core/reported_file_problems.h"
#include "core/settings_keys.h"
#include "ui/help/help_window.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/placed_controls.h"

namespace orvanto {

namespace {

constexpr QSize kClientSize(553, 459);
// Serves as both the year box's maximum length and the minimum length that CheckYearOnLeaving
// accepts, so a valid year always has exactly four digits.
constexpr int kYearDigits = 4;
// Print resolution: the chart's pixels are stretched 3 or 6 times on a page
// of 300 dots per inch (3.4 and 6.8 inches wide).
constexpr int kPrintDpi = 300;
constexpr int kSmallPrintScale = 3;
constexpr int kLargePrintScale = 6;
// Pixel widths of the four cells in the value strip under the chart, in column order. Their sum,
// 50+95+100+104 = 349, plus the table's frame on both sides, gives the strip's width in
// BuildControls.
constexpr int kStripWidths[4] = {50, 95, 100, 104};
// Text colours of the same four cells. The last three match the colours given to the Physical,
// Emotional and Intellectual boxes, so each value reads in its curve's colour.
const QColor kStripColours[4] = {Qt::black, Qt::red, Qt::blue, QColor(0, 128, 0)};

// Creates a named check box at a fixed place. A default-constructed (invalid) colour leaves the
// palette untouched, which is how only the three cycle boxes get coloured labels.
QCheckBox* MakeBox(const char* name, const QString& text, const QRect& at, QWidget* parent,
                   const QColor& colour = QColor()) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(at);
    if (colour.isValid()) {
        // Both text roles are set so the label takes the colour whichever of the two the style
        // paints a check box's text with.
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::ButtonText, colour);
        box->setPalette(p);
    }
    return box;
}

// Copies the year, month and day field for field into the program's CivilDate, with no checking of
// its own.
CivilDate CivilOf(const QDate& date) { return {date.year(), date.month(), date.day()}; }

}  // namespace

// The settings path feeds both the date-format setting read below and the path of the favourites
// file.
TBioForm::TBioForm(AppContext& context, QWidget* parent)
    : ThemedDialog(QStringLiteral("Biorhythm"), kClientSize, parent),
      context_(context),
      file_(bio::BioDataPath(context.settingsPath)) {
    setObjectName(QStringLiteral("TBioForm"));
    setWindowTitle(QStringLiteral("Biorythm"));
    setFont(PixelFont(FontFace::Tahoma, 11));
    // Must be read before BuildControls, because the birth picker's display pattern is built from
    // dateFormat_; ReadFavourites also takes it to write its entries.
    dateFormat_ = ReadSettingInteger(IniFile(context_.settingsPath), kSettingsSection, "DateFormat",
                                     SettingsReader::MainWindow);
    BuildControls();
    BuildChartMenu();
    // ApplyTheme recolours the buttons and the value strip, so it has to follow BuildControls.
    ApplyTheme(context_.themeIndex);

    // The options are applied with signals blocked (see ApplyOptions), so loading them draws
    // nothing yet.
    const bio::BioOptions options = file_.ReadOptions();
    favourites_ = file_.ReadFavourites(dateFormat_);
    ApplyOptions(options);

    const CivilDate today = Today();
    // Starting the picker on today means an empty name plus today's date, which RedrawWhenChosen
    // treats as nobody chosen.
    birth_->setDate(QDate(today.year, today.month, today.day));
    {
        // The blocker keeps currentIndexChanged from reaching RedrawWhenChosen while the year box
        // is still empty.
        const QSignalBlocker blocker(month_);
        month_->setCurrentIndex(today.month - 1);
    }
    year_->setText(QString::number(today.year));
    // The grid is shown first so the view is never blank; loading the last favourite below
    // replaces it with that person's chart.
    DrawEmptyGrid();
    ShowFavourites(-1);
    // The stored index is checked against the list as read, since the two need not match. For
    // example, lastUser 5 with three favourites loads nobody.
    if (options.lastUser >= 0 && options.lastUser < favourites_.Count()) LoadFavourite(options.lastUser);
}

// The form lives on the stack and exec blocks until it closes. Closing passes through done(),
// which writes the options.
void TBioForm::Open(AppContext& context, QWidget* parent) {
    TBioForm form(context, parent);
    form.setWindowModality(Qt::WindowModal);
    form.exec();
}

void TBioForm::BuildControls() {
    // The person and the favourites, on the left.
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Edit1"));
    name_->setGeometry(10, 52, 170, 22);
    // Long enough for any name, short enough that the entry reads back whole.
    name_->setMaxLength(static_cast<int>(bio::kMaxNameLength));
    MakeLabel(QStringLiteral("&Name:"), QRect(10, 34, 170, 16), this, name_);

    birth_ = new QDateEdit(this);
    birth_->setObjectName(QStringLiteral("DateTimePicker1"));
    birth_->setDisplayFormat(QString::fromStdString(DatePickerPattern(dateFormat_)));
    // The same year bounds that Year() enforces for the chart, so a birth date never lies outside
    // the calendar range the rest of the program handles.
    birth_->setDateRange(QDate(kFirstCalendarYear, 1, 1), QDate(kLastCalendarYear, 12, 31));
    birth_->setCalendarPopup(true);
    birth_->setGeometry(10, 100, 112, 22);
    // The filter lets Enter in the picker draw at once (see eventFilter) instead of reaching the
    // dialog's default button.
    birth_->installEventFilter(this);
    MakeLabel(QStringLiteral("Date &of Birth:"), QRect(10, 82, 170, 16), this, birth_);

    add_ = MakeButton("AddButton", QStringLiteral("&Add"), QRect(128, 99, 52, 24), this);
    add_->setToolTip(QStringLiteral("Adds current person's name\nand birthday to favorites list"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setGeometry(10, 150, 170, 262);
    // With eliding off and a scroll bar on demand, a long entry is shown whole rather than cut
    // with an ellipsis.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setTextElideMode(Qt::ElideNone);
    MakeLabel(QStringLiteral("Favorites"), QRect(10, 132, 170, 16), this, list_);

    delete_ = MakeButton("DeleteButton", QStringLiteral("&Delete"), QRect(10, 420, 170, 28), this);

    // The month and the chart, on the right.
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("ComboBox1"));
    // English month names whatever the system locale. Row 0 is January, hence the -1 in the
    // constructor and the +1 in DrawChart.
    for (int m = 1; m <= 12; ++m) month_->addItem(QLocale(QLocale::English).standaloneMonthName(m));
    month_->setGeometry(306, 32, 120, 22);
    MakeLabel(QStringLiteral("&Month to graph:"), QRect(190, 35, 114, 16), this, month_);

    year_ = new QLineEdit(this);
    year_->setObjectName(QStringLiteral("AlignedEdit1"));
    year_->setMaxLength(kYearDigits);
    year_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    year_->setGeometry(432, 32, 48, 22);
    // The filter handles the arrow keys, refuses non-digit characters and checks the year when the
    // focus leaves.
    year_->installEventFilter(this);
    // A plain container holding two round buttons 11 pixels high, stacked to fill its 22 pixels
    // beside the year box.
    upDown_ = new QWidget(this);
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    upDown_->setGeometry(481, 32, 14, 22);
    yearUp_ = new RoundButton(RoundButton::Symbol::ArrowUp, upDown_);
    yearUp_->setObjectName(QStringLiteral("UpDown1Up"));
    yearUp_->setGeometry(0, 0, 14, 11);
    // Without focus, clicking an arrow leaves the focus in the year box, so no focus-out check
    // runs on every step.
    yearUp_->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow repeats the click, and each click steps the year once and redraws.
    yearUp_->setAutoRepeat(true);
    yearDown_ = new RoundButton(RoundButton::Symbol::ArrowDown, upDown_);
    yearDown_->setObjectName(QStringLiteral("UpDown1Down"));
    yearDown_->setGeometry(0, 11, 14, 11);
    yearDown_->setFocusPolicy(Qt::NoFocus);
    yearDown_->setAutoRepeat(true);

    // The sunken frame is 2 pixels larger each way and sits 1 pixel up and left of the chart, so
    // its 1-pixel line surrounds the image exactly.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setGeometry(190, 62, bio::kChartWidth + 2, bio::kChartHeight + 2);
    image_ = new ChartView(this);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setGeometry(191, 63, bio::kChartWidth, bio::kChartHeight);
    // Makes the view emit customContextMenuRequested, which pops up chartMenu_ (connected below).
    image_->setContextMenuPolicy(Qt::CustomContextMenu);

    // One row of four read-only cells with no headers, scroll bars, selection or focus, used as a
    // row of coloured labels.
    strip_ = new QTableWidget(1, 4, this);
    strip_->setObjectName(QStringLiteral("StringGrid1"));
    strip_->horizontalHeader()->hide();
    strip_->verticalHeader()->hide();
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strip_->setSelectionMode(QAbstractItemView::NoSelection);
    strip_->setFocusPolicy(Qt::NoFocus);
    strip_->setShowGrid(true);
    strip_->setRowHeight(0, 20);
    int stripWidth = 0;
    for (int column = 0; column < 4; ++column) {
        strip_->setColumnWidth(column, kStripWidths[column]);
        stripWidth += kStripWidths[column];
        // Each cell item is created once here; DrawChart and MouseOverChart only set its text and
        // rely on item(0, column) being non-null.
        auto* cell = new QTableWidgetItem;
        cell->setForeground(kStripColours[column]);
        strip_->setItem(0, column, cell);
    }
    // Width is 349 plus a frame on both sides; height is the 20-pixel row plus the same frames.
    strip_->setGeometry(190, 246, stripWidth + 2 * strip_->frameWidth(), 20 + 2 * strip_->frameWidth());

    // The options.
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("OptionsBox"));
    options->setGeometry(190, 276, 351, 132);
    physical_ = MakeBox("PhysicalBox", QStringLiteral("&Physical"), QRect(12, 24, 150, 22), options, Qt::red);
    emotional_ =
        MakeBox("EmotionalBox", QStringLiteral("&Emotional"), QRect(12, 58, 150, 22), options, Qt::blue);
    intellectual_ = MakeBox("IntellectualBox", QStringLiteral("&Intellectual "), QRect(12, 92, 150, 22),
                            options, QColor(0, 128, 0));
    thickLines_ = MakeBox("ThickLinesBox", QStringLiteral("&Thick Lines"), QRect(160, 24, 185, 22), options);
    darkBackground_ =
        MakeBox("DarkBackgroundBox", QStringLiteral("Dark &Background"), QRect(160, 58, 185, 22), options);
    highlight_ = MakeBox("HighlightBox", QStringLiteral("&Highlight day under mouse"),
                         QRect(160, 92, 185, 22), options);

    close_ = MakeButton("CloseButton2", QStringLiteral("&Close"), QRect(285, 420, 80, 28), this);
    redraw_ = MakeButton("RedrawButton", QStringLiteral("&Redraw"), QRect(373, 420, 80, 28), this);
    help_ = MakeButton("HelpButton", QStringLiteral("&Help"), QRect(461, 420, 80, 28), this);

    connect(add_, &QAbstractButton::clicked, this, &TBioForm::AddFavourite);
    connect(delete_, &QAbstractButton::clicked, this, &TBioForm::DeleteFavourite);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { LoadFavourite(list_->row(item)); });
    connect(month_, &QComboBox::currentIndexChanged, this, &TBioForm::RedrawWhenChosen);
    // highlight_ is left out because it affects only the hover mark, which HighlightChanged
    // handles without a full redraw.
    for (QCheckBox* box : {physical_, emotional_, intellectual_, thickLines_, darkBackground_}) {
        connect(box, &QCheckBox::toggled, this, &TBioForm::RedrawWhenChosen);
    }
    connect(highlight_, &QCheckBox::toggled, this, &TBioForm::HighlightChanged);
    connect(yearUp_, &QAbstractButton::clicked, this, [this] { StepYear(1); });
    connect(yearDown_, &QAbstractButton::clicked, this, [this] { StepYear(-1); });
    connect(image_, &ChartView::MouseMoved, this, &TBioForm::MouseOverChart);
    // Leaving the view is passed on as the position (-1, -1).
    connect(image_, &ChartView::MouseLeft, this, [this] { MouseOverChart(-1, -1); });
    connect(image_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { chartMenu_->popup(image_->mapToGlobal(at)); });
    // Closing rejects, but done() still saves the options.
    connect(close_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(redraw_, &QAbstractButton::clicked, this, &TBioForm::RedrawWhenChosen);
    connect(help_, &QAbstractButton::clicked, this, [] { ShowHelpTopic(kBiorhythmHelpTopic); });
    // Enter redraws (in the date picker it draws at once); Escape closes.
    disconnect(DefaultButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(DefaultButton(), &QPushButton::clicked, this, &TBioForm::RedrawWhenChosen);
}

void TBioForm::BuildChartMenu() {
    chartMenu_ = new QMenu(this);
    chartMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    struct Item {
        const char* name;
        const char* text;
        std::function<void()> run;
    };
    // The table's order is the menu's order. Each action runs a copy of its lambda, which captures
    // the form that owns the menu.
    const Item items[] = {
        {"PrintSmallItem", "&Print image (small)", [this] { AskPrint(kSmallPrintScale); }},
        {"PrintLargeItem", "P&rint image (large)", [this] { AskPrint(kLargePrintScale); }},
        {"CopyItem", "&Copy image", [this] { CopyImage(); }},
        {"SaveItem", "&Save as bitmap", [this] { AskSaveBitmap(); }},
    };
    for (const Item& item : items) {
        QAction* action = chartMenu_->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this, item.run);
    }
}

void TBioForm::ApplyTheme(int themeIndex) {
    // The base class sets the dialog's own colours first; the buttons, arrows and strip are then
    // coloured from the same theme.
    ThemedDialog::ApplyTheme(themeIndex);
    const Theme& theme = Theme::ByIndex(themeIndex);
    for (BevelButton* button : {add_, delete_, close_, redraw_, help_}) {
        button->SetColors(theme.Buttons(ButtonFamily::Day));
    }
    // Set after the family colours, so Delete alone shows red hot tracking.
    delete_->SetHotTrack(true, Qt::red);
    yearUp_->SetFace(theme.Color(ThemeRole::RoundFace));
    yearDown_->SetFace(theme.Color(ThemeRole::RoundFace));
    // The value strip stands on the window's background.
    QPalette p = strip_->palette();
    p.setColor(QPalette::Base, theme.Color(ThemeRole::WindowBackground));
    strip_->setPalette(p);
}

// Each box's signals are blocked while it is set, so loading options triggers neither
// RedrawWhenChosen nor HighlightChanged. lastUser is handled by the constructor, not here.
void TBioForm::ApplyOptions(const bio::BioOptions& options) {
    const std::pair<QCheckBox*, bool> boxes[] = {
        {physical_, options.physical},
        {emotional_, options.emotional},
        {intellectual_, options.intellectual},
        {thickLines_, options.thickLines},
        {darkBackground_, options.darkBackground},
        {highlight_, options.dayUnderMouse},
    };
    for (const auto& [box, on] : boxes) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
}

bio::BioOptions TBioForm::CurrentOptions() const {
    bio::BioOptions options;
    options.physical = physical_->isChecked();
    options.emotional = emotional_->isChecked();
    options.intellectual = intellectual_->isChecked();
    options.thickLines = thickLines_->isChecked();
    options.darkBackground = darkBackground_->isChecked();
    options.dayUnderMouse = highlight_->isChecked();
    // lastUser is the highlighted row, not the list's current row, and is -1 when nothing is
    // highlighted.
    options.lastUser = SelectedFavourite();
    return options;
}

void TBioForm::showEvent(QShowEvent* event) {
    ThemedDialog::showEvent(event);
    // Entries that could not be read are reported over the open window, once
    // a run of the program: again only when other entries cannot be read.
    if (skippedReported_) return;
    skippedReported_ = true;
    // The record is process-wide and keyed by the file's path and the text of the unreadable
    // entries, so reopening the window in the same run does not repeat the same warning.
    ReportedFileProblems& reported = ReportedFileProblems::OfProcess();
    std::string unreadable;
    for (const std::string& entry : favourites_.Unreadable()) unreadable += entry + '\n';
    // With nothing unreadable, the record for the file is cleared, so a later failure counts as
    // new.
    if (unreadable.empty()) {
        reported.Clear(file_.Path());
        return;
    }
    if (reported.IsNew(file_.Path(), unreadable))
        QTimer::singleShot(0, this, [this] { Warn(std::string(bio::kSkippedMessage)); });
}

void TBioForm::keyPressEvent(QKeyEvent* event) {
    // Plain F1 acts like the Help button; every other key, Escape included, goes to the base
    // dialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        help_->click();
        return;
    }
    ThemedDialog::keyPressEvent(event);
}

void TBioForm::done(int result) {
    // closing_ keeps the options from being written twice if done is entered again. It also stops
    // CheckYearOnLeaving from pulling the focus back while the window closes. A write failure is
    // shown but does not stop the close.
    if (!closing_) {
        closing_ = true;
        try {
            file_.WriteOptions(CurrentOptions());
        } catch (const std::exception& error) {
            ShowError(error.what());
        }
    }
    ThemedDialog::done(result);
}

// ---------------------------------------------------------------------------
// The chart

CivilDate TBioForm::Today() const {
    // An injected clock, when the context has one, decides today; otherwise the system date does.
    return context_.clock ? DecodeDate(context_.clock->LocalNow()) : CivilOf(QDate::currentDate());
}

CivilDate TBioForm::Birth() const { return CivilOf(birth_->date()); }

// Returns nothing for empty, non-numeric or out-of-range text; for example, an empty box makes
// DrawChart and CheckYearOnLeaving treat the year as missing.
std::optional<int> TBioForm::Year() const {
    bool ok = false;
    const int year = year_->text().toInt(&ok);
    if (!ok || year < kFirstCalendarYear || year > kLastCalendarYear) return std::nullopt;
    return year;
}

bio::ChartColours TBioForm::Colours() const { return DesktopChartColours(darkBackground_->isChecked()); }

void TBioForm::ShowChart() { image_->SetImage(ChartQImage(chart_.Image())); }

void TBioForm::DrawEmptyGrid() {
    chart_.DrawEmptyGrid(Colours(), lettering_);
    ShowChart();
}

// Does nothing without a valid year. The subject takes the month from the combo's row plus one and
// carries the current name and birth date.
void TBioForm::DrawChart() {
    const std::optional<int> year = Year();
    if (!year) return;
    bio::ChartOptions options;
    options.cycles = {physical_->isChecked(), emotional_->isChecked(), intellectual_->isChecked()};
    options.thickLines = thickLines_->isChecked();
    const bio::ChartSubject subject{name_->text().toStdString(), Birth(), *year, month_->currentIndex() + 1};
    // If the chart refuses to draw, the previous picture and strip stay as they were. After a new
    // drawing, the strip is cleared because its values belonged to the old chart.
    if (!chart_.Draw(subject, Today(), options, Colours(), lettering_)) return;
    for (int column = 0; column < 4; ++column) strip_->item(0, column)->setText(QString());
    ShowChart();
}

void TBioForm::RedrawWhenChosen() {
    // "Chosen" means a name was typed or the birth date differs from today. For example, a typed
    // name with today's date still draws.
    if (!name_->text().isEmpty() || Birth() != Today()) {
        DrawChart();
    } else if (!chart_.ChartDrawn()) {
        // Nobody chosen yet: the empty grid follows the colour option.
        DrawEmptyGrid();
    }
}

// Nothing happens before a chart exists. MouseAt gives the four strip texts and, with highlighting
// on, can mark the day in the image, so the picture is shown again on every move.
void TBioForm::MouseOverChart(int x, int y) {
    if (!chart_.ChartDrawn()) return;
    const bio::StripCells cells = chart_.MouseAt(x, y, highlight_->isChecked());
    for (int column = 0; column < 4; ++column) {
        strip_->item(0, column)->setText(QString::fromStdString(cells[static_cast<std::size_t>(column)]));
    }
    ShowChart();
}

void TBioForm::HighlightChanged(bool on) {
    // Turning highlighting off restores the unmarked image so no mark stays behind; turning it on
    // waits for the next mouse move.
    if (!on && chart_.ChartDrawn()) {
        chart_.RestoreClean();
        ShowChart();
    }
}

// ---------------------------------------------------------------------------
// Favourites

void TBioForm::ShowFavourites(int selected) {
    // Rebuilds the whole list from favourites_ in its own order, then selects the given row (or
    // none for -1).
    list_->clear();
    for (const std::string& entry : favourites_.Entries()) list_->addItem(QString::fromStdString(entry));
    SelectFavourite(selected);
}

// The list's current row is only where the keyboard stands: the view moves
// it to the first row when it gets the focus with nothing selected, and
// Ctrl with an arrow key moves it without selecting. The highlighted row is
// the one Delete and "LastUser" act on.
int TBioForm::SelectedFavourite() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return -1;
    const int position = list_->row(selected.constFirst());
    // A highlighted row past the favourites' count also gives -1, so callers can index favourites_
    // with any non-negative result.
    return position < favourites_.Count() ? position : -1;
}

void TBioForm::SelectFavourite(int position) {
    if (position >= 0 && position < list_->count()) {
        // ClearAndSelect makes the row both current and the only selected one; out of range, both
        // selection and current row are cleared.
        list_->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    } else {
        list_->clearSelection();
        list_->setCurrentRow(-1);
    }
}

void TBioForm::AddFavourite() {
    // The name is trimmed before the checks, so "  Ann " is stored as "Ann" and a name of spaces
    // alone is refused as empty.
    const bio::Favourite favourite{name_->text().trimmed().toStdString(), Birth()};
    // Every refusal beeps. An empty name or angle brackets send the focus back to the name; a
    // duplicate only warns.
    switch (favourites_.CheckAdd(favourite)) {
    case bio::AddRefusal::EmptyName:
        Beep();
        name_->setFocus();
        return;
    case bio::AddRefusal::AngleBrackets:
        Beep();
        Warn(std::string(bio::kAngleBracketsMessage));
        name_->setFocus();
        return;
    case bio::AddRefusal::Duplicate:
        Beep();
        Warn(std::string(bio::kDuplicateMessage));
        return;
    case bio::AddRefusal::None:
        break;
    }
    // The list is rebuilt with the row that Add reports for the new entry highlighted, and the
    // chart is drawn for that person.
    const int position = favourites_.Add(favourite);
    ShowFavourites(position);
    DrawChart();
    // Written after the display is updated. A failure is reported, but the entry stays in memory.
    WriteFavourites();
}

void TBioForm::DeleteFavourite() {
    const int position = SelectedFavourite();
    if (position < 0) {
        Beep();
        return;
    }
    const std::string question = "Delete \"" + favourites_.EntryAt(position) + "\"?";
    // Without a prompt object, or on a "no" answer, nothing is deleted.
    if (!context_.prompt || !context_.prompt->Ask(MessageKind::Warning, kMessageTitle, question)) return;
    favourites_.Remove(position);
    ShowFavourites(-1);
    WriteFavourites();
}

void TBioForm::LoadFavourite(int position) {
    // Out-of-range positions are ignored. Setting the name and date triggers no draw, since
    // neither signal is connected, so DrawChart is called explicitly.
    if (position < 0 || position >= favourites_.Count()) return;
    const bio::Favourite& favourite = favourites_.At(position);
    SelectFavourite(position);
    name_->setText(QString::fromStdString(favourite.name));
    birth_->setDate(QDate(favourite.birth.year, favourite.birth.month, favourite.birth.day));
    DrawChart();
}

void TBioForm::WriteFavourites() {
    try {
        file_.WriteFavourites(favourites_);
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
}

// ---------------------------------------------------------------------------
// The year box

void TBioForm::StepYear(int step) {
    const std::optional<int> year = Year();
    // An invalid or empty year steps from today's year. Clamping keeps the last year in place when
    // Up is pressed there, though the chart is still redrawn.
    const int current = year ? *year : Today().year;
    year_->setText(QString::number(std::clamp(current + step, kFirstCalendarYear, kLastCalendarYear)));
    DrawChart();
}

// A year of fewer than four digits, or one outside 1753 to 2078 that no
// chart can be drawn for, keeps the focus.
void TBioForm::CheckYearOnLeaving() {
    // A valid four-digit year passes, and nothing is checked while the window is closing or
    // hidden; otherwise the box beeps and keeps the focus with its text selected for retyping.
    if (closing_ || !isVisible() || (year_->text().size() >= kYearDigits && Year())) return;
    Beep();
    year_->setFocus();
    year_->selectAll();
}

bool TBioForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == year_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down step the year and are consumed, so the line edit never sees them.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            StepYear(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        const QString text = key->text();
        // Printable text other than a single digit is swallowed with a beep; keys with empty or
        // non-printable text, such as Backspace or the arrows, pass through for editing.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9')) {
            Beep();
            return true;
        }
    }
    if (watched == year_ && event->type() == QEvent::FocusOut) {
        QWidget* next = QApplication::focusWidget();
        // Leaving for another window (a message box) is no reason to check.
        if (!(next && next->window() != this)) QTimer::singleShot(0, this, &TBioForm::CheckYearOnLeaving);
    }
    if (watched == birth_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the picker draws at once and is consumed, so it does not also reach the default
        // button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            DrawChart();
            return true;
        }
    }
    return ThemedDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Printing, copying and saving

bool TBioForm::PrintOn(QPagedPaintDevice& device, int scale) {
    // Prints the clean image, without any hover mark, using the colours the chart was drawn with.
    return PrintChart(device, chart_.CleanImage(), chart_.Colours(), scale);
}

void TBioForm::AskPrint(int scale) {
    QPrinter printer(QPrinter::HighResolution);
    // At 300 dots per inch, scale 3 turns each chart pixel into 3×3 dots on the page.
    printer.setResolution(kPrintDpi);
    printer.setDocName(QStringLiteral("Biorhythm"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) return;
    // Cancelling the dialog is silent; only a failed print shows an error.
    if (!PrintOn(printer, scale)) ShowError("The chart could not be printed.");
}

// Copies the clean image, so a hover mark never reaches the clipboard.
void TBioForm::CopyImage() { QGuiApplication::clipboard()->setImage(ChartQImage(chart_.CleanImage())); }

bool TBioForm::SaveBitmap(const QString& path) {
    // Always saved in BMP format, whatever suffix the path has. A failure reports the path through
    // the same error text used for file problems.
    if (ChartQImage(chart_.CleanImage()).save(path, "BMP")) return true;
    ShowError(EIniFileError(path.toStdString()).what());
    return false;
}

void TBioForm::AskSaveBitmap() {
    QFileDialog dialog(this, QStringLiteral("Save as bitmap"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Bitmap files (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setWindowModality(Qt::WindowModal);
    // Nothing is saved when the dialog is cancelled or returns no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SaveBitmap(dialog.selectedFiles().constFirst());
}

// ---------------------------------------------------------------------------
// Messages

void TBioForm::Beep() {
    // Beep, Warn and ShowError each do nothing when the context has no sound or prompt object.
    if (context_.sound) context_.sound->Beep();
}

void TBioForm::Warn(const std::string& text) {
    if (context_.prompt) context_.prompt->ShowMessage(MessageKind::Warning, kMessageTitle, text);
}

void TBioForm::ShowError(const std::string& text) {
    if (context_.prompt) context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle, text);
}

}  // namespace orvanto
