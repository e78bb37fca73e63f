/*
 * Turns one constant table of commands into the main window's context-menu items, tray items and
 * tool-button connections, and later enables them together. The constructor walks the table once
 * in order: a row with a menu item gets a context-menu action, except the colour row, which places
 * the prepared submenu instead; a row with a tray item gets a tray action; a row with a tool
 * button connects the button of that objectName. All controls of a row trigger the same runner
 * with that row and are recorded together in controls_. Enable then asks an availability function
 * for each row other than the colour row and sets all of that row's controls from its answer.
 */
#include "ui/main/main_commands.h"

#include "ui/widgets/bevel_button.h"

namespace orvanto {

namespace {

using A = CommandAction;
using W = AppWindow;
using C = CommandChange;

// clang-format off
constexpr MainCommand kCommands[] = {
    // action         window           menu item            caption                        tray item              tray caption                 tool button    changes       clock  separator
    {A::HistoryViewer, W::HistoryViewer, "HistoryItem",      "H&istory file viewer",        nullptr,               nullptr,                     nullptr,       C::Nothing,   false, false},
    {A::OpenWindow,   W::Print,         "PrintItem",         "&Print",                      nullptr,               nullptr,                     nullptr,       C::Nothing,   false, false},
    {A::ColourMenu,   W::None,          "ColorsMenu",        "Font &Colors",                nullptr,               nullptr,                     nullptr,       C::Nothing,   false, false},
    {A::OpenWindow,   W::Settings,      "SettingsItem",      "&Settings",                   nullptr,               nullptr,                     "SettingsBut", C::Settings,  false, true},
    {A::Restore,      W::None,          nullptr,             nullptr,                       "TrayRestoreItem",     "&Restore",                  nullptr,       C::Nothing,   false, false},
    {A::OpenWindow,   W::EventList,     "EventsItem",        "&Events",                     "TrayEventsItem",      "&Events",                   "EventsBut",   C::Reminders, false, false},
    {A::SyncNow,      W::None,          "SyncNowItem",       "S&ync now",                   "TraySyncNowItem",     "S&ync now",                 nullptr,       C::Nothing,   false, false},
    {A::OpenWindow,   W::Astronomy,     "AstroItem",         "Astro &Module",               nullptr,               nullptr,                     "MoonBut",     C::Nothing,   false, false},
    {A::OpenWindow,   W::Distances,     "DistancesItem",     "&Distances",                  nullptr,               nullptr,                     "DistBut",     C::Nothing,   false, false},
    {A::OpenWindow,   W::ClockStatus,   "ClockStatusItem",   "Cloc&k correction status",    "TrayClockStatusItem", "&Clock correction status",  "SNTPBut",     C::Nothing,   true,  false},
    {A::OpenWindow,   W::Biorhythm,     "BiorhythmItem",     "&Biorhythm",                  nullptr,               nullptr,                     "BioBut",      C::Nothing,   false, false},
    {A::Help,         W::None,          "HelpItem",          "&Help",                       "TrayHelpItem",        "&Help",                     nullptr,       C::Nothing,   false, true},
    {A::OpenWindow,   W::About,         "AboutItem",         "&About",                      "TrayAboutItem",       "&About",                    nullptr,       C::Nothing,   false, false},
    {A::NewAlarm,     W::None,          nullptr,             nullptr,                       "TrayNewAlarmItem",    "Add &new alarm",            nullptr,       C::Reminders, false, false},
    {A::Exit,         W::None,          "ExitItem",          "E&xit",                       "TrayExitItem",        "E&xit",                     nullptr,       C::Nothing,   false, true},
};
// clang-format on

}  // namespace

std::span<const MainCommand> MainCommandTable() { return kCommands; }

MainCommands::MainCommands(QMenu* windowMenu, QMenu* trayMenu, QMenu* colourMenu,
                           const std::vector<BevelButton*>& toolButtons, Runner run) {
    for (const MainCommand& command : MainCommandTable()) {
        Controls controls;
        controls.command = &command;
        // Captures the static row by reference and a copy of run; the menu item, tray item and
        // tool button of a row all fire this same trigger.
        auto trigger = [run, &command] { run(command); };
        if (command.menuItem) {
            // The separator is added only where the row has a context-menu item; in the table that
            // is before Settings, Help and Exit.
            if (command.separatorBefore) windowMenu->addSeparator();
            // The colour row puts the prepared submenu into the context menu, titled and named
            // from the row, so its menuAction stays null.
            if (command.action == CommandAction::ColourMenu) {
                colourMenu->setTitle(QString::fromLatin1(command.caption));
                colourMenu->setObjectName(QString::fromLatin1(command.menuItem));
                windowMenu->addMenu(colourMenu);
            } else {
                controls.menuAction = windowMenu->addAction(QString::fromLatin1(command.caption), trigger);
                controls.menuAction->setObjectName(QString::fromLatin1(command.menuItem));
            }
        }
        if (command.trayItem) {
            // Tray rows use trayCaption, which may differ from the menu caption, e.g. "&Clock
            // correction status" against "Cloc&k correction status".
            controls.trayAction = trayMenu->addAction(QString::fromLatin1(command.trayCaption), trigger);
            controls.trayAction->setObjectName(QString::fromLatin1(command.trayItem));
        }
        if (command.toolButton) {
            // Every button whose name matches is connected and controls keeps the last match; a
            // name with no match leaves the row without a button.
            for (BevelButton* button : toolButtons) {
                if (button->objectName() != QLatin1String(command.toolButton)) continue;
                controls.toolButton = button;
                QObject::connect(button, &QAbstractButton::clicked, button, trigger);
            }
        }
        // controls_ follows table order and points into the static table, so the command pointers
        // stay valid.
        controls_.push_back(controls);
    }
}

void MainCommands::Enable(const Availability& available) {
    for (const Controls& controls : controls_) {
        // The colour submenu is never passed to the availability function and so is never disabled
        // here.
        if (controls.command->action == CommandAction::ColourMenu) continue;
        const std::optional<bool> available_now = available(*controls.command);
        // nullopt leaves the row's controls enabled or disabled as they were; otherwise one answer
        // goes to its menu item, tray item and tool button alike.
        if (!available_now) continue;
        const bool on = *available_now;
        if (controls.menuAction) controls.menuAction->setEnabled(on);
        if (controls.trayAction) controls.trayAction->setEnabled(on);
        if (controls.toolButton) controls.toolButton->setEnabled(on);
    }
}

}  // namespace orvanto
