/*
 * Runs the start-up and shutdown rules that need no window. BeginStartup parses the arguments,
 * refuses an unknown switch or an unusable settings name with a line on stderr and an error box,
 * makes the settings folder when needed, and fills a StartupState. PrepareStart then creates a
 * missing settings file, loads the settings and asks about the default location. Every box and
 * question goes through the Prompt passed in, and an empty optional means the run must end.
 * DecideClose and SaveWindowPosition apply the close and position rules at exit.
 */
#include "core/startup.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/decimal_number.h"
#include "core/file_locations.h"
#include "core/settings_keys.h"

namespace orvanto {

std::string RunningProgramPath(const std::string& fallback) {
    std::error_code error;
    // /proc/self/exe is the kernel's link to the running executable; on any error or an empty
    // result the fallback is made absolute, and it is returned unchanged when even that fails.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self.string();
    const std::filesystem::path absolute = std::filesystem::absolute(fallback, error);
    return error ? fallback : absolute.string();
}

// trunc cuts toward zero, so 45000.75 gives 45000 and -1.25 gives -1.
int TodaySerial(const Clock& clock) { return static_cast<int>(std::trunc(clock.LocalNow())); }

std::optional<StartupState> BeginStartup(const std::vector<std::string>& arguments,
                                         const std::string& programPath, const Clock& clock,
                                         bool twelveHourClock, Prompt& prompt) {
    const CommandLine line = ParseCommandLine(arguments);
    const auto refuse = [&](const std::string& argument) {
        // Said on the terminal too, for a start from a shell or a script.
        std::fprintf(stderr, "orvanto: %s\n", InvalidParameterText(argument).c_str());
        prompt.ShowMessage(MessageKind::Error, kApplicationTitle, InvalidParameterText(argument));
        return std::optional<StartupState>();
    };
    if (line.unknownSwitch) return refuse(*line.unknownSwitch);

    StartupState state;
    state.mode = line.mode;
    state.skipEventLoop = line.skipEventLoop;
    state.programPath = programPath;
    // An installed program keeps its files in the user's folders: the
    // settings folder is made when the file will lie in it.
    const FileFolders folders = LocateFileFolders(programPath, ProcessEnvironment);
    // The settings folder is made only when there is no settings name or the name has no slash,
    // and never in portable mode.
    const bool besideProgram = !line.settingsName || line.settingsName->find('/') == std::string::npos;
    if (besideProgram && !folders.portable) EnsureFolder(folders.settingsFolder);
    // A settings file behind a link that leads nowhere (a synced folder not
    // mounted yet) is neither created nor replaced: the run ends and says so.
    const std::string anchor = FilesAnchor(programPath);
    const std::string resolved = ResolveSettingsPath(line.settingsName, anchor);
    // Checked before ChooseSettingsPath, so a link to a missing target ends the run instead of
    // being taken as a missing file that is then created.
    if (IsDanglingLink(resolved)) {
        std::fprintf(stderr, "orvanto: %s\n", DanglingLinkText(resolved).c_str());
        prompt.ShowMessage(MessageKind::Error, kApplicationTitle, DanglingLinkText(resolved));
        return std::nullopt;
    }
    const std::optional<std::string> settingsPath = ChooseSettingsPath(line.settingsName, anchor);
    // A refused settings name is reported like an unknown switch, through the same refuse lambda,
    // with the name as the bad argument.
    if (!settingsPath) return refuse(*line.settingsName);
    state.settingsPath = *settingsPath;
    state.wallpaperFolder = WallpaperFolder(state.settingsPath, line.settingsName.has_value(), folders);

    state.todaySerial = TodaySerial(clock);
    state.twelveHourClock = twelveHourClock;
    return state;
}

bool WriteDefaultSettingsFileIfMissing(const std::string& settingsPath) {
    IniFile ini(settingsPath);
    if (ini.Exists()) return false;
    // The companion folder is made before the write, because on a new account neither the folder
    // nor the file exists yet.
    EnsureFolder(CompanionFolder(settingsPath));
    ini.WriteWholeFile(DefaultSettingsContent());
    return true;
}

bool CreateMissingSettingsFile(const std::string& settingsPath, Prompt& prompt) {
    if (!WriteDefaultSettingsFileIfMissing(settingsPath)) return false;
    prompt.ShowMessage(MessageKind::Information, kApplicationTitle,
                       settingsPath + " has been succesfully created.");
    return true;
}

bool RemindToSetUpCityIfDefault(const MainWindowSettings& settings, Prompt& prompt) {
    if (!IsDefaultLocation(settings)) return false;
    return prompt.Ask(MessageKind::Information, kMessageTitle,
                      std::string(kSetUpCityText) + "\n\n" + kOpenLocationPageText);
}

std::optional<PreparedStart> PrepareStart(const std::vector<std::string>& arguments,
                                          const std::string& programPath, const Clock& clock,
                                          bool twelveHourClock, Prompt& prompt) {
    // Called first, so numbers are read and written with the "." point before any settings text is
    // parsed.
    KeepCNumericLocale();
    std::optional<StartupState> state = BeginStartup(arguments, programPath, clock, twelveHourClock, prompt);
    if (!state) return std::nullopt;
    // Only a failure to write the default file ends the start here; an ESettingsBusy, being an
    // EIniFileError, shows its own message the same way.
    try {
        CreateMissingSettingsFile(state->settingsPath, prompt);
    } catch (const EIniFileError& error) {
        prompt.ShowMessage(MessageKind::Error, kApplicationTitle, error.what());
        return std::nullopt;
    }
    PreparedStart prepared{std::move(*state), {}};
    // Loaded only after the file is sure to exist, so the very first start reads the defaults that
    // were just written.
    prepared.settings = LoadMainWindowSettings(IniFile(prepared.state.settingsPath));
    prepared.openLocationPage = RemindToSetUpCityIfDefault(prepared.settings, prompt);
    return prepared;
}

std::string PendingOnExitText(int pendingCount) {
    // A count of 1 gives "There is one event pending."; 3 gives "There are 3 events pending.";
    // DecideClose never asks with 0 or less.
    const std::string opening = pendingCount == 1 ? std::string("There is one event ")
                                                  : "There are " + std::to_string(pendingCount) + " events ";
    return opening + "pending.  Do you want to exit anyway?" + "\n\n" +
           "Tip: You can disable this message from the Settings window.";
}

CloseDecision DecideClose(StartupMode mode, bool shownNormally, bool ignorePending, int pendingCount,
                          Prompt& prompt) {
    // In check-and-minimize mode a window shown normally is minimized whatever is pending; a
    // window already minimized or in the tray goes on to the pending check.
    if (mode == StartupMode::CheckAndMinimize && shownNormally) return CloseDecision::Minimize;
    // No question is asked when the user turned it off or nothing is pending, including a count of
    // zero or below.
    if (ignorePending || pendingCount <= 0) return CloseDecision::Close;
    return prompt.Ask(MessageKind::Warning, kMessageTitle, PendingOnExitText(pendingCount))
               ? CloseDecision::Close
               : CloseDecision::Refuse;
}

void SaveWindowPosition(IniFile& ini, int top, int left, int screenHeight, int topAtCreation) {
    const std::string section(kSettingsSection);
    // A top equal to the screen height marks a window moved off screen: with screenHeight 768 and
    // topAtCreation 40, top 768 saves 40 and top 300 saves 300.
    ini.WriteInteger(section, "Top", top == screenHeight ? topAtCreation : top);
    ini.WriteInteger(section, "Left", left);
}

}  // namespace orvanto
