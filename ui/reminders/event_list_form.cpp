// TEditRem: the "Events" window.
#include "ui/reminders/event_list_form.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>

#include "calendar/date_text.h"
#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "calendar/valid_date.h"
#include "calendar/weekday.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "ical/ical_export.h"
#include "ical/ical_import.h"
#include "reminders/reminder_store.h"
#include "ui/help/help_window.h"
#include "ui/reminders/list_form.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/placed_controls.h"

namespace orvanto {

namespace {
// Passed to both the import and the export file dialogs, so each dialog lists only .ics files.
const QString kIcsFilter = QStringLiteral("iCalendar files (*.ics)");
}  // namespace

namespace {

constexpr QSize kClientSize(527, 486);
// BuildTable keeps this rectangle's position and width but cuts its height to whole rows. For
// example, with rows 19 pixels high and a 17-pixel scroll bar, (120 - 4 - 17) / 19 = 5 rows fit,
// so the table is 5 * 19 + 4 + 17 = 116 pixels high.
constexpr QRect kTableArea(8, 38, 513, 120);
// Added to each fitted column width in FitColumns so that the text does not touch the grid line.
constexpr int kColumnPadding = 5;
// Used both by the delegate, which shifts left-aligned text right by this much, and by FitColumns,
// which widens those columns by the same amount; the two must stay equal or left-aligned text is
// clipped.
constexpr int kCellIndent = 4;
// Added to the table font's height to give the fixed height of each row and of the header.
constexpr int kRowPadding = 3;
// Room for the table's frame, both when counting how many whole rows fit and when setting the
// table's height.
constexpr int kTableFrame = 4;
// Three letters per day with Sunday first; UpdateWeekday slices it at offset 3 * weekday. A
// weekday of 2 starts at offset 6 and reads "Tue".
constexpr const char* kWeekdayNames = "SunMonTueWedThuFriSat";
// These integers only become colours through ColorFromValue. kNavy fills a selected striped row,
// the two stripe values are chosen by theme in StripeColour, and kRed is the delete button's
// hot-track colour.
constexpr int kNavy = 8388608;
constexpr int kBlueStripe = 16774372;
constexpr int kYellowStripe = 14021119;
constexpr int kRed = 255;

// Columns drawn from the left edge (the others are centred).
bool LeftAligned(int column) {
    // One rule serves the delegate's drawing, the header alignment and FitColumns' extra indent,
    // so changing it moves all three together.
    return column == kNumberColumn || column == kMessageColumn || column == kTypeColumn;
}

// Grid rows are counted with the header as row 0: the first record is row 1.
bool Striped(int modelRow) { return modelRow % 2 == 0; }

// The theme index is taken back from the theme that Theme::ByIndex returns rather than used as
// passed. Themes whose index resolves to 0, 2 or 4 get the blue stripe and every other theme gets
// the yellow one.
QColor StripeColour(int themeIndex) {
    const int theme = Theme::ByIndex(themeIndex).Index();
    return ColorFromValue(theme == 0 || theme == 2 || theme == 4 ? kBlueStripe : kYellowStripe);
}

// Goes through the calendar's own civil date, so the pickers show the same day that the day number
// means elsewhere in the program.
QDate QDateOf(int dayNumber) {
    const CivilDate date = DateFromDayNumber(dayNumber);
    return QDate(date.year, date.month, date.day);
}

// The inverse of QDateOf, used when PanelEntry reads the two date pickers back into day numbers.
int DayNumberOf(const QDate& date) { return DayNumber(date.year(), date.month(), date.day()); }

// The number in a field; `missing` for an empty one.
int FieldNumber(const QLineEdit* edit, int missing) {
    // The digits-only validator from MakeSpin keeps signs and letters out, so toInt only ever sees
    // digits. For example, "07" gives 7, and an empty field gives `missing`, which lets callers
    // tell a blank from a typed 0.
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? missing : text.toInt();
}

// Pads to at least two digits but never truncates: 5 gives "05" and 123 stays "123".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The object name lets the widget be found by name. The list starts on its first item until a
// caller sets another index.
QComboBox* MakeList(const char* name, const QStringList& items, const QRect& at, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setGeometry(at);
    return list;
}

// The minimum is lowered to the year 1 because QDateEdit's default minimum would clamp earlier
// start or limit dates instead of showing them.
QDateEdit* MakePicker(const char* name, const QString& format, const QRect& at, QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(format);
    picker->setMinimumDate(QDate(1, 1, 1));
    picker->setCalendarPopup(true);
    picker->setGeometry(at);
    return picker;
}

// The width of a text estimated from the advances of its characters (ASCII
// from a table, any other character as the widest one of the font).
class WidthEstimate {
public:
    // Caches the advance of each of the 128 ASCII characters once, so estimating a cell costs one
    // table lookup per byte instead of a font measurement.
    explicit WidthEstimate(const QFontMetrics& metrics) : wide_(metrics.maxWidth()) {
        for (int c = 0; c < 128; ++c)
            ascii_[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c));
    }
    // Reads the text as UTF-8. Continuation bytes (10xxxxxx) are skipped so that each multi-byte
    // character is counted once, at the font's widest advance. For example, "é" is the bytes C3
    // A9: C3 adds wide_ and A9 adds nothing.
    int operator()(const std::string& text) const {
        int width = 0;
        for (const char byte : text) {
            const auto c = static_cast<unsigned char>(byte);
            if (c < 128)
                width += ascii_[c];
            else if ((c & 0xC0) != 0x80)
                width += wide_;  // a character's lead byte
        }
        return width;
    }

private:
    // Indexed directly by byte value; operator() only reaches it for bytes below 128.
    std::array<int, 128> ascii_{};
    int wide_;
};

// The widest text of a column. Measuring every cell of a long list costs
// more than the rest of opening the window together, so the cells are
// ranked by an estimate and only the few widest are measured exactly.
int WidestCell(const std::vector<EventListEntry>& entries, std::size_t column, const QFontMetrics& metrics) {
    // Only this many of the highest-ranked cells per column get an exact horizontalAdvance call.
    constexpr std::size_t kMeasured = 24;
    const WidthEstimate estimate(metrics);
    std::vector<std::pair<int, const std::string*>> ranked;
    ranked.reserve(entries.size());
    for (const EventListEntry& entry : entries) {
        const std::string& text = entry.cells[column];
        // Empty cells are left out, so a column whose cells are all empty yields 0, and FitColumns
        // leaves that column's width alone.
        if (!text.empty()) ranked.emplace_back(estimate(text), &text);
    }
    const std::size_t measured = std::min(kMeasured, ranked.size());
    // Orders only the first `measured` pairs, with the largest estimates first; the rest stay
    // unordered because they are never read.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(measured), ranked.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (std::size_t i = 0; i < measured; ++i) {
        // The exact width decides the result, so an estimate only chooses which cells get
        // measured.
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(*ranked[i].second)));
    }
    // Returns 0 when the column has no text at all.
    return widest;
}

}  // namespace

// The table's rows: the working list's cell texts, striped rows, the bold
// header of the sorted column.
class EventTableModel : public QAbstractTableModel {
public:
    // Holds a reference to the dialog's working list rather than a copy. Any change to that vector
    // must be followed by Reset(), because the model sends no row signals of its own.
    explicit EventTableModel(const std::vector<EventListEntry>& entries) : entries_(entries) {}

    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(entries_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : kEventColumnCount;
    }
    // Only display text is served; the delegate draws colours and alignment itself. Rows are
    // indexed straight into the vector, which holds only while rowCount matches its size after
    // each Reset.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return QString::fromStdString(
            entries_[static_cast<std::size_t>(index.row())].cells[static_cast<std::size_t>(index.column())]);
    }
    // Only the horizontal header is answered, because the vertical header is hidden in BuildTable.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= kEventColumnCount) return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(EventColumnHeaders()[static_cast<std::size_t>(section)]);
        if (role == Qt::TextAlignmentRole) {
            // The warning column's header is left-aligned even though the delegate centres its
            // cells.
            const bool left = LeftAligned(section) || section == kWarningColumn;
            return QVariant::fromValue(Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter));
        }
        // Marks the sorted column in bold; sortColumn_ of -1 leaves every header in the plain
        // font.
        if (role == Qt::FontRole && section == sortColumn_) {
            QFont bold = headerFont_;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    // Must be called before any header turns bold, because the bold font is a copy of this one;
    // BuildTable sets it from the header's own font.
    void SetHeaderFont(const QFont& font) { headerFont_ = font; }
    // Signals every section, not just the new one, so the previously bold header is redrawn in the
    // plain font as well.
    void SetSortColumn(int column) {
        sortColumn_ = column;
        emit headerDataChanged(Qt::Horizontal, 0, kEventColumnCount - 1);
    }
    // Nothing happens between begin and end because the vector was already changed outside the
    // model. The view re-reads every row and loses its selection, which is why Refill and
    // PressDelete select a row again afterwards.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    // Must not outlive TEditRem::list_, which owns the entries.
    const std::vector<EventListEntry>& entries_;
    QFont headerFont_;
    // -1 means no column is sorted.
    int sortColumn_ = -1;
};

namespace {

// Draws a cell: the stripe or selection background, the text vertically
// centred, indented from the left or centred.
class EventCellDelegate : public QStyledItemDelegate {
public:
    // The stripe colour is captured once, when BuildTable creates the delegate.
    EventCellDelegate(QColor stripe, QObject* parent) : QStyledItemDelegate(parent), stripe_(stripe) {}

    // Draws everything itself instead of calling the base class paint, so the style's own item
    // painting is never used for these cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // Model row 0, the first record, is striped, and model row 1 is not.
        const bool striped = Striped(index.row());
        QColor background = striped ? stripe_ : option.palette.color(QPalette::Base);
        // A selected striped row gets kNavy rather than the palette highlight, so selected rows
        // keep a visible difference between stripes.
        if (selected)
            background = striped ? ColorFromValue(kNavy) : option.palette.color(QPalette::Highlight);
        painter->fillRect(option.rect, background);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        QRect text = option.rect;
        Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignHCenter;
        if (LeftAligned(index.column())) {
            // Same indent that FitColumns adds, so the widest left-aligned text still fits.
            text.adjust(kCellIndent, 0, 0, 0);
            alignment = Qt::AlignVCenter | Qt::AlignLeft;
        }
        painter->drawText(text, static_cast<int>(alignment), index.data().toString());
    }

private:
    QColor stripe_;
};

}  // namespace

// The build steps must run in this order: the panel and buttons must exist before ApplyTheme
// colours them, and before ClearPanel and UpdateButtons touch them. The model must exist before
// Refill and FitColumns read it.
TEditRem::TEditRem(AppContext& context, QWidget* parent)
    : ThemedDialog(QString(), kClientSize, parent), context_(context) {
    setObjectName(QStringLiteral("TEditRem"));
    setWindowTitle(QStringLiteral("Events"));
    setFont(PixelFont(FontFace::Verdana, 13));

    // The settings file is read once here; only the date format comes from it directly, and the
    // clock style comes from the context.
    const IniFile settings(context_.settingsPath);
    style_.dateFormat =
        ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::MainWindow);
    style_.twelveHour = context_.timeStyle.twelveHour;
    // Without a clock, the serial value 0.0 is decoded in place of the current local time.
    const CivilDate today = DecodeDate(context_.clock ? context_.clock->LocalNow() : 0.0);
    // Kept for choosing the opening row and as the cut-off day for iCalendar import.
    today_ = DayNumber(today);
    currentYear_ = today.year;
    // list_ must be loaded before BuildTable, because the model binds to list_.entries by
    // reference.
    list_ = LoadEventList(ReadReminderLines(settings), style_);

    BuildTable();
    BuildButtons();
    BuildPanel();
    ApplyTheme(context_.themeIndex);
    // Refill drops the selection if OpeningRow returns nothing or a row that is out of range.
    Refill(OpeningRow(list_.entries, today_));
    FitColumns();
    // Leaves no entry open and the panel's controls disabled until a row is double-clicked.
    ClearPanel();
    UpdateTitle();
    UpdateButtons();
}

// The find dialog is a child window of this one, so it is closed together with the events window.
TEditRem::~TEditRem() {
    if (findDialog_) findDialog_->close();
}

void TEditRem::BuildTable() {
    // Binds the model to the already loaded entries; the model is owned here by unique_ptr and is
    // not a Qt child of the table.
    model_ = std::make_unique<EventTableModel>(list_.entries);
    table_ = new RowSelectTable(this);
    table_->setObjectName(QStringLiteral("StringGrid1"));
    table_->setModel(model_.get());
    // Parenting the delegate to the table deletes it together with the table.
    table_->setItemDelegate(new EventCellDelegate(StripeColour(context_.themeIndex), table_));
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setShowGrid(true);
    table_->verticalHeader()->hide();
    QHeaderView* header = table_->horizontalHeader();
    // Built-in header clicks are turned off. Sorting is driven from eventFilter on the header
    // viewport instead, which can tell a click on a section from a drag on its edge.
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setToolTip(QString::fromLatin1(kEventTableHint));
    // The header viewport gets sort clicks, and the table viewport gets row clicks and double
    // clicks, both through eventFilter.
    header->viewport()->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    // Taken before any sort, so the bold header derives from the plain header font.
    model_->SetHeaderFont(header->font());

    // Every row and the header share this height, which the row-count calculation below relies on.
    const int rowHeight = QFontMetrics(table_->font()).height() + kRowPadding;
    // Lowers the minimum section size so that the default section size set next is not raised to
    // the style's minimum.
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header->setFixedHeight(rowHeight);
    // The header and the rows fill the height above the horizontal scroll
    // bar in whole rows, so the last row shown is never cut.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar is forced on above, so its height is always subtracted.
    const int scrollBar = table_->horizontalScrollBar()->sizeHint().height();
    // The table shows at least two rows: the header plus one record, even if the area is too short
    // for them.
    const int rows = std::max(2, (kTableArea.height() - kTableFrame - scrollBar) / rowHeight);
    table_->setGeometry(kTableArea.x(), kTableArea.y(), kTableArea.width(),
                        rows * rowHeight + kTableFrame + scrollBar);
}

void TEditRem::BuildButtons() {
    // All buttons share one column at this x position.
    const int x = 414;
    find_ = MakeButton("FindButton", "&Find", QRect(x, 172, 102, 28), this);
    printList_ = MakeButton("PrintListButton", "&Print List", QRect(x, 206, 102, 28), this);
    delete_ = MakeButton("DeleteButton", "&Delete", QRect(x, 240, 102, 28), this);
    import_ = MakeButton("ImportButton", "Import...", QRect(x, 274, 102, 28), this);
    export_ = MakeButton("ExportButton", "Export...", QRect(x, 308, 102, 28), this);
    ok_ = MakeButton("OKButton", "&OK", QRect(x, 385, 102, 28), this);
    cancel_ = MakeButton("CancelButton2", "&Cancel", QRect(x, 419, 102, 28), this);
    help_ = MakeButton("HelpButton", "&Help", QRect(x, 453, 102, 28), this);

    connect(find_, &QAbstractButton::clicked, this, [this] { OpenFindDialog(); });
    // The print list receives the working entries, so it reflects changes that are not yet saved.
    connect(printList_, &QAbstractButton::clicked, this,
            [this] { TListForm::Open(context_, this, list_.entries); });
    connect(delete_, &QAbstractButton::clicked, this, &TEditRem::PressDelete);
    // A cancelled dialog returns an empty path and imports nothing.
    connect(import_, &QAbstractButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("Import"), QString(), kIcsFilter);
        if (!path.isEmpty()) ImportCalendarFile(path);
    });
    connect(export_, &QAbstractButton::clicked, this, [this] {
        // The save dialog opens with a default file name that the user can change.
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export"),
                                                          QStringLiteral("Orvanto.ics"), kIcsFilter);
        if (!path.isEmpty()) ExportCalendarFile(path);
    });
    connect(ok_, &QAbstractButton::clicked, this, &TEditRem::PressOk);
    // Goes through the reject override, so Cancel asks whether to save changes before closing.
    connect(cancel_, &QAbstractButton::clicked, this, &TEditRem::reject);
    connect(help_, &QAbstractButton::clicked, this, [] { ShowHelpTopic(kViewAndEditHelpTopic); });
    BindHelpKey(*this, kViewAndEditHelpTopic);
    // Enter is "&OK"; Escape and the caption's close button are "&Cancel".
    disconnect(DefaultButton(), &QPushButton::clicked, this, &QDialog::accept);
    // Without the disconnect above, Enter would both accept the dialog and run PressOk, closing
    // even when a commit or save is refused.
    connect(DefaultButton(), &QPushButton::clicked, this, &TEditRem::PressOk);
}

// The NumberField is owned by spins_ through unique_ptr, so the raw pointer kept in members and
// captured by the arrow lambdas stays valid when the vector grows.
NumberField* TEditRem::MakeSpin(const char* name, QWidget* parent, int x, int y, int width, int digits,
                                int low, int high) {
    auto field =
        std::make_unique<NumberField>(name, QRect(x, y, width, 22), QSize(13, 11), digits, low, high, parent);
    // Allows only digits or nothing, so FieldNumber and Step never meet a sign or a letter.
    field->edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), field->edit));
    // Lets eventFilter turn the Up and Down keys in this edit into Step calls.
    field->edit->installEventFilter(this);
    NumberField* raw = field.get();
    connect(raw->up, &QAbstractButton::clicked, this, [this, raw] { Step(*raw, 1); });
    connect(raw->down, &QAbstractButton::clicked, this, [this, raw] { Step(*raw, -1); });
    spins_.push_back(std::move(field));
    return raw;
}

// A disabled field does not step. An empty field jumps straight to its low bound rather than low +
// step, and other values are clamped. For a 1 to 12 field, "12" stepped up stays 12, and ""
// stepped either way becomes 01.
void TEditRem::Step(NumberField& field, int step) {
    if (!field.edit->isEnabled()) return;
    const QString text = field.edit->text().trimmed();
    const int next = text.isEmpty() ? field.low : std::clamp(text.toInt() + step, field.low, field.high);
    // Fields limited to two characters keep a leading zero; the year field is written plainly.
    field.edit->setText(field.edit->maxLength() == 2 ? TwoDigits(next) : QString::number(next));
}

void TEditRem::BuildPanel() {
    // The date format decides whether the first field is the month or the day; the ranges and the
    // labels under the fields swap to match.
    const bool monthFirst = MonthFirst(style_.dateFormat);
    panel_ = new QGroupBox(QStringLiteral(" Edit &Event "), this);
    panel_->setObjectName(QStringLiteral("GroupBox1"));
    panel_->setGeometry(8, 164, 393, 317);

    first_ = MakeSpin("MaskEdit1", panel_, 12, 22, 28, 2, 1, monthFirst ? 12 : 31);
    second_ = MakeSpin("MaskEdit2", panel_, 58, 22, 28, 2, 1, monthFirst ? 31 : 12);
    year_ = MakeSpin("MaskEdit3", panel_, 104, 22, 44, 4, kFirstCalendarYear, kLastCalendarYear);
    MakeLabel(monthFirst ? QStringLiteral("Month") : QStringLiteral("Day"), QRect(12, 45, 44, 16), panel_);
    MakeLabel(monthFirst ? QStringLiteral("Day") : QStringLiteral("Month"), QRect(58, 45, 44, 16), panel_);
    MakeLabel(QStringLiteral("Year"), QRect(104, 45, 44, 16), panel_);
    // Filled by UpdateWeekday whenever any of the three date fields changes.
    weekday_ = MakeLabel(QString(), QRect(168, 24, 40, 18), panel_);
    weekday_->setObjectName(QStringLiteral("Label2"));
    type_ = MakeList("ComboBox1",
                     {QStringLiteral("Reminder"), QStringLiteral("Holiday"), QStringLiteral("Bookmark")},
                     QRect(268, 21, 112, 24), panel_);
    MakeLabel(QStringLiteral("T&ype"), QRect(224, 25, 42, 18), panel_, type_);

    timed_ = new QCheckBox(QStringLiteral("Ti&med Event"), panel_);
    timed_->setObjectName(QStringLiteral("CheckBox1"));
    timed_->setGeometry(12, 64, 124, 22);
    MakeLabel(QStringLiteral("Hour"), QRect(140, 66, 36, 18), panel_);
    // Hours run from 0 to 12 in twelve-hour style and from 0 to 23 otherwise.
    hour_ = MakeSpin("MaskEdit6", panel_, 178, 64, 28, 2, 0, style_.twelveHour ? 12 : 23);
    MakeLabel(QStringLiteral("Min."), QRect(226, 66, 32, 18), panel_);
    minute_ = MakeSpin("MaskEdit7", panel_, 260, 64, 28, 2, 0, 59);
    // TimedChanged enables this list only in twelve-hour style.
    amPm_ =
        MakeList("ComboBox5", {QStringLiteral("AM"), QStringLiteral("PM")}, QRect(310, 63, 70, 24), panel_);

    memo_ = new QPlainTextEdit(panel_);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setGeometry(12, 106, 368, 40);
    // Tab moves to the next control instead of typing a tab into the message.
    memo_->setTabChangesFocus(true);
    MakeLabel(QStringLiteral("Me&ssage"), QRect(12, 88, 90, 18), panel_, memo_);

    pages_ = new QTabWidget(panel_);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setGeometry(8, 150, 377, 161);
    general_ = BuildGeneralPage();
    advanced_ = BuildAdvancedPage();
    pages_->addTab(general_, QStringLiteral("General"));
    pages_->addTab(advanced_, QStringLiteral("Advanced"));

    connect(type_, &QComboBox::currentIndexChanged, this, &TEditRem::TypeChanged);
    // In an exclusive group, a change toggles one button off and another on; reacting only to the
    // one turned on runs RepeatChanged once per change.
    for (QRadioButton* box : {noRepeat_, repeatEvery_, repeatOn_}) {
        connect(box, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RepeatChanged();
        });
    }
    // dateLimit_ and countLimit_ are the only radio buttons on the Advanced page, so they are
    // mutually exclusive. Watching dateLimit_ alone therefore also catches every switch to
    // countLimit_.
    connect(limit_, &QCheckBox::toggled, this, &TEditRem::LimitChanged);
    connect(dateLimit_, &QRadioButton::toggled, this, &TEditRem::LimitChanged);
    connect(timed_, &QCheckBox::toggled, this, &TEditRem::TimedChanged);
    // The start date stays disabled while useStart_ itself is disabled, which TypeChanged does for
    // types other than reminders.
    connect(useStart_, &QCheckBox::toggled, this,
            [this] { startDate_->setEnabled(useStart_->isEnabled() && useStart_->isChecked()); });
    // Typing in any date field refreshes the weekday label.
    for (NumberField* field : {first_, second_, year_}) {
        connect(field->edit, &QLineEdit::textChanged, this, &TEditRem::UpdateWeekday);
    }
}

QWidget* TEditRem::BuildGeneralPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    // Warning days may range from 0 to 99.
    warning_ = MakeSpin("MaskEdit4", page, 76, 4, 28, 2, 0, 99);
    MakeLabel(QStringLiteral("W&arning"), QRect(8, 6, 66, 18), page, warning_->edit);
    MakeLabel(QStringLiteral("days before the event"), QRect(124, 6, 200, 18), page);
    noRepeat_ = new QRadioButton(QStringLiteral("No &Repeat"), page);
    noRepeat_->setObjectName(QStringLiteral("RadioButton1"));
    noRepeat_->setGeometry(8, 30, 120, 20);
    repeatEvery_ = new QRadioButton(QStringLiteral("Repeat E&very"), page);
    repeatEvery_->setObjectName(QStringLiteral("RadioButton2"));
    repeatEvery_->setGeometry(8, 54, 124, 20);
    every_ = MakeSpin("MaskEdit5", page, 136, 53, 28, 2, 1, 99);
    unit_ = MakeList(
        "ComboBox2",
        {QStringLiteral("years"), QStringLiteral("months"), QStringLiteral("weeks"), QStringLiteral("days")},
        QRect(184, 52, 100, 24), page);
    repeatOn_ = new QRadioButton(QStringLiteral("Repeat O&n"), page);
    repeatOn_->setObjectName(QStringLiteral("RadioButton3"));
    repeatOn_->setGeometry(8, 80, 124, 20);
    which_ = MakeList("ComboBox3",
                      {QStringLiteral("All"), QStringLiteral("1st"), QStringLiteral("2nd"),
                       QStringLiteral("3rd"), QStringLiteral("4th"), QStringLiteral("Last")},
                      QRect(136, 78, 64, 24), page);
    QStringList weekdays;
    QStringList months{QStringLiteral("Every month")};
    // Names come from the English locale whatever the system language is. weekdayList_ index 0 is
    // Sunday, and monthList_ index m is month m because "Every month" takes index 0.
    const QLocale english(QLocale::English);
    for (int d = 0; d < 7; ++d)
        weekdays << english.standaloneDayName(d == 0 ? 7 : d);  // Qt counts from Monday
    for (int m = 1; m <= 12; ++m) months << english.standaloneMonthName(m);
    weekdayList_ = MakeList("ComboBox4", weekdays, QRect(204, 78, 120, 24), page);
    MakeLabel(QStringLiteral("in"), QRect(136, 107, 18, 18), page);
    monthList_ = MakeList("ComboBox6", months, QRect(156, 104, 130, 24), page);
    return page;
}

QWidget* TEditRem::BuildAdvancedPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    // Both pickers show dates in the same order as the date fields and the rest of the program.
    const QString format = QString::fromStdString(DatePickerPattern(style_.dateFormat));
    useStart_ = new QCheckBox(QStringLiteral("&Use start date"), page);
    useStart_->setObjectName(QStringLiteral("CheckBox2"));
    useStart_->setGeometry(8, 10, 170, 20);
    startDate_ = MakePicker("DateTimePicker1", format, QRect(190, 8, 120, 24), page);
    limit_ = new QCheckBox(QStringLiteral("&Limit event repetitions"), page);
    limit_->setObjectName(QStringLiteral("CheckBox3"));
    limit_->setGeometry(8, 42, 260, 20);
    dateLimit_ = new QRadioButton(QStringLiteral("Date limit: Up to"), page);
    dateLimit_->setObjectName(QStringLiteral("RadioButton4"));
    dateLimit_->setGeometry(26, 68, 160, 20);
    limitDate_ = MakePicker("DateTimePicker2", format, QRect(190, 66, 120, 24), page);
    countLimit_ = new QRadioButton(QStringLiteral("Count limit: Times"), page);
    countLimit_->setObjectName(QStringLiteral("RadioButton5"));
    countLimit_->setGeometry(26, 96, 160, 20);
    count_ = MakeSpin("MaskEdit8", page, 190, 95, 28, 2, 1, 99);
    return page;
}

void TEditRem::ApplyTheme(int themeIndex) {
    // The base class theming runs first; the buttons' own colours are applied on top of it.
    ThemedDialog::ApplyTheme(themeIndex);
    const Theme& theme = Theme::ByIndex(themeIndex);
    for (BevelButton* button : {ok_, cancel_, help_}) button->SetColors(theme.Buttons(ButtonFamily::Day));
    for (BevelButton* button : {find_, printList_, delete_, import_, export_})
        button->SetColors(theme.Buttons(ButtonFamily::Tool));
    // Only the delete button gets hot tracking, in kRed.
    delete_->SetHotTrack(true, ColorFromValue(kRed));
    // The step arrows of every spin field share the theme's round-face colour.
    for (const auto& field : spins_) field->SetButtonFace(theme.Color(ThemeRole::RoundFace));
}

// ---- the table

std::optional<std::size_t> TEditRem::SelectedRow() const {
    // With single selection, the first selected row is the only one.
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
}

std::optional<std::size_t> TEditRem::OpenRow() const {
    // The open entry is tracked by its number rather than its row, because sorting, importing and
    // committing move rows.
    return openNumber_ ? IndexOfNumber(*openNumber_) : std::nullopt;
}

// A linear search returning the first entry with this number; nothing is returned if no entry has
// it.
std::optional<std::size_t> TEditRem::IndexOfNumber(int number) const {
    const auto& entries = list_.entries;
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [number](const EventListEntry& e) { return e.number == number; });
    if (at == entries.end()) return std::nullopt;
    return static_cast<std::size_t>(at - entries.begin());
}

void TEditRem::Refill(std::optional<std::size_t> selectRow) {
    // The selection is lost in the reset and only comes back when a row within range is given.
    model_->Reset();
    if (selectRow && *selectRow < list_.entries.size()) SelectRow(static_cast<int>(*selectRow));
}

void TEditRem::SelectRow(int row) {
    // Out-of-range rows are ignored, so callers may pass a stale index.
    if (row < 0 || row >= model_->rowCount()) return;
    table_->selectRow(row);
    table_->scrollTo(model_->index(row, 0));
}

// For example, a left-aligned column whose widest cell measures 60 becomes 64 after the indent. If
// its bold header measures 50 + 8 = 58, the larger 64 wins and the column is set to 69.
void TEditRem::FitColumns() {
    const QFontMetrics metrics(table_->font());
    QFont bold = table_->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics headerMetrics(bold);
    for (int column = 0; column < kEventColumnCount; ++column) {
        const auto c = static_cast<std::size_t>(column);
        int widest = WidestCell(list_.entries, c, metrics);
        // A column with no text keeps its width, even if its header is wider than that width.
        if (widest == 0) continue;  // a column without text keeps its width
        if (LeftAligned(column)) widest += kCellIndent;
        // The header (bold once sorted) is never clipped either.
        widest = std::max(
            widest, headerMetrics.horizontalAdvance(QString::fromStdString(EventColumnHeaders()[c])) + 8);
        table_->setColumnWidth(column, widest + kColumnPadding);
    }
}

void TEditRem::UpdateTitle() {
    // Shows the number of entries in the list, e.g. "Events [12]".
    Caption()->Title()->SetText(QStringLiteral("Events [%1]").arg(list_.entries.size()));
}

void TEditRem::UpdateButtons() {
    // With an empty list there is nothing to print or delete.
    const bool any = !list_.entries.empty();
    printList_->setEnabled(any);
    delete_->setEnabled(any);
}

bool TEditRem::eventFilter(QObject* watched, QEvent* event) {
    QHeaderView* header = table_ ? table_->horizontalHeader() : nullptr;
    const auto type = event->type();
    // Only presses and releases on the header are watched, and false is returned, so the header
    // still handles its own drags and resizes.
    if (header && watched == header->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int x = mouse->position().toPoint().x();
        const int section = header->logicalIndexAt(x);
        const bool plainLeft = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier;
        if (type == QEvent::MouseButtonPress) {
            // A press on a section's edge resizes the column: no sort.
            const int left = header->sectionViewportPosition(section);
            // A press within 4 pixels of either edge counts as a resize. For a section starting at
            // 100 and 80 wide, x = 102 and x = 177 are on an edge, and x = 140 is not.
            const bool onEdge = x - left < 4 || left + header->sectionSize(section) - x < 4;
            pressedSection_ = plainLeft && section >= 0 && !onEdge ? section : -1;
        } else {
            // A sort needs a plain left-button press and release on the same section, so a drag
            // from one section to another does not sort.
            if (plainLeft && section >= 0 && section == pressedSection_) ClickHeader(section);
            pressedSection_ = -1;
        }
        return false;
    }
    if (table_ && watched == table_->viewport()) {
        // Only mouse events are QMouseEvents: the viewport sees every kind.
        if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a double click on a real cell opens an entry; a double click on empty space falls
        // through.
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            const QModelIndex index = table_->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                // The release that ends a double click is no single click.
                skipNextRelease_ = true;
                DoubleClickRow(index.row());
                // Consuming the event keeps the view from running its own double-click handling as
                // well.
                return true;
            }
        }
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            if (skipNextRelease_) {
                skipNextRelease_ = false;
                // The view still receives this release; only ClickRow is skipped for it.
                return false;
            }
            const QModelIndex index = table_->indexAt(mouse->position().toPoint());
            // A single click on any row closes the open entry, committing it first.
            if (index.isValid()) ClickRow(index.row());
        }
        return false;
    }
    // Up and Down in a spin field's edit step its value like the arrow buttons do, and the key is
    // consumed.
    if (type == QEvent::KeyPress) {
        for (const auto& field : spins_) {
            if (watched != field->edit) continue;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(*field, key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    }
    // Everything else goes to the base dialog's filter.
    return ThemedDialog::eventFilter(watched, event);
}

void TEditRem::ClickRow(int) {
    // With nothing open, a click only changes the selection.
    if (!openNumber_) return;
    // If the commit is refused, the panel stays open on the same entry so it can be corrected.
    if (CommitOpen()) ClearPanel();
}

void TEditRem::DoubleClickRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= list_.entries.size()) return;
    // The number is read before committing, because a commit can replace the open line and re-sort
    // the rows; the clicked entry is then found again by its number.
    const int number = list_.entries[static_cast<std::size_t>(row)].number;
    // A refused commit leaves the previous entry open, and the clicked row is not opened.
    if (openNumber_ && !CommitOpen()) return;
    const auto index = IndexOfNumber(number);
    if (!index) return;
    openNumber_ = number;
    // openEntry_ is a snapshot of the entry as opened. RepeatChanged uses it to restore the
    // entry's own repeat values when the user switches back to its original repeat kind.
    openEntry_ = PanelEntryOf(list_.entries[*index].record, currentYear_, style_.twelveHour);
    FillPanel(openEntry_);
    // The number is set before FillPanel, whose change handlers return early while no entry is
    // open.
    SelectRow(static_cast<int>(*index));
}

void TEditRem::ClickHeader(int column) {
    if (column < 0 || column >= kEventColumnCount) return;
    // The selection is carried across the sort by the entry's number, not by its row.
    const auto selected = SelectedRow();
    const std::optional<int> selectedNumber =
        selected ? std::optional<int>(list_.entries[*selected].number) : std::nullopt;
    // The wait cursor and frozen repaints cover the sort and refill of a long list.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    table_->setUpdatesEnabled(false);
    // Clicking the sorted column while it is ascending makes it descending; every other click
    // sorts ascending. Three clicks on one column go ascending, descending, ascending.
    sortAscending_ = !(column == sortColumn_ && sortAscending_);
    sortColumn_ = column;
    SortEventsByColumn(list_.entries, column, sortAscending_);
    model_->SetSortColumn(column);
    Refill(selectedNumber ? IndexOfNumber(*selectedNumber) : std::nullopt);
    table_->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// ---- find and delete

FindDialog* TEditRem::OpenFindDialog() {
    // The dialog is created and connected on first use only; later calls show and raise the same
    // dialog.
    if (!findDialog_) {
        findDialog_ = new FindDialog(this);
        findDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(findDialog_, &FindDialog::FindNext, this, &TEditRem::FindNext);
    }
    // Reopening forgets the last search, so the next Find starts from the top of the list.
    lastSearch_.clear();
    lastMatch_.reset();
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
    return findDialog_;
}

void TEditRem::FindNext(const QString& text, bool matchCase) {
    std::size_t from = 0;
    // Repeating the same text continues after the last match. For example, after a match in row 3,
    // the next search starts at row 4; new text starts again at row 0.
    if (text == lastSearch_ && lastMatch_) from = *lastMatch_ + 1;
    if (text != lastSearch_) lastMatch_.reset();
    lastSearch_ = text;
    // A row matches when any cell handed to this predicate contains the text, with case respected
    // only when matchCase is set.
    const auto holdsText = [&text, matchCase](const std::string& cell) {
        return FindText(QString::fromStdString(cell), text, 0, matchCase) >= 0;
    };
    const auto row = FindEventRow(list_.entries, holdsText, from);
    if (!row) {
        if (context_.prompt) {
            context_.prompt->ShowMessage(MessageKind::Warning, kMessageTitle,
                                         "Search string \"" + text.toStdString() + "\" not found.");
        }
        // Focus goes back to the find dialog so another search can be typed right away.
        if (findDialog_) findDialog_->TakeFocusBack();
        return;
    }
    // The match is remembered only when one is found; a failed search keeps the previous starting
    // point.
    lastMatch_ = row;
    SelectRow(static_cast<int>(*row));
}

void TEditRem::PressDelete() {
    // Deleting needs a selected row; otherwise a sound plays and the user is told to select an
    // event first.
    const auto row = SelectedRow();
    if (!row) {
        if (context_.sound) context_.sound->PlayEvent("SystemExclamation");
        if (context_.prompt)
            context_.prompt->ShowMessage(MessageKind::Information, kMessageTitle, kSelectEventFirst);
        return;
    }
    if (context_.sound) context_.sound->PlayEvent("SystemQuestion");
    const std::string question = "Delete \"" + list_.entries[*row].record.text + "\"?";
    // Without a prompt service, nothing is ever deleted, because no confirmation can be asked.
    if (!context_.prompt || !context_.prompt->Ask(MessageKind::Warning, kMessageTitle, question)) return;
    DeleteEvent(list_, *row);
    // The open entry might be the deleted one or might have moved, so the panel closes. Rows
    // shift, so the remembered search match is dropped.
    ClearPanel();
    lastMatch_.reset();
    model_->Reset();
    // Keeps the selection at the same index, or at the new last row. Deleting row 4 of five leaves
    // four entries and selects row min(4, 3) = 3.
    if (!list_.entries.empty()) SelectRow(static_cast<int>(std::min(*row, list_.entries.size() - 1)));
    UpdateTitle();
    UpdateButtons();
}

// ---- the edit panel

void TEditRem::FillPanel(const ReminderEntry& entry) {
    const bool monthFirst = MonthFirst(style_.dateFormat);
    {
        // Signals from the type list, radio buttons and check boxes are blocked while the panel is
        // filled, so their handlers do not run on a half-filled panel. The blockers end with this
        // block, and the handlers then run once, in order, below.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (QObject* object :
             std::initializer_list<QObject*>{type_, noRepeat_, repeatEvery_, repeatOn_, limit_, dateLimit_,
                                             countLimit_, timed_, useStart_}) {
            blockers.push_back(std::make_unique<QSignalBlocker>(object));
        }
        // The fields follow the date format, so a month-first format puts the month in the first
        // field.
        first_->edit->setText(TwoDigits(monthFirst ? entry.month : entry.day));
        second_->edit->setText(TwoDigits(monthFirst ? entry.day : entry.month));
        year_->edit->setText(QString::number(entry.year));
        type_->setCurrentIndex(entry.typeIndex);
        noRepeat_->setChecked(entry.repeatKind == 0);
        repeatEvery_->setChecked(entry.repeatKind == 1);
        repeatOn_->setChecked(entry.repeatKind == 2);
        const bool every = entry.repeatKind == 1;
        const bool on = entry.repeatKind == 2;
        // The repeat controls not in use stay blank, and combo index -1 shows no item.
        // RepeatChanged fills them from openEntry_ or with defaults if the user switches to that
        // kind.
        every_->edit->setText(every ? QString::fromStdString(entry.everyText) : QString());
        unit_->setCurrentIndex(every ? entry.unitIndex : -1);
        which_->setCurrentIndex(on ? entry.whichIndex : -1);
        weekdayList_->setCurrentIndex(on ? entry.weekdayIndex : -1);
        monthList_->setCurrentIndex(on ? entry.monthIndex : -1);
        warning_->edit->setText(QString::fromStdString(entry.warningText));
        timed_->setChecked(entry.timed);
        hour_->edit->setText(entry.timed ? TwoDigits(entry.hour) : QString());
        minute_->edit->setText(entry.timed ? TwoDigits(entry.minute) : QString());
        amPm_->setCurrentIndex(entry.pm ? 1 : 0);
        useStart_->setChecked(entry.useStart);
        startDate_->setDate(QDateOf(entry.startDayNumber));
        limit_->setChecked(entry.limitKind != 0);
        // The date limit is preselected unless the entry uses a count limit, so an entry without a
        // limit still has one limit radio checked.
        dateLimit_->setChecked(entry.limitKind != 2);
        countLimit_->setChecked(entry.limitKind == 2);
        limitDate_->setDate(QDateOf(entry.limitDayNumber));
        count_->edit->setText(TwoDigits(entry.limitCount));
        memo_->setPlainText(QString::fromStdString(entry.text));
    }
    // Everything is enabled first; TypeChanged, through RepeatChanged and LimitChanged, and
    // TimedChanged then disable whatever does not apply to this entry.
    EnablePanel(true);
    TypeChanged();
    TimedChanged();
    UpdateWeekday();
}

// Builds an entry from the panel as it stands. Blank date fields read as 0 and blank hour or
// minute fields as -1, combo indexes of -1 read as 0, and values in disabled controls are dropped
// where the code checks isEnabled.
ReminderEntry TEditRem::PanelEntry() const {
    const bool monthFirst = MonthFirst(style_.dateFormat);
    ReminderEntry entry;
    const int first = FieldNumber(first_->edit, 0);
    const int second = FieldNumber(second_->edit, 0);
    entry.month = monthFirst ? first : second;
    entry.day = monthFirst ? second : first;
    entry.year = FieldNumber(year_->edit, 0);
    entry.typeIndex = std::max(0, type_->currentIndex());
    // Repeat On takes precedence, then Repeat Every, and otherwise no repeat.
    entry.repeatKind = repeatOn_->isChecked() ? 2 : repeatEvery_->isChecked() ? 1 : 0;
    entry.everyText = every_->edit->text().toStdString();
    entry.unitIndex = std::max(0, unit_->currentIndex());
    entry.whichIndex = std::max(0, which_->currentIndex());
    entry.weekdayIndex = std::max(0, weekdayList_->currentIndex());
    entry.monthIndex = std::max(0, monthList_->currentIndex());
    // The warning is kept only while its field is enabled, which TypeChanged allows for reminders
    // only.
    entry.warningText = warning_->edit->isEnabled() ? warning_->edit->text().toStdString() : std::string();
    entry.timed = timed_->isEnabled() && timed_->isChecked();
    entry.hour = FieldNumber(hour_->edit, -1);
    entry.minute = FieldNumber(minute_->edit, -1);
    entry.twelveHour = style_.twelveHour;
    entry.pm = amPm_->currentIndex() == 1;
    entry.useStart = useStart_->isChecked();
    entry.startDayNumber = DayNumberOf(startDate_->date());
    // Gives 0 when limits are off or disabled, 1 for a date limit, and 2 for a count limit.
    entry.limitKind = !(limit_->isEnabled() && limit_->isChecked()) ? 0 : dateLimit_->isChecked() ? 1 : 2;
    entry.limitDayNumber = DayNumberOf(limitDate_->date());
    entry.limitCount = FieldNumber(count_->edit, 0);
    entry.text = memo_->toPlainText().toStdString();
    return entry;
}

void TEditRem::EnablePanel(bool on) {
    // findChildren searches all levels, so the tab pages and their controls are switched too, but
    // not panel_ itself.
    for (QWidget* child : panel_->findChildren<QWidget*>()) child->setEnabled(on);
}

void TEditRem::ClearPanel() {
    // The open number is cleared first, so any change handler that still ran during the clearing
    // would return at once.
    openNumber_.reset();
    for (QObject* object : std::initializer_list<QObject*>{type_, noRepeat_, repeatEvery_, repeatOn_, limit_,
                                                           dateLimit_, countLimit_, timed_, useStart_}) {
        object->blockSignals(true);
    }
    for (const auto& field : spins_) field->edit->clear();
    weekday_->clear();
    memo_->clear();
    for (QComboBox* list : {type_, amPm_, unit_, which_, weekdayList_, monthList_}) list->setCurrentIndex(-1);
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{timed_, useStart_, limit_})
        box->setChecked(false);
    for (QRadioButton* radio : {noRepeat_, repeatEvery_, repeatOn_, dateLimit_, countLimit_}) {
        // An auto-exclusive radio button cannot be unchecked while it is the checked one, so
        // exclusivity is turned off just long enough to clear it.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (QObject* object : std::initializer_list<QObject*>{type_, noRepeat_, repeatEvery_, repeatOn_, limit_,
                                                           dateLimit_, countLimit_, timed_, useStart_}) {
        object->blockSignals(false);
    }
    EnablePanel(false);
    // EnablePanel switched off only the children, so this call only confirms the group box's own
    // state.
    panel_->setEnabled(true);  // the group's caption stays readable
}

// The type list is ordered reminder, holiday, bookmark. Holidays lose the warning and start date
// but may repeat; bookmarks cannot repeat at all.
void TEditRem::TypeChanged() {
    if (!openNumber_) return;
    const int type = type_->currentIndex();
    const bool reminder = type == 0;
    const bool bookmark = type == 2;
    warning_->SetEnabled(reminder);
    useStart_->setEnabled(reminder);
    startDate_->setEnabled(reminder && useStart_->isChecked());
    for (QRadioButton* box : {noRepeat_, repeatEvery_, repeatOn_}) box->setEnabled(!bookmark);
    // A reminder needs a warning, so an empty warning field becomes 0 when the type changes to
    // reminder.
    if (reminder && warning_->edit->text().isEmpty()) warning_->edit->setText(QStringLiteral("0"));
    // Repeat settings depend on the type, so they are updated after every type change.
    RepeatChanged();
}

void TEditRem::RepeatChanged() {
    if (!openNumber_) return;
    const bool bookmark = type_->currentIndex() == 2;
    const bool every = !bookmark && repeatEvery_->isChecked();
    const bool on = !bookmark && repeatOn_->isChecked();
    every_->SetEnabled(every);
    unit_->setEnabled(every);
    for (QComboBox* list : {which_, weekdayList_, monthList_}) list->setEnabled(on);
    // Switching to Repeat Every fills empty controls with the entry's own values if the entry was
    // opened as Repeat Every. Otherwise an entry that had no repeat gets "1" and the first unit,
    // years.
    if (every) {
        const bool own = openEntry_.repeatKind == 1;
        if (every_->edit->text().isEmpty()) {
            every_->edit->setText(own ? QString::fromStdString(openEntry_.everyText) : QStringLiteral("1"));
        }
        if (unit_->currentIndex() < 0) unit_->setCurrentIndex(own ? openEntry_.unitIndex : 0);
    } else {
        // Leaving Repeat Every empties the count field, but the unit keeps its index.
        every_->edit->clear();
    }
    if (on) {
        const bool own = openEntry_.repeatKind == 2;
        if (which_->currentIndex() < 0) which_->setCurrentIndex(own ? openEntry_.whichIndex : 0);
        if (weekdayList_->currentIndex() < 0)
            weekdayList_->setCurrentIndex(own ? openEntry_.weekdayIndex : 0);
        if (monthList_->currentIndex() < 0) monthList_->setCurrentIndex(own ? openEntry_.monthIndex : 0);
    }
    // Limits apply only to repeating events; with no repeat, LimitChanged then disables all the
    // limit controls.
    limit_->setEnabled(every || on);
    LimitChanged();
}

void TEditRem::LimitChanged() {
    if (!openNumber_) return;
    const bool on = limit_->isEnabled() && limit_->isChecked();
    dateLimit_->setEnabled(on);
    countLimit_->setEnabled(on);
    // Turning limits on with neither radio checked picks the date limit, so one kind is always
    // chosen.
    if (on && !dateLimit_->isChecked() && !countLimit_->isChecked()) dateLimit_->setChecked(true);
    limitDate_->setEnabled(on && dateLimit_->isChecked());
    count_->SetEnabled(on && countLimit_->isChecked());
}

// The hour and minute fields follow the check box; AM/PM also needs twelve-hour style.
void TEditRem::TimedChanged() {
    if (!openNumber_) return;
    const bool on = timed_->isChecked();
    hour_->SetEnabled(on);
    minute_->SetEnabled(on);
    amPm_->setEnabled(on && style_.twelveHour);
}

void TEditRem::UpdateWeekday() {
    // Builds the whole panel entry just to get its date; an incomplete or impossible date, such as
    // day 31 in month 2, clears the label.
    const ReminderEntry entry = PanelEntry();
    if (IsValidDate(entry.day, entry.month, entry.year)) {
        // The table lists Sunday first, so a WeekdayOf result w reads the three letters at offset
        // 3 * w.
        weekday_->setText(
            QString::fromLatin1(kWeekdayNames + 3 * WeekdayOf(entry.year, entry.month, entry.day), 3));
    } else {
        weekday_->clear();
    }
}

bool TEditRem::CommitOpen() {
    // With nothing open, or with the open entry no longer in the list, there is nothing to commit
    // and callers may go on.
    if (!openNumber_) return true;
    const auto index = IndexOfNumber(*openNumber_);
    if (!index) return true;
    const EventCommit commit = CommitEventPanel(PanelEntry(), list_.entries, *index);
    // A refused commit reports the fault and keeps the entry open; callers stop whatever they were
    // doing.
    if (!commit.Ok()) {
        Refuse(commit);
        return false;
    }
    // An unchanged line leaves the list, its order and the sort marking untouched.
    if (commit.line != list_.entries[*index].line) {
        const std::size_t row = ReplaceEventLine(list_.entries, *index, commit.line, style_);
        // The replaced line is placed by ReplaceEventLine rather than by the active sort, so the
        // sort marking is cleared. The next header click therefore sorts ascending.
        sortColumn_ = -1;
        model_->SetSortColumn(-1);
        lastMatch_.reset();
        Refill(row);
    }
    return true;
}

// Picks which field to focus and which tab page to show from the reported fault. Hour and minute
// sit above the tabs, so they switch no page; the first date field is the default focus.
void TEditRem::Refuse(const EventCommit& commit) {
    Sound* sound = context_.sound;
    Prompt* prompt = context_.prompt;
    QWidget* focus = first_->edit;
    QWidget* page = nullptr;
    // Too many events on one day is reported as an error, before any field-specific handling.
    if (commit.tooManyForDay) {
        if (sound) sound->PlayEvent("SystemExclamation");
        if (prompt) prompt->ShowMessage(MessageKind::Error, kMessageTitle, commit.message);
        focus->setFocus();
        return;
    }
    switch (commit.faultField) {
    case EntryField::None:
    case EntryField::FirstDate:
        if (sound) sound->PlayEvent("SystemExclamation");
        break;
    case EntryField::Every:
        focus = every_->edit;
        page = general_;
        break;
    case EntryField::Warning:
        focus = warning_->edit;
        page = general_;
        break;
    case EntryField::Hour:
        focus = hour_->edit;
        break;
    case EntryField::Minute:
        focus = minute_->edit;
        break;
    case EntryField::StartDate:
        focus = startDate_;
        page = advanced_;
        break;
    case EntryField::LimitDate:
        focus = limitDate_;
        page = advanced_;
        break;
    case EntryField::LimitCount:
        focus = count_->edit;
        page = advanced_;
        break;
    }
    // A fault without a message only beeps, and one with a message shows a warning instead.
    if (commit.message.empty() && sound) sound->Beep();
    if (!commit.message.empty() && prompt)
        prompt->ShowMessage(MessageKind::Warning, kMessageTitle, commit.message);
    if (page) pages_->setCurrentWidget(page);
    focus->setFocus();
}

// ---- saving and closing

bool TEditRem::Changed() const { return !EventListChanges(list_).empty(); }

// A failure while saving is shown to the user, and false keeps the window open.
bool TEditRem::Save() {
    IniFile settings(context_.settingsPath);
    ReminderChangeOutcome outcome;
    try {
        outcome = SaveEventList(list_, settings);
    } catch (const std::exception& error) {
        if (context_.prompt) context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle, error.what());
        return false;
    }
    // When nothing was written, Save still succeeds but does not set saved_, so closing the window
    // reports Rejected.
    if (!outcome.written) return true;
    saved_ = true;
    // Full days are reported only when prompt, sound and clock are all available.
    if (context_.prompt && context_.sound && context_.clock) {
        ReminderServices services{*context_.prompt, *context_.sound, *context_.clock};
        ReportFullDays(outcome, services);
    }
    // Lets other parts of the program reload their reminders after a write.
    if (context_.events) emit context_.events->RemindersChanged();
    return true;
}

// Returns true when the window may close. Yes commits the open entry and saves, No closes without
// saving, and Cancel or any refusal keeps the window open.
bool TEditRem::AskToSave() {
    if (!Changed()) return true;
    if (context_.sound) context_.sound->PlayEvent("SystemQuestion");
    if (!context_.prompt) return true;  // nobody to ask: close as before, unsaved
    switch (context_.prompt->Ask(MessageKind::Warning, kMessageTitle, kSaveChangesQuestion,
                                 QuestionButtons::YesNoCancel)) {
    case QuestionAnswer::Yes:
    case QuestionAnswer::Ok:
        // A refused commit keeps the window open with the faulty field focused.
        if (!CommitOpen()) return false;
        ClearPanel();
        return Save();
    case QuestionAnswer::No:
        return true;
    case QuestionAnswer::Cancel:
        break;
    }
    return false;
}

void TEditRem::PressOk() {
    // If the commit is refused or saving fails, the window stays open.
    if (!CommitOpen()) return;
    ClearPanel();
    if (!Save()) return;
    // Set before accept so that the close path does not ask to save a second time.
    closing_ = true;
    accept();
}

void TEditRem::reject() {
    // Escape and Cancel ask to save once; closing_ skips the question when PressOk or closeEvent
    // has already dealt with it.
    if (!closing_) {
        if (!AskToSave()) return;
        closing_ = true;
    }
    QDialog::reject();
}

// Runs for the caption's close button: the open entry is committed first, then the user is asked
// to save, and the dialog result follows whether a save wrote anything.
void TEditRem::closeEvent(QCloseEvent* event) {
    // A close after closing_ is set, or of a hidden window, is accepted without asking.
    if (closing_ || !isVisible()) {
        event->accept();
        return;
    }
    if (!CommitOpen()) {
        event->ignore();
        return;
    }
    ClearPanel();
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
    // done sets the value that exec returns in Open.
    done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

// ---- iCalendar files

bool TEditRem::ImportCalendarFile(const QString& path) {
    // The open entry is committed first, so its edits are part of the lines that imported events
    // are checked against.
    if (!CommitOpen()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (context_.prompt)
            context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle,
                                         "Unable to read " + path.toStdString());
        return false;
    }
    // Events already over come in as bookmarks and running series at their
    // next occurrence, so an imported past raises no missed alarms.
    const IcsReading reading = AsOfImportDay(ReadIcs(file.readAll().toStdString()), today_);
    // An unreadable calendar imports nothing, and the error text is shown.
    if (reading.error) {
        if (context_.prompt) context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle, *reading.error);
        return false;
    }
    ReminderLines lines = EventListLines(list_);
    // The existing lines are counted before the import so that only the new lines can be picked
    // out afterwards.
    const std::size_t before = lines.size();
    const IcsImportOutcome outcome = AddImportedLines(lines, reading.records);
    if (!outcome.added.empty()) {
        ClearPanel();
        AddEventLines(list_, ReminderLines(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
                      style_);
        // New entries are not placed by the active sort, so the sort marking is cleared, as after
        // a commit.
        sortColumn_ = -1;
        model_->SetSortColumn(-1);
        lastMatch_.reset();
        // Selects the first row once the list has changed.
        Refill(list_.entries.empty() ? std::nullopt : std::optional<std::size_t>(0));
    }
    // For example, "Imported 3 of 5 events.", followed by a line for each note from reading and
    // from adding.
    std::string report = "Imported " + std::to_string(outcome.added.size()) + " of " +
                         std::to_string(reading.records.size()) + " events.";
    for (const std::string& note : reading.notes) report += "\n" + note;
    for (const std::string& note : outcome.notes) report += "\n" + note;
    if (context_.prompt) context_.prompt->ShowMessage(MessageKind::Information, kMessageTitle, report);
    return true;
}

bool TEditRem::ExportCalendarFile(const QString& path) {
    // The open entry is committed first, so the file includes its current edits.
    if (!CommitOpen()) return false;
    IcsExportOptions options;
    // Times are exported with the local time zone's identifier.
    options.timeZoneId = LocalTimeZoneId();
    const IcsExport exported = ExportReminders(EventListLines(list_), options);
    QFile file(path);
    // Failing to open, a short write and a failed flush are each reported in the same way, and the
    // method returns false.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(exported.text.data(), static_cast<qint64>(exported.text.size())) !=
            static_cast<qint64>(exported.text.size()) ||
        !file.flush()) {
        if (context_.prompt)
            context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle,
                                         "Unable to write to " + path.toStdString());
        return false;
    }
    return true;
}

void TEditRem::Open(AppContext& context, QWidget* parent) {
    // The dialog lives on the stack, and exec blocks until it closes. Window modality blocks only
    // the parent window chain, not the whole application.
    TEditRem form(context, parent);
    form.setWindowModality(Qt::WindowModal);
    form.exec();
}

}  // namespace orvanto
