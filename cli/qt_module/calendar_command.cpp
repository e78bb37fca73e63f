// orvanto-cli calendar add URL [--user NAME] [--password-file FILE|-]
//     [--subscribe holidays|bookmarks] [--default] [--trust-certificate SHA256]
//     [--offline] [--settings FILE]
// orvanto-cli calendar list [--json] [--settings FILE]
// orvanto-cli calendar remove URL|ID [--settings FILE]
//
// add asks the server before it stores anything: a CalDAV URL (a collection
// or an account) is discovered and the collection kept is the URL itself
// when it holds events, else the first calendar of events of the account; a
// subscription's feed is fetched once. A certificate that does not verify
// is refused with its SHA-256 fingerprint unless --trust-certificate names
// exactly that fingerprint. --offline stores the calendar without asking
// (its collection is then found at the first sync). The password goes to
// the desktop's secret store, never to a file; when the store cannot be
// reached the calendar is stored all the same and the message says that
// each sync then needs --password-file.
#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/json_writer.h"
#include "cli/qt_module/password_input.h"
#include "cli/qt_module/sync_commands.h"
#include "cli/settings_option.h"
#include "core/ini_file.h"
#include "core/startup.h"
#include "platform/secret_store.h"
#include "sync/caldav_client.h"
#include "sync/sync_connections.h"
#include "sync/sync_pass.h"

namespace orvanto::cli::qt_module {

namespace {

constexpr const char* kCommand = "calendar";
constexpr const char* kUsage =
    "usage: calendar add URL [--user NAME] [--password-file FILE|-] [--subscribe holidays|bookmarks] "
    "[--default] [--trust-certificate SHA256] [--offline] [--settings FILE] | calendar list [--json] "
    "[--settings FILE] | calendar remove URL|ID [--settings FILE]";
// SHA-256 is 32 bytes, written as two hexadecimal digits per byte.
constexpr std::size_t kFingerprintDigits = 64;

// Holds the options of all three sub-commands, collected without regard to which sub-command was
// named. words holds the sub-command itself followed by its positional words.
struct CalendarArguments {
    std::vector<std::string> words;
    std::string user;
    std::optional<std::string> passwordFile;
    std::optional<SubscriptionShow> subscribe;
    bool makeDefault = false;
    std::string trustedCertificate;
    bool offline = false;
    bool json = false;
    std::optional<std::string> settingsName;
};

// Converts each character to lower case through unsigned char, so bytes above 127 never reach
// std::tolower as negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A SHA-256 fingerprint as 64 hexadecimal digits, in lower case; colons and
// blanks between the pairs (as certificate viewers write it) are left out.
std::optional<std::string> ParseFingerprint(const std::string& text) {
    // For example, "AB:CD ..." becomes "abcd...". Any character other than a hexadecimal digit, a
    // colon or a blank rejects the whole text.
    std::string digits;
    for (const char c : text) {
        if (c == ':' || c == ' ') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The length is counted after the separators are dropped, so 63 or 65 digits are refused
    // however they are grouped.
    if (digits.size() != kFingerprintDigits) return std::nullopt;
    return digits;
}

// The options of the three sub-commands; each checks afterwards which it takes.
std::optional<std::string> ParseArguments(const Args& args, CalendarArguments& parsed) {
    // Options may come before or after the sub-command word; the position of a word matters only
    // among the non-option words.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--user" || arg == "--password-file" || arg == "--subscribe" ||
                                arg == "--trust-certificate" || arg == "--settings";
        // The check runs before any args[++i], so none of the value-taking options reads past the
        // end.
        if (takesValue && i + 1 >= args.size()) return arg + " needs a value";
        if (arg == "--user") {
            parsed.user = args[++i];
            // An empty name is refused here because elsewhere an empty user means the calendar has
            // no login.
            if (parsed.user.empty()) return std::string("--user needs a name");
        } else if (arg == "--password-file") {
            // The value is kept as given; "-" is passed on unchanged to ReadPasswordFile.
            parsed.passwordFile = args[++i];
        } else if (arg == "--subscribe") {
            const std::string show = args[++i];
            if (show == "holidays")
                parsed.subscribe = SubscriptionShow::kHolidays;
            else if (show == "bookmarks")
                parsed.subscribe = SubscriptionShow::kBookmarks;
            else
                return "--subscribe takes holidays or bookmarks, not '" + show + "'";
        } else if (arg == "--trust-certificate") {
            const std::optional<std::string> fingerprint = ParseFingerprint(args[++i]);
            if (!fingerprint)
                return "--trust-certificate takes the certificate's SHA-256 fingerprint (64 hexadecimal "
                       "digits), not '" +
                       args[i] + "'";
            // The normalised form, lower case without separators, is what the entry stores as its
            // trusted certificate.
            parsed.trustedCertificate = *fingerprint;
        } else if (arg == "--settings") {
            parsed.settingsName = args[++i];
        } else if (arg == "--default") {
            parsed.makeDefault = true;
        } else if (arg == "--offline") {
            parsed.offline = true;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else {
            // Every non-option word, the sub-command included, lands here in command-line order.
            parsed.words.push_back(arg);
        }
    }
    // No message means every word was accepted.
    return std::nullopt;
}

// The settings file of the command, or the exit status of its refusal.
struct SettingsChoice {
    // Left empty whenever refusal holds a status.
    std::string path;
    std::optional<int> refusal;
};

// Both branches consult RefuseDanglingSettings. A named file is first checked by
// NamedSettingsFile, and an unusable name is a usage error.
SettingsChoice ChooseSettings(const std::optional<std::string>& name) {
    if (name) {
        const std::optional<std::string> named = NamedSettingsFile(*name);
        if (!named) return {{}, UsageError(kCommand, UnusableSettingsFileText(*name))};
        if (const std::optional<int> refused = RefuseDanglingSettings(kCommand, name)) return {{}, refused};
        return {*named, std::nullopt};
    }
    if (const std::optional<int> refused = RefuseDanglingSettings(kCommand, name)) return {{}, refused};
    return {DefaultSettingsPath(), std::nullopt};
}

std::string SchemeOf(const std::string& url) {
    const std::size_t end = url.find("://");
    return end == std::string::npos ? std::string() : Lower(url.substr(0, end));
}

bool HasHost(const std::string& url) {
    const std::size_t end = url.find("://");
    return end != std::string::npos && end + 3 < url.size() && url[end + 3] != '/';
}

void Warn(const std::string& text) { std::fprintf(stderr, "orvanto-cli %s: %s\n", kCommand, text.c_str()); }

// Prints the message and returns 1, the status for a failure once the arguments have been
// accepted.
int Fail(const std::string& text) {
    Warn(text);
    return 1;
}

// The secret store, or nothing with the reason why not. The store speaks
// over the session bus, which needs the application object.
std::unique_ptr<SecretStore> OpenStore(std::string& problem) {
    // Creates the QCoreApplication first when none exists yet.
    EnsureNetworkApplication();
    try {
        // Only ESecretStoreError is turned into a problem text; any other exception leaves this
        // function.
        return OpenDesktopSecretStore();
    } catch (const ESecretStoreError& error) {
        problem = error.what();
        return nullptr;
    }
}

// The password the command was given, read from its file or asked on the
// terminal; an error message when there is none to be had.
struct PasswordChoice {
    std::optional<std::string> password;
    std::optional<std::string> error;
};

// The password file comes first and requires --user. Otherwise the password is asked for on the
// terminal, but only when there is a user and standard input is a terminal. In every other case
// both fields stay empty, which leaves the secret store to supply a password.
PasswordChoice GivenPassword(const CalendarArguments& parsed, const std::string& url) {
    if (parsed.passwordFile) {
        if (parsed.user.empty()) return {std::nullopt, std::string("--password-file needs --user")};
        std::string error;
        std::optional<std::string> password = ReadPasswordFile(*parsed.passwordFile, error);
        if (!password) return {std::nullopt, error};
        return {password, std::nullopt};
    }
    if (parsed.user.empty() || !StandardInputIsTerminal()) return {};
    return {AskPasswordOnTerminal("Password for " + parsed.user + " at " + url + ": "), std::nullopt};
}

// What the server says of a calendar about to be added: for a CalDAV URL the
// collection to keep (and its name), for a subscription that its feed can be
// read. Gives the other calendars of events discovery found. Raises
// ESyncError.
std::vector<DiscoveredCalendar> AskServer(CalendarEntry& entry, const ServerLogin& login) {
    // For a subscription, only a successful fetch of the feed matters; its content is not kept,
    // and a failure surfaces as ESyncError.
    if (entry.kind == CalendarKind::kSubscription) {
        FetchFeed(FeedUrlOf(entry), "", "", login);
        return {};
    }
    std::vector<DiscoveredCalendar> found = DiscoverCalendars(entry.url, login);
    const std::optional<DiscoveredCalendar> chosen = ChooseDiscoveredCalendar(found, entry.url);
    if (!chosen) throw ESyncError("No calendar for events was found at " + entry.url + ".");
    // entry is changed in place, so Add stores the discovered collection and its display name
    // rather than the URL as typed.
    entry.collection = chosen->url;
    entry.displayName = chosen->displayName;
    // Drops the chosen calendar and every calendar that holds no events. What remains are the
    // account's other calendars of events, which Add only mentions.
    std::erase_if(found, [&chosen](const DiscoveredCalendar& calendar) {
        return !calendar.supportsEvents || calendar.url == chosen->url;
    });
    return found;
}

// The refusal of a server's answer, with the way out it offers.
int RefuseServerAnswer(const CalendarEntry& entry, const ESyncError& error) {
    // Only a certificate error gets the hint that names its fingerprint; every other server error
    // gets the --offline hint.
    if (const auto* certificate = dynamic_cast<const EUntrustedCertificate*>(&error)) {
        std::string text = entry.url + ": " + error.what();
        // The fingerprint is appended only when the error text lacks it, so it is never printed
        // twice.
        if (text.find(certificate->Fingerprint()) == std::string::npos)
            text += " (SHA-256 fingerprint " + certificate->Fingerprint() + ")";
        Warn(text);
        return Fail("if you trust this certificate, add the calendar again with --trust-certificate " +
                    certificate->Fingerprint());
    }
    Warn(entry.url + ": " + error.what());
    return Fail("nothing was stored (--offline stores the calendar without asking the server)");
}

int Add(const CalendarArguments& parsed) {
    // The words must be exactly "add URL", and --json is not accepted by this sub-command.
    if (parsed.words.size() != 2 || parsed.json) return UsageError(kCommand, kUsage);
    CalendarEntry entry;
    entry.url = parsed.words[1];
    const std::string scheme = SchemeOf(entry.url);
    // A webcal: or webcals: URL always makes a subscription, even without --subscribe.
    const bool webcal = scheme == "webcal" || scheme == "webcals";
    if ((scheme != "http" && scheme != "https" && !webcal) || !HasHost(entry.url))
        return UsageError(kCommand,
                          "URL must be an http:, https: or webcal: address, not '" + entry.url + "'");
    entry.user = parsed.user;
    entry.trustedCertificate = parsed.trustedCertificate;
    if (parsed.subscribe || webcal) {
        entry.kind = CalendarKind::kSubscription;
        // A subscription shows as holidays unless --subscribe chose bookmarks.
        entry.showAs = parsed.subscribe.value_or(SubscriptionShow::kHolidays);
    }
    // Refused before any settings file, password or server is touched.
    if (parsed.makeDefault && entry.kind == CalendarKind::kSubscription)
        return UsageError(kCommand,
                          "--default: a subscription is read-only and cannot receive new reminders");
    const SettingsChoice settings = ChooseSettings(parsed.settingsName);
    if (settings.refusal) return *settings.refusal;

    PasswordChoice given = GivenPassword(parsed, entry.url);
    if (given.error) return UsageError(kCommand, *given.error);
    std::string storeProblem;
    // The store is opened only when there is a user. storeProblem keeps the reason for a failed
    // open so a later write attempt can report it.
    const std::unique_ptr<SecretStore> store = entry.user.empty() ? nullptr : OpenStore(storeProblem);
    std::optional<std::string> password = given.password;
    // A password from a file or the terminal takes precedence. The store is read only when none
    // was given.
    if (!password && !entry.user.empty() && store) {
        try {
            password = store->ReadPassword(SecretKeyFor(entry));
        } catch (const ESecretStoreError& error) {
            // A failed read is only recorded. Without a password, the check below then refuses the
            // command.
            storeProblem = error.what();
        }
    }
    // A login without any password is refused before the network is used.
    if (!entry.user.empty() && !password)
        return UsageError(kCommand, "a password is needed for " + entry.user +
                                        ": give --password-file FILE (- reads standard input)");

    // Plain http is warned about but still allowed; loopback addresses are exempt from the
    // warning.
    if (scheme == "http" && !IsLoopbackUrl(entry.url))
        Warn("warning: " + entry.url +
             " is plain http: the password and the events travel unencrypted (use https)");
    std::vector<DiscoveredCalendar> others;
    // With --offline, the entry keeps the URL as given and no other calendars are reported.
    if (!parsed.offline) {
        EnsureNetworkApplication();
        try {
            others = AskServer(entry, LoginFor(entry, password));
        } catch (const ESyncError& error) {
            return RefuseServerAnswer(entry, error);
        }
    }
    for (const DiscoveredCalendar& other : others)
        Warn("the account has another calendar, added by its own URL: " + other.url +
             (other.displayName.empty() ? "" : " (" + other.displayName + ")"));

    try {
        // The settings file is written only after the server has answered, or right away with
        // --offline.
        WriteDefaultSettingsFileIfMissing(settings.path);
        IniFile ini(settings.path);
        // AddCalendar's result replaces entry, so its id is the one used for the default setting
        // and the secret key below.
        entry = AddCalendar(ini, entry);
        if (parsed.makeDefault) SetDefaultCalendar(ini, entry.id);
        // Only a password that was given is written; one read from the store is already kept
        // there.
        if (given.password) {
            // Without a store, the problem text from OpenStore is raised so the handler below
            // reports it.
            if (!store) throw ESecretStoreError(storeProblem);
            store->WritePassword(SecretKeyFor(entry), *given.password);
        }
        std::printf("%s\n", CalendarLine(entry, DefaultCalendarId(ini) == entry.id).c_str());
    } catch (const ESecretStoreError& error) {
        // By this point the calendar is already in the settings file. So its line is printed from
        // a freshly read file, and the status stays 0, with a warning about the password.
        std::printf("%s\n",
                    CalendarLine(entry, DefaultCalendarId(IniFile(settings.path)) == entry.id).c_str());
        Warn(std::string("the password is not kept: ") + error.what() +
             " Give it to each sync with --password-file.");
    } catch (const EIniFileError& error) {
        return Fail(error.what());
    }
    return 0;
}

// Empty strings become JSON null. showAs is null for a CalDAV calendar.
void WriteCalendarJson(JsonWriter& json, const CalendarEntry& calendar, bool isDefault) {
    const auto orNull = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    const bool subscription = calendar.kind == CalendarKind::kSubscription;
    // An id that is not an integer from 1 to 99999 is written as 0.
    const std::optional<int> id = ParseIntegerInRange(calendar.id, 1, 99999);
    json.BeginObject().Key("id").Integer(id.value_or(0));
    json.Key("url").String(calendar.url);
    json.Key("kind").String(subscription ? "subscription" : "caldav");
    json.Key("showAs").OptionalString(
        subscription ? std::optional<std::string>(
                           calendar.showAs == SubscriptionShow::kBookmarks ? "bookmarks" : "holidays")
                     : std::nullopt);
    json.Key("user").OptionalString(orNull(calendar.user));
    json.Key("collection").OptionalString(orNull(calendar.collection));
    json.Key("name").OptionalString(orNull(calendar.displayName));
    json.Key("trustedCertificate").OptionalString(orNull(calendar.trustedCertificate));
    json.Key("default").Bool(isDefault);
    json.EndObject();
}

int List(const CalendarArguments& parsed) {
    // list accepts only --json and --settings; every option of add is refused.
    if (parsed.words.size() != 1 || parsed.passwordFile || parsed.subscribe || parsed.makeDefault ||
        parsed.offline || !parsed.user.empty() || !parsed.trustedCertificate.empty())
        return UsageError(kCommand, "usage: calendar list [--json] [--settings FILE]");
    const SettingsChoice settings = ChooseSettings(parsed.settingsName);
    if (settings.refusal) return *settings.refusal;
    const IniFile ini(settings.path);
    const std::string defaultId = DefaultCalendarId(ini);
    JsonWriter json;
    json.BeginArray();
    // The JSON array is built in every case but printed only with --json. Without it, one
    // CalendarLine is printed per calendar.
    for (const CalendarEntry& calendar : ReadCalendars(ini)) {
        if (parsed.json)
            WriteCalendarJson(json, calendar, calendar.id == defaultId);
        else
            std::printf("%s\n", CalendarLine(calendar, calendar.id == defaultId).c_str());
    }
    if (parsed.json) json.EndArray().Print();
    return 0;
}

int Remove(const CalendarArguments& parsed) {
    // remove accepts a single URL or id, plus --settings.
    if (parsed.words.size() != 2 || parsed.json || parsed.passwordFile || parsed.subscribe ||
        parsed.makeDefault || parsed.offline || !parsed.user.empty() || !parsed.trustedCertificate.empty())
        return UsageError(kCommand, "usage: calendar remove URL|ID [--settings FILE]");
    const SettingsChoice settings = ChooseSettings(parsed.settingsName);
    if (settings.refusal) return *settings.refusal;
    try {
        IniFile ini(settings.path);
        const std::optional<CalendarEntry> calendar = FindCalendar(ini, parsed.words[1]);
        if (!calendar) return UsageError(kCommand, "no calendar has the URL or id '" + parsed.words[1] + "'");
        // The default status is captured before removal so that the printed line still shows it.
        const bool wasDefault = DefaultCalendarId(ini) == calendar->id;
        ForgetCalendar(ini, *calendar);
        RemoveCalendar(ini, calendar->id);
        std::printf("%s\n", CalendarLine(*calendar, wasDefault).c_str());
        // A calendar without a user had no password kept, so the store is not opened.
        if (calendar->user.empty()) return 0;
        std::string storeProblem;
        // Trouble with the store only produces a warning. The calendar has already left the
        // settings, and the status stays 0.
        const std::unique_ptr<SecretStore> store = OpenStore(storeProblem);
        try {
            if (!store) throw ESecretStoreError(storeProblem);
            store->RemovePassword(SecretKeyFor(*calendar));
        } catch (const ESecretStoreError& error) {
            Warn(std::string("the password kept for it could not be removed: ") + error.what());
        }
    } catch (const EIniFileError& error) {
        return Fail(error.what());
    }
    return 0;
}

}  // namespace

// Reuses any application object that already exists. Otherwise one is created once and never
// deleted, and its argc and argv are static because QCoreApplication keeps referring to them for
// its lifetime.
void EnsureNetworkApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "orvanto-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

// Tab-separated id, kind, URL, user and collection, with "-" for an empty user or collection and
// "\tdefault" appended for the default calendar.
std::string CalendarLine(const CalendarEntry& calendar, bool isDefault) {
    const auto field = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
    std::string kind = "caldav";
    if (calendar.kind == CalendarKind::kSubscription)
        kind = calendar.showAs == SubscriptionShow::kBookmarks ? "bookmarks" : "holidays";
    std::string line = calendar.id + "\t" + kind + "\t" + calendar.url + "\t" + field(calendar.user) + "\t" +
                       field(calendar.collection);
    if (isDefault) line += "\tdefault";
    return line;
}

int RunCalendarCommand(const Args& args) {
    CalendarArguments parsed;
    // Every argument is checked before any sub-command runs, so an unknown option is reported
    // whichever sub-command was named.
    if (const std::optional<std::string> error = ParseArguments(args, parsed))
        return UsageError(kCommand, *error);
    // Without even a sub-command word, the full usage of all three is shown.
    if (parsed.words.empty()) return UsageError(kCommand, kUsage);
    const std::string& action = parsed.words[0];
    if (action == "add") return Add(parsed);
    if (action == "list") return List(parsed);
    if (action == "remove") return Remove(parsed);
    return UsageError(kCommand, "unknown sub-command '" + action + "'; " + kUsage);
}

}  // namespace orvanto::cli::qt_module
