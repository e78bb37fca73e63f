// The real connections of a sync pass, the same for orvanto-cli and the
// calendar: a CalDAV calendar opened with its user name, the password kept
// for it in the desktop's secret store (or one given for this run) and the
// certificate the user chose to trust; a subscription's feed fetched with
// the validators of its last fetch.
//
// A CalDAV calendar stored before its collection was known (added while the
// server could not be reached) has its collection found by discovery when it
// is first opened, and written back to the settings file.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "platform/secret_store.h"
#include "sync/caldav_client.h"
#include "sync/calendar_config.h"
#include "sync/sync_pass.h"

namespace orvanto {

// The network functions the connections call; the CalDAV client's by default,
// fakes in tests.
struct CalDavAccess {
    std::function<std::vector<DiscoveredCalendar>(const std::string& url, const ServerLogin&)> discover =
        DiscoverCalendars;
    std::function<std::unique_ptr<SyncServer>(const std::string& collectionUrl, const ServerLogin&)> open =
        OpenCalDavServer;
    std::function<FeedFetch(const std::string& url, const std::string& etag, const std::string& lastModified,
                            const ServerLogin&)>
        fetch = FetchFeed;
};

// Where the passwords of a run come from: the desktop's secret store, opened
// on first need (in the thread that needs it) and asked once per account,
// and a password given for this run (a script's --password-file), used for
// every calendar with a user name whose password the store does not give.
class PasswordSource {
public:
    using StoreOpener = std::function<std::unique_ptr<SecretStore>()>;

    explicit PasswordSource(StoreOpener openStore = OpenDesktopSecretStore,
                            std::optional<std::string> given = std::nullopt);

    // The password for the calendar: nothing for a calendar without a user
    // name, or when neither the store nor the run has one.
    std::optional<std::string> PasswordFor(const CalendarEntry& calendar);

    // Why the store could not be reached, once it was tried and failed.
    const std::optional<std::string>& StoreProblem() const { return storeProblem_; }

private:
    SecretStore* Store();

    StoreOpener openStore_;
    std::optional<std::string> given_;
    std::unique_ptr<SecretStore> store_;
    bool storeTried_ = false;
    std::optional<std::string> storeProblem_;
};

// How often the calendar's background passes fetch a subscription's feed:
// feeds change seldom, and each fetch costs their server a request.
inline constexpr std::chrono::hours kFeedRefreshEvery{3};

using FeedFetcher =
    std::function<FeedFetch(const CalendarEntry&, const std::string& etag, const std::string& lastModified)>;

// When each feed was last fetched: a fetch goes to the server only when
// kFeedRefreshEvery has passed since the last one that succeeded; before
// that the feed counts as not modified. Shared by the passes of one program
// (each on its own worker thread).
class FeedRefreshSchedule {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    explicit FeedRefreshSchedule(Now now = std::chrono::steady_clock::now) : now_(std::move(now)) {}

    // The fetch, asked only when the feed is due.
    FeedFetcher Throttled(FeedFetcher fetch);

private:
    bool Due(const std::string& url);
    void Fetched(const std::string& url);

    Now now_;
    std::mutex mutex_;
    std::map<std::string, std::chrono::steady_clock::time_point> lastFetch_;
};

// Passwords by secret-store account (SecretKeyFor).
using KeptPasswords = std::map<std::string, std::string>;

// The passwords the store keeps for the calendars of the settings file, read
// on the calling thread: the desktop's store answers only on the thread that
// first used it, so the calendar reads them on its window thread and hands
// them to the pass on the worker. A store that cannot be reached gives none
// (the pass then says which calendar has no password).
KeptPasswords ReadKeptPasswords(const IniFile& settings, SecretStore& store);

// A store over passwords read beforehand, for a PasswordSource on a worker.
std::unique_ptr<SecretStore> StoreOfKeptPasswords(KeptPasswords passwords);

// The login of a calendar: its user name, the password, and the certificate
// it trusts.
ServerLogin LoginFor(const CalendarEntry& calendar, const std::optional<std::string>& password);

// The collection a CalDAV calendar syncs with, once it is known: the one
// discovery found, else nothing.
std::optional<std::string> KnownCollectionOf(const CalendarEntry& calendar);

// The calendar to keep of those discovery found behind a URL: the URL itself
// when it is one of them and holds events, otherwise the first that holds
// events; nothing when none does.
std::optional<DiscoveredCalendar> ChooseDiscoveredCalendar(const std::vector<DiscoveredCalendar>& found,
                                                           const std::string& url);

// The URL a subscription's feed is fetched from: "webcal:" read as "https:".
std::string FeedUrlOf(const CalendarEntry& calendar);

// The connections of passes over the calendars of one settings file. The
// password source must outlive them; they are used from one thread at a time.
SyncConnections MakeSyncConnections(std::string settingsPath, PasswordSource& passwords,
                                    CalDavAccess access = {});

}  // namespace orvanto
