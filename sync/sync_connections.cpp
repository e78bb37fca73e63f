/*
 * Builds the network side of a sync pass from one settings file. Passwords come from a secret
 * store opened on first need, or else from one given for the run. Feed fetches pass through a
 * per-URL timer that answers too-early fetches without a request. CalDAV calendars open at their
 * stored collection, or at one found by discovery and written back to the settings.
 * MakeSyncConnections joins these into two lambdas, and ReadKeptPasswords with
 * StoreOfKeptPasswords lets passwords read on one thread be served from memory on another.
 */
#include "sync/sync_connections.h"

#include <utility>

#include "core/ini_file.h"

namespace orvanto {

PasswordSource::PasswordSource(StoreOpener openStore, std::optional<std::string> given)
    : openStore_(std::move(openStore)), given_(std::move(given)) {}

SecretStore* PasswordSource::Store() {
    // storeTried_ is set before the opener runs, so an opener that throws is called only once per
    // source; later calls get null and fall back to the given password.
    if (!storeTried_) {
        storeTried_ = true;
        try {
            if (openStore_) store_ = openStore_();
        } catch (const ESecretStoreError& error) {
            storeProblem_ = error.what();
        }
    }
    return store_.get();
}

std::optional<std::string> PasswordSource::PasswordFor(const CalendarEntry& calendar) {
    // A calendar without a user name gets no password, even when one was given for the run.
    if (calendar.user.empty()) return std::nullopt;
    if (SecretStore* store = Store()) {
        try {
            // An account the store lacks, or a read that throws (its message kept as the store
            // problem), falls through to the password given for the run.
            if (std::optional<std::string> kept = store->ReadPassword(SecretKeyFor(calendar))) return kept;
        } catch (const ESecretStoreError& error) {
            storeProblem_ = error.what();
        }
    }
    return given_;
}

KeptPasswords ReadKeptPasswords(const IniFile& settings, SecretStore& store) {
    KeptPasswords passwords;
    for (const CalendarEntry& calendar : ReadCalendars(settings)) {
        if (calendar.user.empty()) continue;
        const std::string account = SecretKeyFor(calendar);
        try {
            if (std::optional<std::string> kept = store.ReadPassword(account)) passwords[account] = *kept;
        } catch (const ESecretStoreError&) {
            // The first store failure ends the reading: passwords read so far are returned and
            // later calendars get none.
            return passwords;
        }
    }
    return passwords;
}

namespace {

class KeptPasswordStore : public SecretStore {
public:
    explicit KeptPasswordStore(KeptPasswords passwords) : passwords_(std::move(passwords)) {}
    std::optional<std::string> ReadPassword(const std::string& account) override {
        const auto found = passwords_.find(account);
        if (found == passwords_.end()) return std::nullopt;
        return found->second;
    }
    void WritePassword(const std::string& account, const std::string& password) override {
        passwords_[account] = password;
    }
    void RemovePassword(const std::string& account) override { passwords_.erase(account); }

private:
    KeptPasswords passwords_;
};

}  // namespace

std::unique_ptr<SecretStore> StoreOfKeptPasswords(KeptPasswords passwords) {
    return std::make_unique<KeptPasswordStore>(std::move(passwords));
}

FeedFetcher FeedRefreshSchedule::Throttled(FeedFetcher fetch) {
    // The lambda captures this, so the schedule must outlive every fetcher it hands out.
    return [this, fetch](const CalendarEntry& calendar, const std::string& etag,
                         const std::string& lastModified) {
        const std::string url = NormalizeCalendarUrl(calendar.url);
        // Not due: answered as not modified with the caller's own validators and no request. For
        // example, a fetch at 10:00 makes a call at 12:59 skipped and one at 13:00 sent.
        if (!Due(url)) return FeedFetch{true, {}, etag, lastModified};
        FeedFetch fetched = fetch(calendar, etag, lastModified);
        // The time is noted only after fetch returns, so a fetch that throws leaves the feed due
        // and the next call tries again.
        Fetched(url);
        return fetched;
    };
}

bool FeedRefreshSchedule::Due(const std::string& url) {
    const std::lock_guard lock(mutex_);
    const auto last = lastFetch_.find(url);
    // A URL never fetched is always due, and since the test is >=, exactly three hours counts as
    // due.
    return last == lastFetch_.end() || now_() - last->second >= kFeedRefreshEvery;
}

void FeedRefreshSchedule::Fetched(const std::string& url) {
    const std::lock_guard lock(mutex_);
    lastFetch_[url] = now_();
}

ServerLogin LoginFor(const CalendarEntry& calendar, const std::optional<std::string>& password) {
    ServerLogin login;
    login.user = calendar.user;
    // Without a password the login carries an empty one.
    login.password = password.value_or("");
    login.trustedCertificate = calendar.trustedCertificate;
    return login;
}

std::optional<std::string> KnownCollectionOf(const CalendarEntry& calendar) {
    if (calendar.collection.empty()) return std::nullopt;
    return calendar.collection;
}

std::optional<DiscoveredCalendar> ChooseDiscoveredCalendar(const std::vector<DiscoveredCalendar>& found,
                                                           const std::string& url) {
    const std::string wanted = NormalizeCalendarUrl(url);
    // Both URLs are normalised before comparing. Only when no event calendar matches does the
    // second loop take the first one in discovery order.
    for (const DiscoveredCalendar& calendar : found) {
        if (calendar.supportsEvents && NormalizeCalendarUrl(calendar.url) == wanted) return calendar;
    }
    for (const DiscoveredCalendar& calendar : found) {
        if (calendar.supportsEvents) return calendar;
    }
    return std::nullopt;
}

std::string FeedUrlOf(const CalendarEntry& calendar) { return NormalizeCalendarUrl(calendar.url); }

namespace {

// The collection of a calendar added before it was known, found now and
// kept in the settings file for the next passes.
std::string DiscoverCollection(const std::string& settingsPath, CalendarEntry calendar,
                               const ServerLogin& login, const CalDavAccess& access) {
    const std::optional<DiscoveredCalendar> chosen =
        ChooseDiscoveredCalendar(access.discover(calendar.url, login), calendar.url);
    // Thrown before the settings file is opened, so a failed discovery writes nothing.
    if (!chosen) throw ESyncError("No calendar for events was found at " + calendar.url + ".");
    calendar.collection = chosen->url;
    if (calendar.displayName.empty()) calendar.displayName = chosen->displayName;
    IniFile settings(settingsPath);
    // The user may have removed the calendar meanwhile: nothing is brought back.
    if (FindCalendar(settings, calendar.id)) UpdateCalendar(settings, calendar);
    return calendar.collection;
}

}  // namespace

SyncConnections MakeSyncConnections(std::string settingsPath, PasswordSource& passwords,
                                    CalDavAccess access) {
    SyncConnections connections;
    // The password source is captured by reference and must outlive the connections; the path and
    // access functions are copied in.
    connections.openServer = [settingsPath, &passwords, access](const CalendarEntry& calendar) {
        const ServerLogin login = LoginFor(calendar, passwords.PasswordFor(calendar));
        const std::optional<std::string> known = KnownCollectionOf(calendar);
        // The calendar entry passed in is not changed. Only the write to the settings file lets a
        // later pass, which rereads the entries, skip discovery.
        return access.open(known ? *known : DiscoverCollection(settingsPath, calendar, login, access), login);
    };
    connections.fetchFeed = [&passwords, access](const CalendarEntry& calendar, const std::string& etag,
                                                 const std::string& lastModified) {
        return access.fetch(FeedUrlOf(calendar), etag, lastModified,
                            LoginFor(calendar, passwords.PasswordFor(calendar)));
    };
    return connections;
}

}  // namespace orvanto
