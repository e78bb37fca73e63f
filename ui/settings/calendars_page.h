// The "Calendars" page: the CalDAV calendars and subscriptions the program
// syncs with. "Add" and "Remove" act at once (a password goes to the
// desktop's secret store, a removed calendar takes its events and password
// along); the calendar for new reminders and "SyncEvery" are written with
// the dialog's other keys. "Test" and "Add" ask the server on a worker
// thread, so the dialog keeps painting and answering while it waits.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/prompt.h"
#include "platform/secret_store.h"
#include "sync/caldav_client.h"
#include "sync/calendar_config.h"
#include "ui/settings/settings_page.h"
#include "ui/widgets/bevel_button.h"

namespace orvanto {

inline constexpr const char* kCalendarsHelpTopic = "Calendars.htm";

// What a server answered to "Test" or "Add".
struct ServerAnswer {
    bool ok = false;
    std::vector<DiscoveredCalendar> found;  // a CalDAV calendar's collections
    FeedFetch feed;                         // a subscription's file
    std::string error;                      // why it failed, for the user
    std::string fingerprint;                // of a certificate that does not verify
};

class CalendarsPage : public SettingsPage {
    Q_OBJECT
public:
    CalendarsPage(std::string settingsPath, SecretStore* secrets, Prompt* prompt,
                  const SettingsDialogServices& services, QWidget* parent = nullptr);
    void Load(const IniFile& settings) override;
    void Save(std::vector<KeyValue>& values) const override;

    // A server is being asked: the dialog does not close meanwhile.
    bool Busy() const { return busy_; }
    // Calendars were added or removed (written at once, whatever the dialog's
    // outcome).
    bool CalendarsChanged() const { return changed_; }
    std::vector<BevelButton*> Buttons() const { return {test_, add_, remove_}; }

    // "Test": what the server behind the fields answers, in a message.
    void TestCalendar();
    // "Add": asks the server, keeps the password in the secret store and the
    // calendar in the settings file.
    void AddCalendarFromFields();
    // "Remove": asks first; forgets the calendar's events, its section and
    // its password.
    void RemoveSelectedCalendar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildList();
    void BuildAddGroup();
    void ShowCalendars();
    void ShowCalendarsAgain(const IniFile& settings, const std::string& chosen);
    void ShowDefaultChoice(const std::vector<CalendarEntry>& calendars, const std::string& chosen);
    void MarkDefaultInList();
    void UpdateButtons();
    std::string ChosenDefault() const;
    // The id the calendar shown under `shownId` has in the file now (found by
    // its URL: ids read before may name another calendar since); empty: gone.
    std::string IdOnDisk(const std::string& shownId) const;

    std::optional<CalendarEntry> EntryFromFields();
    std::string PasswordFromFields() const;
    bool AgreeToPlainHttp(const CalendarEntry& entry);
    std::optional<ServerAnswer> AskTrustingOnRequest(CalendarEntry& entry, const std::string& password);
    ServerAnswer AskOffThread(const CalendarEntry& entry, const std::string& password);
    bool KeepPassword(const CalendarEntry& entry, const std::string& password);
    void StoreCalendar(CalendarEntry entry);
    void ClearFields();
    void SetBusy(bool busy, const QString& status);
    void ShowStatus(const QString& text);
    void Tell(MessageKind kind, const std::string& text);

    std::string settingsPath_;
    SecretStore* secrets_;
    Prompt* prompt_;
    const SettingsDialogServices& services_;

    QTreeWidget* list_;
    QComboBox* defaultBox_;
    BevelButton* remove_;
    QSpinBox* syncEvery_;
    QGroupBox* addGroup_;
    QLineEdit* url_;
    QComboBox* kind_;
    QLineEdit* user_;
    QLineEdit* password_;
    BevelButton* test_;
    BevelButton* add_;
    QLabel* status_;

    std::vector<CalendarEntry> calendars_;
    std::string loadedDefault_;
    int loadedSyncEvery_ = kDefaultSyncEveryMinutes;
    // Answers the user gave while the dialog is open, so that "Test" and
    // "Add" of one URL ask once: plain http agreed to, certificates trusted.
    std::set<std::string> plainHttpAgreed_;
    std::map<std::string, std::string> trustedCertificates_;
    bool busy_ = false;
    bool changed_ = false;
};

}  // namespace orvanto
