// The "Startup" page.
#include "ui/settings/startup_page.h"

#include <algorithm>
#include <filesystem>

namespace orvanto {

namespace {

// Builds a slider caption such as "X = 40" from an axis letter and the slider value. The sliders'
// valueChanged lambdas and Load both use it, so a label always reads the same way.
QString PositionText(const char* axis, int value) {
    return QString::fromLatin1(axis) + QStringLiteral(" = ") + QString::number(value);
}

}  // namespace

// Keeps only the file name of the settings path and upper-cases it. It puts the name in brackets
// after the group title, so "/home/a/orvanto.ini" gives " &What to do at logon  [ORVANTO.INI] ".
QString LogonGroupCaption(const std::string& settingsPath) {
    const QString name =
        QString::fromStdString(std::filesystem::path(settingsPath).filename().string()).toUpper();
    return QStringLiteral(" &What to do at logon ") + QStringLiteral(" [") + name + QStringLiteral("] ");
}

// Returns the full caption when it fits in width. Otherwise it keeps the title whole and shortens
// only the file name, with an ellipsis in the middle.
QString LogonGroupCaption(const std::string& settingsPath, const QFontMetrics& metrics, int width) {
    const QString full = LogonGroupCaption(settingsPath);
    if (metrics.horizontalAdvance(full) <= width) return full;
    const QString name =
        QString::fromStdString(std::filesystem::path(settingsPath).filename().string()).toUpper();
    // The room for the name is the width less the caption built from an empty path, which is the
    // title with empty brackets. For example, width 300 px and a bare caption of 210 px leave 90
    // px for the name. The std::max below turns a negative room into 0, so elidedText never gets a
    // negative width.
    const int room = width - metrics.horizontalAdvance(LogonGroupCaption(std::string()));
    return QStringLiteral(" &What to do at logon ") + QStringLiteral(" [") +
           metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0)) + QStringLiteral("] ");
}

// Builds every control at fixed geometry inside two groups and wires the handlers. The sliders
// take their range from services.positionRange, and Load later clamps stored positions to that
// range.
StartupPage::StartupPage(const std::string& settingsPath, Prompt* prompt,
                         const SettingsDialogServices& services, QWidget* parent)
    : SettingsPage(parent), prompt_(prompt), services_(services), settingsPath_(settingsPath) {
    setObjectName(QStringLiteral("StartupPage"));
    // The caption set here is not shortened, because the group's width is not settled yet. Load
    // sets it again against the real width.
    QGroupBox* logon = MakeGroup(this, "LogonGroup", LogonGroupCaption(settingsPath), QRect(8, 6, 478, 72));
    logonGroup_ = logon;
    quit_ = MakeCheck(logon, "QuitAtLogonBox", QStringLiteral("Check reminders and quit"),
                      QRect(12, 22, 456, 20));
    minimize_ = MakeCheck(logon, "MinimizeAtLogonBox", QStringLiteral("Check reminders and minimize"),
                          QRect(12, 44, 456, 20));
    // Quit and minimize are not in a button group. The toggled handlers keep at most one of them
    // checked, and both may be off, which means no logon action.
    connect(quit_, &QCheckBox::toggled, this, &StartupPage::QuitToggled);
    connect(minimize_, &QCheckBox::toggled, this, &StartupPage::MinimizeToggled);

    QGroupBox* group =
        MakeGroup(this, "WallpaperGroup", QStringLiteral(" Wallpap&er options "), QRect(8, 86, 478, 140));
    wallpaper_ = MakeCheck(group, "WallpaperBox", QStringLiteral("Generate a calendar wallpaper at startup "),
                           QRect(12, 22, 456, 20));
    generateOnly_ =
        MakeCheck(group, "GenerateOnlyBox", QStringLiteral("Generate only"), QRect(30, 48, 150, 20));
    centred_ = MakeRadio(group, "CenteredButton", QStringLiteral("Centered"), QRect(30, 72, 150, 20));
    custom_ = MakeRadio(group, "CustomPosButton", QStringLiteral("Custom position"), QRect(30, 96, 150, 20));
    xLabel_ = MakeCaption(group, QString(), QRect(230, 50, 80, 18), nullptr, "XLabel");
    yLabel_ = MakeCaption(group, QString(), QRect(230, 84, 80, 18), nullptr, "YLabel");
    x_ = new QSlider(Qt::Horizontal, group);
    x_->setObjectName(QStringLiteral("XBar"));
    x_->setGeometry(312, 48, 156, 22);
    y_ = new QSlider(Qt::Horizontal, group);
    y_->setObjectName(QStringLiteral("YBar"));
    y_->setGeometry(312, 82, 156, 22);
    const WallpaperPositionRange& range = services_.positionRange;
    x_->setRange(range.minX, range.maxX);
    y_->setRange(range.minY, range.maxY);
    // Each label follows its slider, so moving a slider rewrites its caption at once.
    connect(x_, &QSlider::valueChanged, this,
            [this](int value) { xLabel_->setText(PositionText("X", value)); });
    connect(y_, &QSlider::valueChanged, this,
            [this](int value) { yLabel_->setText(PositionText("Y", value)); });
    connect(wallpaper_, &QCheckBox::toggled, this, &StartupPage::WallpaperToggled);
    // Turning "Generate only" on also selects Centered. The position buttons are disabled while
    // generate-only is on, so they hold the default choice when it is turned off again.
    connect(generateOnly_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) centred_->setChecked(true);
        UpdateWallpaperControls();
    });
    connect(centred_, &QRadioButton::toggled, this, &StartupPage::UpdateWallpaperControls);
    // Custom is wired to clicked, not toggled, so the position notice appears only on a user
    // click. It does not appear when Load or the generate-only handler changes the check state.
    connect(custom_, &QRadioButton::clicked, this, &StartupPage::CustomClicked);

    shuffle_ = MakeCheck(this, "ShuffleIconBox", QStringLiteral("&Move tray icon after program startup"),
                         QRect(8, 236, 478, 20), kShuffleIconHint);
}

// Sets loading_ for the whole load, so the handlers fired by each setChecked skip the minimize
// warning and the wallpaper-restore check. The logon choice comes from the logon entry through
// services.logon, not from the settings file. The wallpaper choice comes from the single
// "Wallpaper" integer.
void StartupPage::Load(const IniFile& settings) {
    loading_ = true;
    // The group's width less this margin is what the title may use.
    constexpr int kTitleMargin = 24;
    logonGroup_->setTitle(
        LogonGroupCaption(settingsPath_, logonGroup_->fontMetrics(), logonGroup_->width() - kTitleMargin));
    // Without a logon service the mode is None, so both logon boxes end unchecked.
    const LogonMode mode =
        services_.logon ? ReadCalendarLogon(*services_.logon, services_.programPath, settings.FileName())
                        : LogonMode::None;
    quit_->setChecked(mode == LogonMode::CheckAndQuit);
    minimize_->setChecked(mode == LogonMode::CheckAndMinimize);

    const int mode3 = DialogInteger(settings, kSettingsSection, "Wallpaper");
    // Only a value from kWallpaperGenerateOnly to kWallpaperCustom, inclusive, turns the wallpaper
    // box on. Any other value, including the default for a missing key, leaves it off.
    const bool on = mode3 >= kWallpaperGenerateOnly && mode3 <= kWallpaperCustom;
    wallpaper_->setChecked(on);
    generateOnly_->setChecked(mode3 == kWallpaperGenerateOnly);
    // Centered is checked for every mode except custom, so one of the two position buttons is
    // always set, even when the wallpaper is off.
    centred_->setChecked(mode3 != kWallpaperCustom);
    custom_->setChecked(mode3 == kWallpaperCustom);
    // A stored position outside the slider range is shown at the nearest end. For example, WPX =
    // 5000 with a maximum of 1920 loads as 1920.
    x_->setValue(std::clamp(DialogInteger(settings, kSettingsSection, "WPX"), x_->minimum(), x_->maximum()));
    y_->setValue(std::clamp(DialogInteger(settings, kSettingsSection, "WPY"), y_->minimum(), y_->maximum()));
    // The labels are set here because setValue emits valueChanged only when the value actually
    // changes. A stored value equal to the slider's current value would otherwise leave its label
    // empty.
    xLabel_->setText(PositionText("X", x_->value()));
    yLabel_->setText(PositionText("Y", y_->value()));
    UpdateWallpaperControls();

    shuffle_->setChecked(DialogBool(settings, kSettingsSection, "ShuffleIcon"));
    // Cleared at the end of Load. The toggle handler returns early while loading_ is set, so from
    // here on the flag reflects only what the user does.
    restoreWallpaper_ = false;
    loading_ = false;
}

// Writes only ShuffleIcon. The logon mode and the wallpaper choice are not written as keys: they
// are read through Logon() and Wallpaper().
void StartupPage::Save(std::vector<KeyValue>& values) const {
    values.push_back({std::string(kSettingsSection), "ShuffleIcon", BoolText(shuffle_->isChecked())});
}

LogonMode StartupPage::Logon() const {
    if (quit_->isChecked()) return LogonMode::CheckAndQuit;
    if (minimize_->isChecked()) return LogonMode::CheckAndMinimize;
    return LogonMode::None;
}

// Returns default options when the wallpaper box is off. Generate-only is checked before the
// position buttons, and x and y are filled only for the custom position.
WallpaperOptions StartupPage::Wallpaper() const {
    WallpaperOptions options;
    if (!wallpaper_->isChecked()) return options;
    if (generateOnly_->isChecked()) {
        options.mode = kWallpaperGenerateOnly;
    } else if (custom_->isChecked()) {
        options.mode = kWallpaperCustom;
        options.x = x_->value();
        options.y = y_->value();
    } else {
        options.mode = kWallpaperCentred;
    }
    return options;
}

void StartupPage::QuitToggled(bool on) {
    if (on) minimize_->setChecked(false);
}

// Checking minimize clears quit. Quit's own handler acts only when it is turned on, so the two
// handlers do not call each other in a loop. Turning minimize off outside Load shows a warning.
void StartupPage::MinimizeToggled(bool on) {
    if (on) {
        quit_->setChecked(false);
        return;
    }
    if (!loading_ && prompt_)
        prompt_->ShowMessage(MessageKind::Warning, kMessageTitle, kClearMinimizeWarning);
}

// Does nothing during Load. Turning the wallpaper on resets it to a centred, full wallpaper and
// drops any pending restore. Turning it off sets restoreWallpaper_ only when the desktop service
// reads the current wallpaper and it is the calendar's own. With no service or a failed read, the
// flag is left unchanged.
void StartupPage::WallpaperToggled(bool on) {
    if (loading_) return;
    if (on) {
        generateOnly_->setChecked(false);
        centred_->setChecked(true);
        restoreWallpaper_ = false;
    } else {
        WallpaperValues current;
        if (services_.desktop && services_.desktop->Read(current) && IsCalendarWallpaper(current.path)) {
            restoreWallpaper_ = true;
        }
    }
    UpdateWallpaperControls();
}

// Enables controls in a cascade. "Generate only" needs the wallpaper box on. The position buttons
// also need generate-only off. The sliders and their labels also need Custom selected.
void StartupPage::UpdateWallpaperControls() {
    const bool on = wallpaper_->isChecked();
    generateOnly_->setEnabled(on);
    const bool positions = on && !generateOnly_->isChecked();
    centred_->setEnabled(positions);
    custom_->setEnabled(positions);
    const bool sliders = positions && custom_->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(x_), static_cast<QWidget*>(y_),
                            static_cast<QWidget*>(xLabel_), static_cast<QWidget*>(yLabel_)}) {
        widget->setEnabled(sliders);
    }
}

// Updates the controls first, so the sliders are already enabled when the notice is shown.
void StartupPage::CustomClicked() {
    UpdateWallpaperControls();
    if (prompt_) prompt_->ShowMessage(MessageKind::Information, kMessageTitle, kCustomPositionNotice);
}

}  // namespace orvanto
