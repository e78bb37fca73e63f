// TSettingsForm: the "Settings" dialog.
#include "ui/settings/settings_form.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <filesystem>

#include "places/decimal_text.h"
#include "places/feedback.h"
#include "platform/connection_state.h"
#include "platform/host_lookup.h"
#include "ui/help/help_window.h"
#include "ui/widgets/compact_tabs.h"
#include "ui/widgets/fonts.h"

namespace orvanto {

namespace {

constexpr QSize kClientSize(520, 428);
// The main window size assumed for the position range when the dialog has no parent.
constexpr QSize kMainWindowSize(356, 444);

TSettingsForm::HistoryViewer& TheHistoryViewer() {
    // A function-local static: SetHistoryViewer replaces it for every later dialog, and the help
    // window is the default.
    static TSettingsForm::HistoryViewer viewer = &TSettingsForm::ShowFileInHelpWindow;
    return viewer;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // If the path cannot be made absolute it is kept as given. Otherwise "cfg/../s.ini" under
    // /home/u becomes "/home/u/s.ini".
    return error ? path : absolute.lexically_normal().string();
}

void WaitProcessingEvents(int ms) {
    QEventLoop loop;
    // The local loop keeps processing events until the timer quits it after ms milliseconds, so
    // the interface stays responsive while waiting.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

std::optional<QString> TSettingsForm::ChooseFile(const FileChoice& choice, QWidget* parent) {
    QFileDialog dialog(parent, choice.title, choice.startFolder, choice.filter);
    if (choice.toWrite) {
        // A new name may be typed; an existing file is written to as it is
        // (appended to), so no overwrite question is asked.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    // A typed name without an extension gets this suffix.
    dialog.setDefaultSuffix(choice.defaultSuffix);
    dialog.setWindowModality(Qt::WindowModal);
    // A cancel, or an accepted dialog without a selection, both give nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

// ---------------------------------------------------------------- messages

void DialogPrompt::ShowMessage(MessageKind kind, const std::string& title, const std::string& text) {
    // Without an inner prompt the message is dropped, but the dialog still takes the focus back.
    if (inner_) inner_->ShowMessage(kind, title, text);
    TakeFocusBack();
}

bool DialogPrompt::Ask(MessageKind kind, const std::string& title, const std::string& text) {
    // Without an inner prompt the answer is false.
    const bool answer = inner_ && inner_->Ask(kind, title, text);
    TakeFocusBack();
    return answer;
}

QuestionAnswer DialogPrompt::Ask(MessageKind kind, const std::string& title, const std::string& text,
                                 QuestionButtons buttons) {
    const QuestionAnswer answer =
        inner_ ? inner_->Ask(kind, title, text, buttons) : Prompt::Ask(kind, title, text, buttons);
    TakeFocusBack();
    return answer;
}

ReminderPopupAnswer DialogPrompt::Popup(const ReminderPopupRequest& request) {
    const ReminderPopupAnswer answer = inner_ ? inner_->Popup(request) : ReminderPopupAnswer{};
    TakeFocusBack();
    return answer;
}

void DialogPrompt::TakeFocusBack() {
    // Only a visible dialog is activated, so a closed one is never brought back.
    if (dialog_->isVisible()) dialog_->activateWindow();
}

// ---------------------------------------------------------------- opening

void TSettingsForm::SetHistoryViewer(HistoryViewer viewer) {
    // An empty function restores the help window viewer.
    TheHistoryViewer() = viewer ? std::move(viewer) : HistoryViewer(&TSettingsForm::ShowFileInHelpWindow);
}

void TSettingsForm::ShowFileInHelpWindow(const std::string& path, QWidget*) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened shows nothing and gives no message.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString text = QString::fromUtf8(file.readAll());
    // The help window is opened with an empty topic first; its browser then gets the file as plain
    // text and the title gets the file name.
    ShowHelpTopic(std::string());
    if (HelpWindow* window = OpenHelpWindow()) {
        window->Browser()->setPlainText(text);
        window->setWindowTitle(QStringLiteral("Orvanto Help - ") + QFileInfo(file).fileName());
    }
}

void TSettingsForm::Open(AppContext& context, QWidget* parent) {
    // Every service object lives on this stack frame. form.exec below blocks until the dialog
    // closes, so the pointers and reference captures stay valid for the dialog's whole life.
    XdgLogonEntry logon;
    const std::unique_ptr<DesktopBackground> desktop = MakeDesktopBackground();
    SystemHostLookup lookup;
    IcmpPinger pinger(lookup);
    SystemConnectionState connection;

    SettingsDialogServices services;
    services.logon = &logon;
    services.desktop = desktop.get();
    services.pinger = &pinger;
    services.connected = [&connection, &lookup] {
        const std::vector<std::string> own = lookup.OwnAddresses();
        // The last of the machine's own addresses is checked. With no addresses it is empty, which
        // passes the loopback test, so only InternetAvailable decides.
        const std::string address = own.empty() ? std::string() : own.back();
        return connection.InternetAvailable() && address != "127.0.0.1";
    };
    services.programPath = QCoreApplication::applicationFilePath().toStdString();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize windowSize = parent ? parent->window()->size() : kMainWindowSize;
    // Without a screen, positionRange keeps its default.
    if (screen) services.positionRange = CustomPositionRange(screen->availableGeometry(), windowSize);
    // The file dialogs and the history viewer open over this dialog, not
    // beside it over the blocked main window: they get the focus and keep it.
    QWidget* onTop = parent;
    // onTop is captured by reference and switched to the form below, so every chooser and viewer
    // opened while the dialog runs is parented to the form rather than the main window.
    services.chooseFile = [&onTop](const FileChoice& choice) { return ChooseFile(choice, onTop); };
    services.viewHistory = [&onTop](const std::string& path) { TheHistoryViewer()(path, onTop); };
    services.wait = &WaitProcessingEvents;
    services.discoverCalendars = &DiscoverCalendars;
    services.fetchFeed = [](const std::string& url, const ServerLogin& login) {
        return FetchFeed(url, std::string(), std::string(), login);
    };

    TSettingsForm form(context, std::move(services), parent);
    // This must happen before exec, since the page buttons that use onTop are only usable once the
    // dialog runs.
    onTop = &form;
    form.setWindowModality(Qt::WindowModal);
    form.exec();
}

TSettingsForm::TSettingsForm(AppContext& context, SettingsDialogServices services, QWidget* parent)
    : TSettingsForm(context, std::move(services), LoadLibraryRegions(), parent) {}

TSettingsForm::TSettingsForm(AppContext& context, SettingsDialogServices services, RegionLists regions,
                             QWidget* parent)
    : ThemedDialog(QStringLiteral("Settings"), kClientSize, parent),
      context_(context),
      services_(std::move(services)),
      settingsPath_(AbsolutePath(context.settingsPath)),
      prompt_(context.prompt, this) {
    setObjectName(QStringLiteral("TSettingsForm"));
    setFont(PixelFont(FontFace::Tahoma, 11));
    Build(std::move(regions));
    // Asks the logon service to remove the machine-wide entry named for this settings file, each
    // time the dialog opens.
    if (services_.logon) services_.logon->RemoveMachineWide(AutostartEntryName(settingsPath_));
    Load();
    // The theme comes from the General page after Load, so it is the stored one.
    ApplyTheme(general_->ThemeIndex());
}

void TSettingsForm::Build(RegionLists regions) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setGeometry(10, 32, 500, 346);
    UseCompactTabs(pages_);
    general_ = new GeneralPage(context_.sound, &prompt_, services_);
    startup_ = new StartupPage(settingsPath_, &prompt_, services_);
    events_ = new EventsPage(&prompt_, services_);
    international_ = new InternationalPage;
    location_ = new LocationPage(std::move(regions), nullptr);
    clock_ = new ClockPage(&prompt_, services_);
    calendars_ = new CalendarsPage(settingsPath_, context_.secrets, &prompt_, services_);
    // Tab order is General, Startup, Events, International, Location, Clock correction, Calendars;
    // Load opens on General.
    pages_->addTab(general_, QStringLiteral("General"));
    pages_->addTab(startup_, QStringLiteral("Startup"));
    pages_->addTab(events_, QStringLiteral("Events"));
    pages_->addTab(international_, QStringLiteral("International"));
    pages_->addTab(location_, QStringLiteral("Location"));
    pages_->addTab(clock_, QStringLiteral("Clock correction"));
    pages_->addTab(calendars_, QStringLiteral("Calendars"));

    ok_ = MakeButton(this, "OKButton", QStringLiteral("&OK"), QRect(246, 388, 84, 28));
    cancel_ = MakeButton(this, "CancelButton2", QStringLiteral("C&ancel"), QRect(336, 388, 84, 28));
    help_ = MakeButton(this, "HelpButton", QStringLiteral("&Help"), QRect(426, 388, 84, 28));

    connect(general_, &GeneralPage::ThemeChosen, this, &TSettingsForm::ApplyTheme);
    connect(location_, &LocationPage::OkRequested, this, &TSettingsForm::PressOk);
    connect(ok_, &QAbstractButton::clicked, this, &TSettingsForm::PressOk);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(help_, &QAbstractButton::clicked, this, &TSettingsForm::ShowHelp);
    // Enter on the default button would otherwise close the dialog without checks. Routing it to
    // PressOk makes it check and write like "&OK".
    disconnect(DefaultButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(DefaultButton(), &QPushButton::clicked, this, &TSettingsForm::PressOk);
    // Focus leaving either clock box is watched by eventFilter.
    clock_->MinutesBox()->installEventFilter(this);
    clock_->SecondsBox()->installEventFilter(this);
}

void TSettingsForm::Load() {
    const IniFile settings(settingsPath_);
    // All seven pages read the same snapshot of the file.
    for (SettingsPage* page : std::initializer_list<SettingsPage*>{
             general_, startup_, events_, international_, location_, clock_, calendars_}) {
        page->Load(settings);
    }
    pages_->setCurrentWidget(general_);
}

void TSettingsForm::ApplyTheme(int themeIndex) {
    ThemedDialog::ApplyTheme(themeIndex);
    const Theme& theme = Theme::ByIndex(themeIndex);
    // The buttons of the dialog and of the General, Events, Clock and Calendars pages all take the
    // theme's Day button colours.
    std::vector<BevelButton*> buttons = {ok_, cancel_, help_};
    for (BevelButton* button : general_->Buttons()) buttons.push_back(button);
    for (BevelButton* button : events_->Buttons()) buttons.push_back(button);
    buttons.push_back(clock_->TestButton());
    for (BevelButton* button : calendars_->Buttons()) buttons.push_back(button);
    for (BevelButton* button : buttons) button->SetColors(theme.Buttons(ButtonFamily::Day));
    for (RoundButton* arrow : events_->Arrows()) arrow->SetFace(theme.Color(ThemeRole::RoundFace));
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* page = pages_->widget(i);
        QPalette p = page->palette();
        p.setColor(QPalette::Window, theme.Color(ThemeRole::WindowBackground));
        page->setPalette(p);
        // Without auto-fill, the page would not paint the palette's window colour.
        page->setAutoFillBackground(true);
    }
    update();
}

// ---------------------------------------------------------------- keys and closing

void TSettingsForm::keyPressEvent(QKeyEvent* event) {
    // Only plain F1 opens help; F1 with a modifier goes to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return;
    }
    ThemedDialog::keyPressEvent(event);
}

// The "Calendars" page has a topic of its own; every other page is in the
// dialog's topic.
void TSettingsForm::ShowHelp() const {
    ShowHelpTopic(pages_->currentWidget() == calendars_ ? kCalendarsHelpTopic : kConfigureHelpTopic);
}

void TSettingsForm::done(int result) {
    // While a calendar server is being asked the dialog stays: the answer
    // comes back to its page.
    if (calendars_->Busy()) return;
    // closing_ stops the focus-out checks from refusing empty boxes while the dialog closes.
    closing_ = true;
    // Section "Location" written by an earlier "&OK" that failed later on
    // stays written, as do calendars added or removed: the main window has
    // to read them too.
    if (result != QDialog::Accepted && (locationWritten_ || calendars_->CalendarsChanged()) &&
        context_.events)
        emit context_.events->SettingsChanged();
    ThemedDialog::done(result);
}

// Leaving the minutes or seconds box empty (for anything but Cancel or
// another window) is refused at once.
bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !closing_) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        QWidget* next = QApplication::focusWidget();
        // Moving to Cancel, to another window, or leaving while the dialog is hidden is not
        // checked.
        const bool ignored = next == cancel_ || (next && next->window() != this) || !isVisible();
        if (box && !ignored) {
            // The check is deferred so it runs after focus has settled, outside the focus event.
            QTimer::singleShot(0, this, [this, box] { CheckLeftBox(box); });
        }
    }
    return ThemedDialog::eventFilter(watched, event);
}

void TSettingsForm::CheckLeftBox(QLineEdit* box) {
    // The state is checked again because the dialog may have closed, or the box been filled,
    // between the focus-out and this call. Only an empty or all-blank box is refused.
    if (closing_ || !isVisible() || !box->text().trimmed().isEmpty()) return;
    RefuseOnClockPage(box, box == clock_->MinutesBox() ? kCorrectionTimeRange : kServerTimeoutRange);
}

// ---------------------------------------------------------------- "&OK"

void TSettingsForm::PressOk() {
    // While a calendar server is being asked, "&OK" does nothing.
    if (calendars_->Busy()) return;
    try {
        // One IniFile serves every step. On an exception an error is shown and the dialog stays
        // open, but keys written before the failure stay written.
        IniFile settings(settingsPath_);
        if (!CheckLocation(settings)) return;
        if (!CheckClock()) return;
        WriteWallpaperState(settings);
        WriteKeys(settings);
        WriteLogonEntry(settings);
        // The previous wallpaper is restored only when Restore is marked, the wallpaper is off,
        // and a desktop service exists.
        if (startup_->RestoreWallpaperMarked() && startup_->Wallpaper().mode == kWallpaperOff &&
            services_.desktop) {
            RestorePreviousWallpaper(*services_.desktop, settings);
        }
    } catch (const std::exception& error) {
        prompt_.ShowMessage(MessageKind::Error, kMessageTitle, error.what());
        return;
    }
    stored_ = true;
    // stored_ and the notice come before accept. closing_ is set so no pending focus check fires
    // during the close.
    if (context_.events) emit context_.events->SettingsChanged();
    closing_ = true;
    accept();
}

bool TSettingsForm::CheckLocation(IniFile& settings) {
    static SilentSound silence;
    // Without a sound service, a shared silent sound is passed instead.
    Sound& sound = context_.sound ? *context_.sound : silence;
    const auto showPage = [this] { pages_->setCurrentWidget(location_); };
    // CheckAndWrite returns the widget to focus on failure, or null once section "Location" is
    // written.
    if (QWidget* focus = location_->CheckAndWrite(settings, prompt_, sound, showPage)) {
        focus->setFocus();
        return false;
    }
    // This stays true even if a later step fails, so that done still notifies the main window
    // after a Cancel.
    locationWritten_ = true;
    return true;
}

bool TSettingsForm::CheckClock() {
    // With time correction off, neither clock box is checked.
    if (!clock_->TimeCorrection()) return true;
    QLineEdit* minutes = clock_->MinutesBox();
    QLineEdit* seconds = clock_->SecondsBox();
    // Checks run in order: digits and blanks in minutes, then in seconds, then each through
    // ConnectionSetting, then the server name unless it is chosen automatically. The first failure
    // is refused and the check stops.
    if (!HasOnlyDigitsAndBlanks(minutes->text().toStdString())) {
        RefuseOnClockPage(minutes, kCorrectionTimeRange);
        return false;
    }
    if (!HasOnlyDigitsAndBlanks(seconds->text().toStdString())) {
        RefuseOnClockPage(seconds, kServerTimeoutRange);
        return false;
    }
    if (!ConnectionSetting(minutes->text())) {
        RefuseOnClockPage(minutes, kCorrectionTimeRange);
        return false;
    }
    if (!ConnectionSetting(seconds->text())) {
        RefuseOnClockPage(seconds, kServerTimeoutRange);
        return false;
    }
    if (!clock_->AutoServer() && clock_->ServerBox()->currentText().trimmed().isEmpty()) {
        RefuseOnClockPage(clock_->ServerBox(), kServerNameBlank);
        return false;
    }
    return true;
}

void TSettingsForm::RefuseOnClockPage(QWidget* box, const char* message) {
    pages_->setCurrentWidget(clock_);
    if (context_.sound) context_.sound->Beep();
    prompt_.ShowMessage(MessageKind::Error, kMessageTitle, message);
    box->setFocus();
}

void TSettingsForm::WriteWallpaperState(IniFile& settings) {
    const WallpaperOptions options = startup_->Wallpaper();
    // With the wallpaper off, the three wallpaper keys are written as "0".
    if (options.mode == kWallpaperOff) {
        for (const char* key : {"Wallpaper", "WPX", "WPY"})
            WriteKey(settings, {std::string(kSettingsSection), key, "0"});
        return;
    }
    // Without a desktop service nothing is remembered as the old wallpaper.
    StoredDesktopBackground none(std::string{});
    SwitchWallpaperOn(services_.desktop ? *services_.desktop : static_cast<DesktopBackground&>(none),
                      settings, options);
}

// Every write renews the whole file on disk; a key that already holds its
// value is left as it is, which gives the same file at a fraction of the cost.
void TSettingsForm::WriteKey(IniFile& settings, const KeyValue& value) {
    constexpr std::size_t kLongestReadValue = 1023;
    // Example: writing "30" where the file already holds "30" skips the write. A value of 1023
    // characters or more is always written, without comparing.
    const bool holds = value.value.size() < kLongestReadValue &&
                       settings.ValueExists(value.section, value.key) &&
                       settings.ReadString(value.section, value.key, std::string()) == value.value;
    if (!holds) settings.WriteString(value.section, value.key, value.value);
}

void TSettingsForm::WriteKeys(IniFile& settings) {
    std::vector<KeyValue> values;
    // Location is left out because CheckLocation has already written its section.
    for (const SettingsPage* page : std::initializer_list<const SettingsPage*>{
             general_, startup_, events_, international_, clock_, calendars_}) {
        page->Save(values);
    }
    // Keys are written section by section in this fixed order. A value whose section is none of
    // these four is not written.
    for (std::string_view section :
         {kSettingsSection, kColorsSection, kSntpSection, std::string_view(kCalendarsSection)}) {
        for (const KeyValue& value : values) {
            if (value.section == section) WriteKey(settings, value);
        }
    }
}

void TSettingsForm::WriteLogonEntry(const IniFile& settings) {
    // Without a logon service, no logon entry is changed.
    if (!services_.logon) return;
    ApplyCalendarLogon(*services_.logon, startup_->Logon(), services_.programPath, settings.FileName());
}

}  // namespace orvanto
