// TForm1: layout of the main window and the wiring of its parts: navigation,
// the day buttons' press, release and click, the keys, the commands of the
// command table, the colour commands, minimize and restore, and the window's
// answers to the changes other windows announce.
#include "ui/main/main_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <filesystem>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "calendar/valid_date.h"
#include "core/startup.h"
#include "ui/app/program_services.h"
#include "ui/app/write_failure.h"
#include "ui/main/colour_commands.h"
#include "ui/main/glyphs.h"
#include "ui/main/main_commands.h"
#include "ui/main/month_view.h"
#include "ui/main/sync_scheduler.h"
#include "ui/main/tray_presence.h"
#include "ui/widgets/bevel_button.h"
#include "ui/widgets/caption_bar.h"
#include "ui/widgets/ext_label.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/hint_style.h"
#include "ui/widgets/round_button.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/trans_edit.h"
#include "ui/widgets/window_placement.h"

namespace orvanto {

namespace {

// Fixed client size: setFixedSize uses it and PlaceWindow centres the window by it.
constexpr int kClientWidth = 356;
constexpr int kClientHeight = 444;

// Indexed by month minus one in ShowMonth; the captions below carry the & mnemonics of the month
// buttons.
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthCaptions = {"&Jan", "&Feb", "Ma&r", "A&pr", "&May", "J&un",
                                                        "Ju&l", "&Aug", "&Sep", "O&ct", "&Nov", "&Dec"};

// The tool buttons: name, hint, place and glyph. What the buttons of windows
// do comes from the command table.
struct ToolButtonLayout {
    // objectName; command table rows find their tool button by this name.
    const char* name;
    const char* hint;
    // left, top and width are pixels; BuildToolButtons makes every tool button 25 pixels high.
    int left;
    int top;
    int width;
    ToolGlyph glyph;
};
// Order matters: BuildToolButtons wires tools_[0] to tools_[2] as previous, next and today by
// index, so these three rows must stay first.
constexpr std::array<ToolButtonLayout, 9> kToolButtons = {{
    {"PrevBut", "Previous month", 268, 344, 21, ToolGlyph::Previous},
    {"NextBut", "Next month", 288, 344, 21, ToolGlyph::Next},
    {"TodayBut", "Today", 308, 344, 41, ToolGlyph::Today},
    {"MoonBut", "Astronomical module", 268, 368, 41, ToolGlyph::Moon},
    {"DistBut", "City distance calculator", 308, 368, 41, ToolGlyph::Distance},
    {"SNTPBut", "Clock correction status", 268, 392, 41, ToolGlyph::Clock},
    {"BioBut", "Biorhythm", 308, 392, 41, ToolGlyph::Biorhythm},
    {"EventsBut", "Events", 268, 416, 41, ToolGlyph::Events},
    {"SettingsBut", "Settings", 308, 416, 41, ToolGlyph::Settings},
}};

// Tool buttons whose caption takes the month buttons' colour.
bool TakesMonthColour(const QString& toolName) {
    // Only Today and Events take the month buttons' font colour in ApplyTextColours; the other
    // tool buttons keep theirs.
    return toolName == QLatin1String("TodayBut") || toolName == QLatin1String("EventsBut");
}

}  // namespace

// The steps run in dependency order: settings are loaded in the initialisers before any widget;
// tool buttons exist before BuildMenus hands tools_ to MainCommands; the tray menu exists before
// TrayPresence takes it; presence_ exists before EnableCommands and PlaceWindow use it; the month
// is shown last, once every part is built.
TForm1::TForm1(AppContext& context, WindowLauncher& launcher, MainWindowStart start, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      context_(context),
      launcher_(launcher),
      start_(std::move(start)),
      ini_(context.settingsPath),
      settings_(LoadMainWindowSettings(ini_)),
      services_(ProgramReminderServices(*context.prompt, *context.sound, *context.clock)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(PixelFont(FontFace::Tahoma, 13));
    setAutoFillBackground(true);
    // The shared context carries the theme and date format to the program's other windows.
    context_.themeIndex = settings_.colours.theme;
    context_.dateFormat = settings_.dateFormat;

    BuildCaption();
    BuildTitles();
    monthView_ = new MonthView(this, context_, settings_);
    connect(monthView_, &MonthView::DayMouseDown, this, &TForm1::DayMouseDown);
    connect(monthView_, &MonthView::DayMouseUp, this, &TForm1::DayMouseUp);
    connect(monthView_, &MonthView::DayClicked, this, &TForm1::DayClicked);
    BuildMonthButtons();
    BuildToolButtons();
    BuildMenus();
    presence_ = new TrayPresence(this, popupMenu2_, *context_.sound, start_.trayAvailable);
    // A new alarm from the tray is always a timed reminder for today.
    connect(presence_, &TrayPresence::NewAlarmRequested, this, [this] { AddReminder(Today(), true); });
    connect(presence_, &TrayPresence::RestoreRequested, this, &TForm1::Restore);
    EnableCommands();

    reminderTimer_ = new QTimer(this);
    reminderTimer_->setObjectName(QStringLiteral("ReminderTimer"));
    // One tick a second, but the timer is started only on the first show or by StartMinimized, not
    // here.
    reminderTimer_->setInterval(1000);
    connect(reminderTimer_, &QTimer::timeout, this, &TForm1::ReminderTick);

    connect(context_.events, &AppEvents::RemindersChanged, this, &TForm1::RemindersChanged);
    connect(context_.events, &AppEvents::SettingsChanged, this, &TForm1::SettingsChanged);
    WatchSettingsFile();
    // The window sees every key first, whichever of its controls has the focus.
    qApp->installEventFilter(this);

    // hintPause is stored in seconds and SetHintPause takes milliseconds, so 2 becomes 2000.
    SetHintPause(settings_.hintPause * 1000);
    ApplyTheme(settings_.colours.theme);
    ApplyTextColours();
    PlaceWindow();
    // Created after the widgets because its hooks from CheckHooks reach presence_ and monthView_
    // through this.
    check_ =
        std::make_unique<ReminderCheck>(context_.settingsPath, services_, context_.timeStyle, CheckHooks());
    ShowMonth(Today());
}

TForm1::~TForm1() {
    // QWidget's destructor closes the window, which moves the focus and makes
    // the year field emit FocusLost: by then this object is only a QWidget,
    // so no signal of a child may reach a slot of this window any more.
    qApp->removeEventFilter(this);
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// ---------------------------------------------------------------- layout

void TForm1::BuildCaption() {
    captionBar_ = new CaptionBar(QString::fromLatin1(kProgramName), this);
    captionBar_->setObjectName(QStringLiteral("CaptionBar"));
    captionBar_->SetManualLayout(true);
    captionBar_->setGeometry(0, 0, 361, 29);
    titleLabel_ = captionBar_->Title();
    titleLabel_->setObjectName(QStringLiteral("ExtLabel2"));
    titleLabel_->setFont(PixelFont(FontFace::Verdana, 20, true));
    titleLabel_->setToolTip(QStringLiteral("About..."));
    titleLabel_->setGeometry(8, 1, 140, 27);
    titleLabel_->SetStyle(ExtLabel::Style::HeavyRaised);
    // The title label behaves as a button: sunken while held, raised on release, and a click opens
    // About.
    connect(titleLabel_, &ExtLabel::Pressed, this,
            [this] { titleLabel_->SetStyle(ExtLabel::Style::HeavySunken); });
    connect(titleLabel_, &ExtLabel::Released, this,
            [this] { titleLabel_->SetStyle(ExtLabel::Style::HeavyRaised); });
    connect(titleLabel_, &ExtLabel::Clicked, this, [this] { launcher_.Open(AppWindow::About, this); });

    exitBut_ = captionBar_->CloseButton();
    exitBut_->setGeometry(330, 4, 21, 21);
    // The caption's close button closes the window, as Esc and the Exit command do.
    connect(exitBut_, &QAbstractButton::clicked, this, &QWidget::close);
    miniBut_ = new RoundButton(RoundButton::Symbol::Minimize, captionBar_);
    miniBut_->setObjectName(QStringLiteral("MiniBut"));
    miniBut_->setToolTip(QStringLiteral("Minimize"));
    miniBut_->setGeometry(306, 4, 21, 21);
    // Minimize goes through TForm1::Minimize, so the tray presence decides between tray and task
    // bar by minToTray.
    connect(miniBut_, &QAbstractButton::clicked, this, &TForm1::Minimize);
}

void TForm1::BuildTitles() {
    const QFont titleFont = PixelFont(FontFace::TimesNewRoman, 30, true);
    monthTitle_ = new TransEdit(this);
    monthTitle_->setObjectName(QStringLiteral("TransEdit1"));
    monthTitle_->setGeometry(8, 40, 181, 43);
    monthTitle_->setFont(titleFont);
    monthTitle_->setReadOnly(true);
    // The month title only displays: it takes no focus and offers no context menu.
    monthTitle_->setFocusPolicy(Qt::NoFocus);
    monthTitle_->setContextMenuPolicy(Qt::NoContextMenu);
    monthTitle_->setAlignment(Qt::AlignCenter);

    yearTitle_ = new TransEdit(this);
    yearTitle_->setObjectName(QStringLiteral("TransEdit2"));
    yearTitle_->setGeometry(238, 40, 89, 43);
    yearTitle_->setFont(titleFont);
    // Four characters at most; the edit is committed or undone in YearEditDone once the field
    // loses focus.
    yearTitle_->setMaxLength(4);
    yearTitle_->setContextMenuPolicy(Qt::NoContextMenu);
    yearTitle_->setAlignment(Qt::AlignCenter);
    connect(yearTitle_, &TransEdit::FocusLost, this, &TForm1::YearEditDone);

    // A zero-sized button that exists to take the focus: moving focus onto it makes the year field
    // emit FocusLost and so commit its edit.
    focusButton_ = new QPushButton(this);
    focusButton_->setObjectName(QStringLiteral("FocusButton"));
    focusButton_->setGeometry(0, 0, 0, 0);
    focusButton_->setFocusPolicy(Qt::StrongFocus);
    // Clicking it closes the window, as the caption's close button does.
    connect(focusButton_, &QPushButton::clicked, this, &QWidget::close);
    // A press on the month title pulls the focus off the year field.
    connect(monthTitle_, &TransEdit::MousePressed, this, [this] { focusButton_->setFocus(); });

    struct StepSpec {
        const char* name;
        const char* hint;
        int left;
        int top;
        RoundButton::Symbol symbol;
        // The member function the button runs with delta: StepMonth or StepYear, by plus or minus
        // one.
        void (TForm1::*step)(int);
        int delta;
    };
    const std::array<StepSpec, 4> steps = {{
        {"MesUpBut", "Next month", 192, 40, RoundButton::Symbol::ArrowUp, &TForm1::StepMonth, 1},
        {"MesDownBut", "Previous month", 192, 63, RoundButton::Symbol::ArrowDown, &TForm1::StepMonth, -1},
        {"AnioUpBut", "Next year", 330, 40, RoundButton::Symbol::ArrowUp, &TForm1::StepYear, 1},
        {"AnioDownBut", "Previous year", 330, 63, RoundButton::Symbol::ArrowDown, &TForm1::StepYear, -1},
    }};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto* button = new RoundButton(steps[i].symbol, this);
        button->setObjectName(QString::fromLatin1(steps[i].name));
        button->setToolTip(QString::fromLatin1(steps[i].hint));
        button->setGeometry(steps[i].left, steps[i].top, 21, 21);
        const auto step = steps[i].step;
        const int delta = steps[i].delta;
        // The member pointer and delta are captured by value, so the local array may go out of
        // scope.
        connect(button, &QAbstractButton::clicked, this, [this, step, delta] { (this->*step)(delta); });
        // Kept so ApplyTheme can set the round buttons' faces.
        stepButtons_[i] = button;
    }
}

void TForm1::BuildMonthButtons() {
    for (int m = 0; m < 12; ++m) {
        auto* button = new BevelButton(this);
        // Object names run from SpeedButton50 to SpeedButton61.
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(m + 50));
        // Two rows of six, 40 pixels apart with 41-pixel buttons, so neighbours overlap by one
        // pixel; m = 7 (August) lands at x = 52, y = 392.
        button->setGeometry(12 + 40 * (m % 6), m < 6 ? 368 : 392, 41, 25);
        button->setText(QString::fromLatin1(kMonthCaptions[m]));
        button->setCheckable(true);
        // Auto-exclusive: checking the shown month in ShowMonth unchecks the one before.
        button->setAutoExclusive(true);
        // A month button keeps the shown year and opens at day 1.
        connect(button, &QAbstractButton::clicked, this, [this, m] { ShowMonthOfYear(ShownYear(), m + 1); });
        months_[m] = button;
    }
}

void TForm1::BuildToolButtons() {
    for (const ToolButtonLayout& tool : kToolButtons) {
        auto* button = new BevelButton(this);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setToolTip(QString::fromLatin1(tool.hint));
        button->setGeometry(tool.left, tool.top, tool.width, 25);
        const ToolGlyph glyph = tool.glyph;
        const QSize size(kToolGlyphSize, kToolGlyphSize);
        // The icon draws its glyph for whatever pixel ratio it is asked for.
        button->setIcon(DrawnIcon([glyph](qreal ratio) { return ToolGlyphPixmap(glyph, ratio); }, size));
        button->setIconSize(size);
        tools_.push_back(button);
    }
    // The navigation buttons; the others are commands.
    connect(tools_[0], &QAbstractButton::clicked, this, [this] { StepMonth(-1); });
    connect(tools_[1], &QAbstractButton::clicked, this, [this] { StepMonth(1); });
    connect(tools_[2], &QAbstractButton::clicked, this, [this] { ShowMonth(Today()); });
}

void TForm1::BuildMenus() {
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu2_ = new QMenu(this);
    popupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
    // Parented to the context menu; MainCommands inserts it at the table's ColorsMenu row.
    colorsMenu_ = new QMenu(popupMenu1_);
    // The colour items call back into this window; the returned blink action is kept for
    // RestoreDefaultColours.
    blinkAction_ = FillColourMenu(
        colorsMenu_, settings_.colours.blinkOnToday,
        ColourMenuActions{[this](const ColourCommand& c) { ChooseColour(c); },
                          [this](bool on) { SetBlink(on); }, [this] { RestoreDefaultColours(); }});
    commands_ = std::make_unique<MainCommands>(popupMenu1_, popupMenu2_, colorsMenu_, tools_,
                                               [this](const MainCommand& command) { RunCommand(command); });
    // Availability is recomputed each time either menu is about to open, since it depends on files
    // and settings that change meanwhile.
    connect(popupMenu1_, &QMenu::aboutToShow, this, &TForm1::EnableCommands);
    connect(popupMenu2_, &QMenu::aboutToShow, this, &TForm1::EnableCommands);
}

void TForm1::PlaceWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024x768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Centred in the available area: on a 1920x1040 area at 0,0 the window goes to (782, 298).
    QPoint at((area.width() - kClientWidth) / 2 + area.left(),
              (area.height() - kClientHeight) / 2 + area.top());
    // A saved position wins only with savePos on and neither coordinate at -1.
    if (settings_.savePos && settings_.left != -1 && settings_.top != -1)
        at = QPoint(settings_.left, settings_.top);
    move(at);
    // The chosen point is also where a restore puts the window back.
    createdTop_ = at.y();
    presence_->SetRestorePosition(at);
}

// Keeps x and moves the top edge to the screen height the presence reports, so the window sits
// below the visible screen.
void TForm1::MoveBelowScreen() { move(x(), presence_->ScreenHeight()); }

// ---------------------------------------------------------------- state

int TForm1::ShownYear() const { return monthView_->Shown().year; }
int TForm1::ShownMonth() const { return monthView_->Shown().month; }
const MonthPicture& TForm1::Picture() const { return monthView_->Picture(); }
// Today comes from the context clock's local time.
CivilDate TForm1::Today() const { return DecodeDate(context_.clock->LocalNow()); }
bool TForm1::InTray() const { return presence_->InTray(); }
bool TForm1::MinimizedToTaskBar() const { return presence_->InTaskBar(); }
bool TForm1::UsesTray() const { return presence_->UsesTray(settings_.minToTray); }
QString TForm1::TrayIconName() const { return presence_->IconName(); }
QSystemTrayIcon* TForm1::TrayIconObject() const { return presence_->Icon(); }

// ---------------------------------------------------------------- themes and colours

void TForm1::ApplyTheme(int themeIndex) {
    // The index goes into the context first so windows opened later share it.
    context_.themeIndex = themeIndex;
    const Theme& theme = Theme::ByIndex(themeIndex);
    QPalette p = palette();
    p.setColor(QPalette::Window, theme.Color(ThemeRole::WindowBackground));
    setPalette(p);
    captionBar_->ApplyTheme(theme);
    monthView_->ApplyTheme(theme);
    for (BevelButton* b : months_) b->SetColors(theme.Buttons(ButtonFamily::Header));
    for (BevelButton* b : tools_) b->SetColors(theme.Buttons(ButtonFamily::Tool));
    for (RoundButton* b : stepButtons_) b->SetFace(theme.Color(ThemeRole::RoundFace));
    miniBut_->SetFace(theme.Color(ThemeRole::RoundFace));
    // The redraw is skipped while ShownMonth() is 0, as in the constructor before any month is
    // shown; otherwise the shown month is drawn again in the new theme.
    if (ShownMonth() != 0) ShowMonth(monthView_->Shown());
}

void TForm1::ApplyTextColours() {
    const ColourSettings& c = settings_.colours;
    // Both titles share the title foreground and background colours.
    for (TransEdit* title : {monthTitle_, yearTitle_}) {
        title->SetTextColor(ColorFromValue(c.titleColor));
        title->SetBackground(ColorFromValue(c.titleBColor));
    }
    const QColor month = ColorFromValue(c.monthColor);
    for (BevelButton* b : months_) b->SetFontColor(month);
    for (BevelButton* b : tools_)
        if (TakesMonthColour(b->objectName())) b->SetFontColor(month);
    monthView_->ApplyTextColours();
}

void TForm1::ChooseColour(const ColourCommand& command) {
    // A reference into settings_, so the assignment below changes the setting itself.
    int& value = settings_.colours.*command.field;
    const QColor current = ColorFromValue(value);
    std::optional<QColor> chosen;
    if (hooks_.chooseColor) {
        // When hooks_.chooseColor is set it replaces the dialog and gets the caption without its
        // ampersand, e.g. "Titles Foreground".
        chosen = hooks_.chooseColor(current, QString::fromLatin1(command.caption).remove(QLatin1Char('&')));
    } else {
        const QColor picked = QColorDialog::getColor(current, this);
        // Cancelling the dialog gives an invalid colour, which leaves the setting unchanged.
        if (picked.isValid()) chosen = picked;
    }
    if (!chosen) return;
    value = ValueFromColor(*chosen);
    colorsChanged_ = true;
    // A colour that cannot be stored is still shown; closing tries again.
    ReportWriteFailure(context_.prompt, [&] { ini_.WriteInteger("Colors", command.key, value); });
    ApplyTextColours();
    // The today colour also needs the month view's today marker updated.
    if (command.field == &ColourSettings::todayColor) monthView_->SetTodayColour();
    // Only the day colours (repaintsMonth true) need the grid redrawn; titles and buttons were
    // updated above.
    if (command.repaintsMonth) monthView_->Repaint();
}

void TForm1::SetBlink(bool on) {
    settings_.colours.blinkOnToday = on;
    // The blink switch is written at once, unlike restored defaults.
    ReportWriteFailure(context_.prompt, [&] { ini_.WriteBool("Colors", "BlinkOnToday", on); });
    monthView_->SetBlink(on);
    monthView_->Repaint();
}

void TForm1::RestoreDefaultColours() {
    // The defaults have blink off, so the menu's check mark is cleared to match.
    blinkAction_->setChecked(false);
    // The theme is kept and the colours become the new-file values; nothing is written here,
    // colorsChanged_ records the change.
    settings_.colours = DefaultColours(settings_.colours.theme);
    ApplyTextColours();
    colorsChanged_ = true;
    monthView_->SetBlink(false);
    monthView_->Repaint();
}

// ---------------------------------------------------------------- painting and navigation

void TForm1::ShowMonth(const CivilDate& date) {
    // The wait cursor and disabled updates hide the titles, month button and grid changing one
    // after another; both are undone at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    monthTitle_->setText(QString::fromLatin1(kMonthNames[date.month - 1]));
    yearTitle_->setText(QString::number(date.year));
    months_[date.month - 1]->setChecked(true);
    monthView_->Show(date);
    // The shared context learns the shown day for the other windows.
    context_.shownDay = date;
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TForm1::ShowMonthOfYear(int year, int month) { ShowMonth(CivilDate{year, month, 1}); }

// Crossing a year edge: January with delta -1 gives month 0 and shows December of the year before,
// unless the year is kFirstCalendarYear, where it beeps; December with +1 at kLastCalendarYear
// beeps too.
void TForm1::StepMonth(int delta) {
    const int year = ShownYear();
    const int month = ShownMonth() + delta;
    if (month >= 1 && month <= 12) {
        ShowMonthOfYear(year, month);
    } else if (month == 0 && year > kFirstCalendarYear) {
        ShowMonthOfYear(year - 1, 12);
    } else if (month == 13 && year < kLastCalendarYear) {
        ShowMonthOfYear(year + 1, 1);
    } else {
        context_.sound->Beep();
    }
}

void TForm1::StepYear(int delta) {
    const int year = ShownYear() + delta;
    // Out of range the step is ignored without a beep, unlike StepMonth.
    if (year >= kFirstCalendarYear && year <= kLastCalendarYear) ShowMonthOfYear(year, ShownMonth());
}

void TForm1::YearEditDone() {
    bool ok = false;
    // Base 10 on the trimmed text; empty or non-numeric text sets ok false and the shown year is
    // written back.
    const int year = yearTitle_->text().trimmed().toInt(&ok, 10);
    if (!ok || year < kFirstCalendarYear || year > kLastCalendarYear) {
        yearTitle_->setText(QString::number(ShownYear()));
        return;
    }
    // An unchanged year redraws nothing.
    if (year != ShownYear()) ShowMonthOfYear(year, ShownMonth());
}

// ---------------------------------------------------------------- keys

// Keys of the whole window, whichever control has the focus: F1 (on release)
// help, Esc closes, Page Up and Page Down step months, the arrow keys move
// the selected day (not while the year is typed), Enter in the year title
// ends the edit, Enter on a selected day opens the add dialog for it.
bool TForm1::HandleWindowKey(QKeyEvent* key) {
    // Once a year is being typed, the arrow keys move the cursor in it.
    const bool typingYear = yearTitle_->hasFocus() && yearTitle_->isModified();
    // Only F1 acts on release, so help opens once the key is up; its press is swallowed below so
    // no control sees it.
    if (key->type() == QEvent::KeyRelease) {
        if (key->key() != Qt::Key_F1) return false;
        launcher_.ShowHelp(kMainHelpTopic);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_F1:
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageUp:
        StepMonth(-1);
        return true;
    case Qt::Key_PageDown:
        StepMonth(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Moving focus to the hidden button ends the year edit through FocusLost.
        if (typingYear) {
            focusButton_->setFocus();
            return true;
        }
        // The grid has 42 day buttons, six weeks of seven; Enter on the focused one opens the add
        // dialog, timed when allTimed is on.
        for (int cell = 0; cell < 42; ++cell) {
            if (!monthView_->Day(cell)->hasFocus()) continue;
            AddReminder(monthView_->DayOfCell(cell), settings_.allTimed);
            return true;
        }
        // With no day focused, false lets the focused control handle Enter itself.
        return false;
    case Qt::Key_Left:
        // false lets the year field move its text cursor.
        if (typingYear) return false;
        MoveSelectedDay(-1);
        return true;
    case Qt::Key_Right:
        if (typingYear) return false;
        MoveSelectedDay(1);
        return true;
    case Qt::Key_Up:
        if (typingYear) return false;
        // Up and Down move by a week.
        MoveSelectedDay(-7);
        return true;
    case Qt::Key_Down:
        if (typingYear) return false;
        MoveSelectedDay(7);
        return true;
    default:
        return false;
    }
}

// The selected day is the day button with the keyboard focus; without one the
// first step starts from today in today's month, else from the 1st.
void TForm1::MoveSelectedDay(int days) {
    // The focused cell may be a neighbour day of the previous or next month; DayOfCell gives its
    // real date.
    std::optional<CivilDate> selected;
    for (int cell = 0; cell < 42; ++cell)
        if (monthView_->Day(cell)->hasFocus()) selected = monthView_->DayOfCell(cell);
    CivilDate target;
    if (selected) {
        // Steps by day number, so months and years roll over: 31 January plus 1 is 1 February, and
        // the month changes below.
        target = DateFromDayNumber(DayNumber(*selected) + days);
    } else {
        const CivilDate today = Today();
        const bool todayShown = today.year == ShownYear() && today.month == ShownMonth();
        // Without a focused day the first key only selects the start day; it does not move from
        // it.
        target = todayShown ? today : CivilDate{ShownYear(), ShownMonth(), 1};
    }
    // A target IsValidDate rejects gets a beep and nothing moves.
    if (!IsValidDate(target.day, target.month, target.year)) {
        context_.sound->Beep();
        return;
    }
    if (target.year != ShownYear() || target.month != ShownMonth())
        ShowMonthOfYear(target.year, target.month);
    // A negative cell means the day is not in the grid, and no focus is set.
    const int cell = monthView_->CellOfDay(target.day);
    if (cell >= 0) monthView_->Day(cell)->setFocus(Qt::OtherFocusReason);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter is application-wide; events of other windows and of objects that are not widgets
    // pass on untouched.
    if (!widget || widget->window() != this) return QWidget::eventFilter(watched, event);
    // Key presses and releases of any control of this window reach HandleWindowKey first; true
    // stops them there.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return HandleWindowKey(static_cast<QKeyEvent*>(event));
    // A disabled control (a dimmed neighbour day, the strip, a tool button of
    // a window that is not there) swallows the right click: the menu opens
    // anywhere on the window all the same.
    if (event->type() == QEvent::ContextMenu && !widget->isEnabled()) {
        // Hands the event to this window's own contextMenuEvent, which opens the context menu.
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- day buttons

void TForm1::DayMouseDown(int cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const CivilDate day = monthView_->DayOfCell(cell);
    const DayModifiers held{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                            modifiers.testFlag(Qt::AltModifier)};
    const DayInformation shown =
        dayPress_.Press(day, button == Qt::LeftButton ? DayButton::Left : DayButton::Other, held);
    if (shown != DayInformation::None) monthView_->ShowDayInformation(day, shown == DayInformation::IsoWeek);
}

void TForm1::DayMouseUp(int cell, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // Any left release puts the shown information back.
    if (button == Qt::LeftButton && monthView_->InformationShown()) monthView_->RestoreInformation();
    // The release may yield a CalculatorBox message to show.
    const std::optional<CalculatorBox> box = dayPress_.Release(
        monthView_->DayOfCell(cell), button == Qt::LeftButton ? DayButton::Left : DayButton::Other,
        settings_.dateFormat);
    // The box opens once the button is up, so it never keeps the day pressed.
    if (box)
        QTimer::singleShot(0, this, [this, box] {
            context_.prompt->ShowMessage(MessageKind::Information, box->title, box->text);
        });
}

void TForm1::DayClicked(int cell) {
    // dayPress_ decides whether this click, after its press and release, opens the add dialog.
    if (dayPress_.ClickOpensAddDialog()) AddReminder(monthView_->DayOfCell(cell), settings_.allTimed);
}

void TForm1::AddReminder(const CivilDate& day, bool timed) {
    // Announced only when the launcher reports a reminder added, and then to every listener, this
    // window included.
    if (launcher_.AddReminder(day, timed, this)) emit context_.events->RemindersChanged();
}

// ---------------------------------------------------------------- commands

std::optional<bool> TForm1::CommandAvailable(const MainCommand& command) const {
    switch (command.action) {
    case CommandAction::OpenWindow:
        // A window command needs the launcher; rows with needsClockCorrection, such as clock
        // status, also need SNTP TimeCorrection on in the file, read at each check.
        return launcher_.CanOpen(command.window) &&
               (!command.needsClockCorrection || ini_.ReadBool("SNTP", "TimeCorrection", false));
    case CommandAction::HistoryViewer: {
        if (!launcher_.CanOpen(AppWindow::HistoryViewer)) return false;
        // With no history file named the item is left as it was.
        if (settings_.historyFile.empty()) return std::nullopt;
        std::error_code error;
        // The error_code form does not throw; a failed check answers false.
        return std::filesystem::is_regular_file(settings_.historyFile, error);
    }
    case CommandAction::Help:
        return launcher_.CanShowHelp();
    case CommandAction::NewAlarm:
        return launcher_.CanAddReminder();
    case CommandAction::SyncNow:
        // With no sync scheduler, or one without calendars, the command is disabled.
        return sync_ && sync_->HasCalendars();
    case CommandAction::ColourMenu:
    case CommandAction::Exit:
    case CommandAction::Restore:
        return true;
    }
    // Reached only by a value outside the enum.
    return true;
}

void TForm1::EnableCommands() {
    commands_->Enable([this](const MainCommand& command) { return CommandAvailable(command); });
}

void TForm1::RunCommand(const MainCommand& command) {
    switch (command.action) {
    case CommandAction::OpenWindow:
        // The change is announced after Open returns, whether or not the window changed anything.
        launcher_.Open(command.window, this);
        if (command.changes == CommandChange::Reminders) emit context_.events->RemindersChanged();
        if (command.changes == CommandChange::Settings) emit context_.events->SettingsChanged();
        return;
    case CommandAction::HistoryViewer:
        OpenHistoryViewer();
        return;
    case CommandAction::Help:
        launcher_.ShowHelp(kMainHelpTopic);
        return;
    case CommandAction::Exit:
        close();
        return;
    case CommandAction::Restore:
        Restore();
        return;
    case CommandAction::NewAlarm:
        AddReminder(Today(), true);
        return;
    case CommandAction::SyncNow:
        SyncNow();
        return;
    // The colour row opens a submenu and has no trigger of its own.
    case CommandAction::ColourMenu:
        return;
    }
}

void TForm1::OpenHistoryViewer() {
    // The same checks as CommandAvailable, repeated with a message because the file can vanish
    // after the menu was enabled.
    if (settings_.historyFile.empty()) {
        context_.prompt->ShowMessage(MessageKind::Warning, kApplicationTitle, "History file not defined.");
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(settings_.historyFile, error)) {
        context_.prompt->ShowMessage(MessageKind::Warning, kApplicationTitle, "History file not found.");
        return;
    }
    launcher_.Open(AppWindow::HistoryViewer, this);
}

// ---------------------------------------------------------------- announced changes

// Records were added, changed or erased: the month, the pending table, the
// check's own table and the tray icon and hint follow at once.
void TForm1::RemindersChanged() {
    // The month is redrawn first, then the check is told to rebuild its own table.
    ShowMonthOfYear(ShownYear(), ShownMonth());
    check_->RequestRebuild();
    // While a tick walks the pending table (its popup may be open) the table
    // is rebuilt once the tick is over.
    if (tickRunning_) {
        pendingRefresh_ = true;
        return;
    }
    RebuildPendingTable();
    ShowPendingText();
}

// The settings were changed: read again and applied.
void TForm1::SettingsChanged() {
    // The reload is given the current settings along with the file.
    settings_ = ReloadSettingsAfterDialog(ini_, settings_);
    context_.dateFormat = settings_.dateFormat;
    SetHintPause(settings_.hintPause * 1000);
    ApplyTheme(settings_.colours.theme);
    ApplyTextColours();
    // Commands are enabled again, as the history file or clock correction may have changed.
    EnableCommands();
    ShowMonthOfYear(ShownYear(), ShownMonth());
    ShowPendingText();
}

// ---------------------------------------------------------------- reminders and the tick

void TForm1::RebuildPendingTable() { check_->RebuildPendingTable(); }

void TForm1::ShowPendingText() {
    const CivilDate today = Today();
    // PendingText builds the hint from today's day number and the pending count.
    const std::string text = PendingText(DayNumber(today), Pending().pendingCount, settings_.dateFormat);
    // The tray shows today's day and whether anything is pending.
    presence_->ShowPending(settings_.minToTray,
                           PendingHint{today.day, Pending().pendingCount > 0, QString::fromStdString(text)});
}

// The hooks capture this; the check holding them is owned by check_ and so lives no longer than
// the window.
ReminderCheckHooks TForm1::CheckHooks() {
    ReminderCheckHooks hooks;
    hooks.trayShuffle = [this] { presence_->ShuffleTick(settings_.shuffleIcon, settings_.minToTray); };
    // The check's clock-correction step is forwarded to all windows as SecondTick.
    hooks.clockCorrection = [this] { emit context_.events->SecondTick(); };
    hooks.dateChanged = [this](int) { DateChanged(); };
    hooks.pendingChanged = [this](const PendingTable&) { ShowPendingText(); };
    // Reminder changes made by the check are announced like any other and reach RemindersChanged
    // here during a tick, so the rebuild there is deferred.
    hooks.remindersChanged = [this] { emit context_.events->RemindersChanged(); };
    hooks.clockLabel = [this] { monthView_->RefreshClockText(); };
    return hooks;
}

void TForm1::ReminderTick() {
    // The timer is stopped for the tick, so a tick that blocks on an open popup never has another
    // queued behind it; the next second counts from the tick's end.
    reminderTimer_->stop();
    // While set, RemindersChanged only marks pendingRefresh_ instead of rebuilding the table the
    // tick walks.
    tickRunning_ = true;
    check_->Tick();
    tickRunning_ = false;
    // Deferred rebuilds run once after the tick, however many were asked for.
    if (pendingRefresh_) {
        pendingRefresh_ = false;
        RebuildPendingTable();
        ShowPendingText();
    }
    reminderTimer_->start();
}

void TForm1::DateChanged() {
    // A new day shows today's month; the optional hook is told after.
    ShowMonth(Today());
    if (hooks_.dateChanged) hooks_.dateChanged();
}

// ---------------------------------------------------------------- minimize and restore

void TForm1::Minimize() {
    // Scrolling stops before the window leaves the screen.
    monthView_->StopScrolling();
    const CivilDate today = Today();
    const std::string text = PendingText(DayNumber(today), Pending().pendingCount, settings_.dateFormat);
    // The same hint as ShowPendingText goes with the minimize, to tray or task bar by minToTray.
    presence_->Minimize(settings_.minToTray,
                        PendingHint{today.day, Pending().pendingCount > 0, QString::fromStdString(text)});
}

void TForm1::Restore() {
    // Restoring always shows today's month, not the one shown before.
    ShowMonth(Today());
    presence_->Restore(QString::fromLatin1(kApplicationTitle));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show calls it; only the first starts the timer.
    StartReminderCheck();
}

// The reminder check runs from the first time the window is shown.
void TForm1::StartReminderCheck() {
    // firstShow_ lets repeated shows and StartMinimized share one start.
    if (!firstShow_) return;
    firstShow_ = false;
    reminderTimer_->start();
}

void TForm1::StartMinimized() {
    // Starting minimized never shows the window, so the check is started here.
    StartReminderCheck();
    Minimize();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (!PlatformPlacesWindows()) {
        // Wayland reports no minimized state: a state change never means the
        // window came back, its activation does.
        if (event->type() == QEvent::ActivationChange) presence_->ActivationChanged(isActiveWindow());
        // On this path a state change goes on only when it reports minimized.
        if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) return;
    }
    // State changes the presence makes itself are ignored, so they do not loop back into Minimize
    // or Restore.
    if (event->type() != QEvent::WindowStateChange || presence_->ChangingState()) return;
    // The desktop's own minimize and restore (task bar, window menu) take the
    // same way as the window's buttons.
    if ((windowState() & Qt::WindowMinimized) && !presence_->Away())
        QTimer::singleShot(0, this, &TForm1::Minimize);
    else if (!(windowState() & Qt::WindowMinimized) && presence_->InTaskBar())
        QTimer::singleShot(0, this, &TForm1::Restore);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // Availability is refreshed before the menu pops up at the event's global position.
    EnableCommands();
    popupMenu1_->popup(event->globalPos());
}

}  // namespace orvanto
