// The "Calendars" page.
#include "ui/settings/calendars_page.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QThread>

#include "sync/calendar_setup.h"
#include "sync/sync_pass.h"

namespace orvanto {

namespace {

// Upper end of the SyncEvery spin box, in minutes. Load clamps a larger stored value to it, so a
// file holding 2000 shows 1440.
constexpr int kSyncEveryMax = 1440;  // a day

// Column indices of list_. The URL column also carries each entry's id under Qt::UserRole.
enum ListColumn { kUrlColumn, kKindColumn, kUserColumn, kDefaultColumn };

// The kinds of the add group's choice, in its order.
struct KindChoice {
    const char* caption;
    CalendarKind kind;
    SubscriptionShow showAs;
};
constexpr KindChoice kKindChoices[] = {
    {"CalDAV calendar (synced both ways)", CalendarKind::kCalDav, SubscriptionShow::kHolidays},
    {"Subscription shown as holidays", CalendarKind::kSubscription, SubscriptionShow::kHolidays},
    {"Subscription shown as bookmarks", CalendarKind::kSubscription, SubscriptionShow::kBookmarks},
};

// A CalDAV entry reads "CalDAV" whatever its showAs holds; only subscriptions are told apart by
// showAs.
QString KindText(const CalendarEntry& entry) {
    if (entry.kind == CalendarKind::kCalDav) return QStringLiteral("CalDAV");
    return entry.showAs == SubscriptionShow::kBookmarks ? QStringLiteral("Bookmarks")
                                                        : QStringLiteral("Holidays");
}

// A calendar without a display name is named by its URL.
QString NameOf(const CalendarEntry& entry) {
    return QString::fromStdString(entry.displayName.empty() ? entry.url : entry.displayName);
}

QLineEdit* MakeEdit(QWidget* parent, const char* objectName, const QRect& at) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setGeometry(at);
    return edit;
}

// Asks the server behind an entry, as "Test" and "Add" do; runs on a worker
// thread and never throws.
ServerAnswer AskServer(const SettingsDialogServices& services, const CalendarEntry& entry,
                       const std::string& password) {
    // Stays not-ok with empty results unless a service call returns normally.
    ServerAnswer answer;
    const ServerLogin login{entry.user, password, entry.trustedCertificate};
    try {
        if (entry.kind == CalendarKind::kCalDav) {
            // A missing service is thrown as an ESyncError so that the std::exception handler
            // below turns it into answer.error like any other failure.
            if (!services.discoverCalendars) throw ESyncError("No CalDAV client is available.");
            answer.found = services.discoverCalendars(entry.url, login);
        } else {
            if (!services.fetchFeed) throw ESyncError("No subscription client is available.");
            answer.feed = services.fetchFeed(entry.url, login);
        }
        answer.ok = true;
    } catch (const EUntrustedCertificate& error) {
        answer.error = error.what();
        answer.fingerprint = error.Fingerprint();
    } catch (const std::exception& error) {
        answer.error = error.what();
    }
    return answer;
}

// What the server answered, for the user.
std::string AnswerText(const CalendarEntry& entry, const ServerAnswer& answer) {
    // A CalDAV answer is described by its found collections, a subscription by its fetched feed.
    return entry.kind == CalendarKind::kCalDav ? DiscoveryText(answer.found) : FeedText(answer.feed);
}

}  // namespace

// services_ is a reference member, and AskOffThread reads it from a worker thread, so the services
// object must outlive the page.
CalendarsPage::CalendarsPage(std::string settingsPath, SecretStore* secrets, Prompt* prompt,
                             const SettingsDialogServices& services, QWidget* parent)
    : SettingsPage(parent),
      settingsPath_(std::move(settingsPath)),
      secrets_(secrets),
      prompt_(prompt),
      services_(services) {
    setObjectName(QStringLiteral("CalendarsPage"));
    BuildList();
    BuildAddGroup();
}

void CalendarsPage::BuildList() {
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("CalendarList"));
    list_->setGeometry(8, 6, 478, 100);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels(
        {QStringLiteral("URL"), QStringLiteral("Kind"), QStringLiteral("User"), QStringLiteral("Default")});
    // Only the URL column stretches with the list; the other three keep their fixed widths.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(kUrlColumn, QHeaderView::Stretch);
    list_->setColumnWidth(kKindColumn, 76);
    list_->setColumnWidth(kUserColumn, 90);
    list_->setColumnWidth(kDefaultColumn, 56);

    defaultBox_ = new QComboBox(this);
    defaultBox_->setObjectName(QStringLiteral("DefaultCalendarBox"));
    defaultBox_->setGeometry(160, 112, 234, 24);
    MakeCaption(this, QStringLiteral("New &reminders go to"), QRect(8, 115, 150, 18), defaultBox_,
                "DefaultCalendarLabel");
    remove_ = MakeButton(this, "RemoveCalendarButton", QStringLiteral("Re&move"), QRect(402, 111, 84, 26));

    syncEvery_ = new QSpinBox(this);
    syncEvery_->setObjectName(QStringLiteral("SyncEveryBox"));
    syncEvery_->setRange(1, kSyncEveryMax);
    syncEvery_->setGeometry(160, 142, 64, 24);
    MakeCaption(this, QStringLiteral("S&ync every"), QRect(8, 145, 150, 18), syncEvery_, "SyncEveryLabel");
    MakeCaption(this, QStringLiteral("minutes"), QRect(230, 145, 100, 18), nullptr, "SyncEveryUnitLabel");

    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CalendarsPage::UpdateButtons);
    connect(defaultBox_, &QComboBox::currentIndexChanged, this, &CalendarsPage::MarkDefaultInList);
    connect(remove_, &QAbstractButton::clicked, this, &CalendarsPage::RemoveSelectedCalendar);
}

void CalendarsPage::BuildAddGroup() {
    addGroup_ =
        MakeGroup(this, "AddCalendarGroup", QStringLiteral(" Add a calendar "), QRect(8, 172, 478, 140));
    url_ = MakeEdit(addGroup_, "CalendarUrlEdit", QRect(96, 20, 370, 22));
    url_->setPlaceholderText(QStringLiteral("https://, http:// or webcal://"));
    MakeCaption(addGroup_, QStringLiteral("&URL"), QRect(10, 22, 84, 18), url_, "CalendarUrlLabel");
    kind_ = new QComboBox(addGroup_);
    kind_->setObjectName(QStringLiteral("CalendarKindBox"));
    kind_->setGeometry(96, 48, 370, 24);
    // The captions are added in kKindChoices order, which EntryFromFields relies on.
    for (const KindChoice& choice : kKindChoices) kind_->addItem(QString::fromLatin1(choice.caption));
    MakeCaption(addGroup_, QStringLiteral("&Kind"), QRect(10, 51, 84, 18), kind_, "CalendarKindLabel");
    user_ = MakeEdit(addGroup_, "CalendarUserEdit", QRect(96, 78, 140, 22));
    MakeCaption(addGroup_, QStringLiteral("U&ser name"), QRect(10, 80, 84, 18), user_, "CalendarUserLabel");
    password_ = MakeEdit(addGroup_, "CalendarPasswordEdit", QRect(326, 78, 140, 22));
    password_->setEchoMode(QLineEdit::Password);
    MakeCaption(addGroup_, QStringLiteral("&Password"), QRect(244, 80, 80, 18), password_,
                "CalendarPasswordLabel");
    status_ = MakeCaption(addGroup_, QString(), QRect(10, 110, 276, 18), nullptr, "CalendarStatusLabel");
    test_ = MakeButton(addGroup_, "TestCalendarButton", QStringLiteral("&Test"), QRect(292, 106, 84, 26));
    add_ = MakeButton(addGroup_, "AddCalendarButton", QStringLiteral("A&dd"), QRect(382, 106, 84, 26));

    // Enter in a field of the group adds the calendar being typed, rather
    // than closing the dialog with it unsaved.
    for (QWidget* field : std::initializer_list<QWidget*>{url_, kind_, user_, password_}) {
        // The four fields' key presses pass through eventFilter first, which is where Enter is
        // caught.
        field->installEventFilter(this);
    }
    connect(url_, &QLineEdit::textChanged, this, &CalendarsPage::UpdateButtons);
    connect(test_, &QAbstractButton::clicked, this, &CalendarsPage::TestCalendar);
    connect(add_, &QAbstractButton::clicked, this, &CalendarsPage::AddCalendarFromFields);
}

// ---------------------------------------------------------------- loading and saving

void CalendarsPage::Load(const IniFile& settings) {
    // The values as loaded are remembered so that Save writes only what the user changed.
    loadedDefault_ = DefaultCalendarId(settings);
    loadedSyncEvery_ = std::min(SyncEveryMinutes(settings), kSyncEveryMax);
    syncEvery_->setValue(loadedSyncEvery_);
    calendars_ = ReadCalendars(settings);
    ShowCalendars();
    // This runs after ShowCalendars because MarkDefaultInList writes the "Yes" into the list rows
    // that ShowCalendars creates.
    ShowDefaultChoice(calendars_, loadedDefault_);
}

void CalendarsPage::Save(std::vector<KeyValue>& values) const {
    // Each is written only when the user changed it: a file without them
    // keeps the default interval and follows its first CalDAV calendar.
    if (syncEvery_->value() != loadedSyncEvery_)
        values.push_back({kCalendarsSection, "SyncEvery", IntText(syncEvery_->value())});
    // IdOnDisk maps the chosen id to the id the file holds now. It is empty when nothing is chosen
    // or the calendar has left the file, and then "Default" is not written.
    const std::string chosen = IdOnDisk(ChosenDefault());
    if (!chosen.empty() && chosen != loadedDefault_) values.push_back({kCalendarsSection, "Default", chosen});
}

void CalendarsPage::ShowCalendars() {
    // Rebuilt from calendars_. Each row keeps its entry id under Qt::UserRole, which
    // MarkDefaultInList, StoreCalendar and RemoveSelectedCalendar look up.
    list_->clear();
    for (const CalendarEntry& entry : calendars_) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(kUrlColumn, QString::fromStdString(entry.url));
        // A long URL is cut in its column: the hint shows it whole.
        item->setToolTip(kUrlColumn, entry.displayName.empty() ? QString::fromStdString(entry.url)
                                                               : NameOf(entry) + QStringLiteral("\n") +
                                                                     QString::fromStdString(entry.url));
        item->setText(kKindColumn, KindText(entry));
        item->setText(kUserColumn, QString::fromStdString(entry.user));
        item->setData(kUrlColumn, Qt::UserRole, QString::fromStdString(entry.id));
    }
    // Clearing the list dropped any selection, so the Remove button is brought up to date.
    UpdateButtons();
}

void CalendarsPage::ShowDefaultChoice(const std::vector<CalendarEntry>& calendars,
                                      const std::string& chosen) {
    // Blocks currentIndexChanged while the box is cleared and refilled, so MarkDefaultInList is
    // not run at each step but once, at the end.
    const QSignalBlocker quiet(defaultBox_);
    defaultBox_->clear();
    for (const CalendarEntry& entry : calendars) {
        // Only CalDAV calendars can take new reminders, so subscriptions are left out of the
        // choice.
        if (entry.kind != CalendarKind::kCalDav) continue;
        defaultBox_->addItem(NameOf(entry), QString::fromStdString(entry.id));
    }
    const int at = defaultBox_->findData(QString::fromStdString(chosen));
    // An id that is not shown falls back to the first CalDAV entry. With no CalDAV entries the box
    // stays empty, is disabled, and ChosenDefault returns an empty string.
    defaultBox_->setCurrentIndex(at >= 0 ? at : 0);
    defaultBox_->setEnabled(defaultBox_->count() > 0);
    MarkDefaultInList();
}

void CalendarsPage::MarkDefaultInList() {
    const QString chosen = QString::fromStdString(ChosenDefault());
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        // An empty choice marks no row, even a row whose stored id is empty.
        const bool isDefault = !chosen.isEmpty() && item->data(kUrlColumn, Qt::UserRole).toString() == chosen;
        item->setText(kDefaultColumn, isDefault ? QStringLiteral("Yes") : QString());
    }
}

// After "Add" or "Remove": the list as the file now holds it; the default
// the user chose stays chosen, one not chosen follows the file's.
void CalendarsPage::ShowCalendarsAgain(const IniFile& settings, const std::string& chosen) {
    // Compared with the default loaded before the file is reread. If "a" was loaded and the user
    // picked "b", "b" is kept; if the user left "a", the file's new default is shown.
    const bool userChose = !chosen.empty() && chosen != loadedDefault_;
    loadedDefault_ = DefaultCalendarId(settings);
    calendars_ = ReadCalendars(settings);
    ShowCalendars();
    ShowDefaultChoice(calendars_, userChose ? chosen : loadedDefault_);
}

// Reads the settings file anew on each call.
std::string CalendarsPage::IdOnDisk(const std::string& shownId) const {
    const auto shown = std::find_if(calendars_.begin(), calendars_.end(),
                                    [&shownId](const CalendarEntry& entry) { return entry.id == shownId; });
    if (shown == calendars_.end()) return {};
    const std::optional<CalendarEntry> onDisk = FindCalendar(IniFile(settingsPath_), shown->url);
    return onDisk ? onDisk->id : std::string();
}

std::string CalendarsPage::ChosenDefault() const {
    return defaultBox_->currentData().toString().toStdString();
}

void CalendarsPage::UpdateButtons() {
    // While a server is being asked, none of the three buttons is enabled; Test and Add also need
    // a URL that is not blank.
    remove_->setEnabled(!busy_ && !list_->selectedItems().isEmpty());
    const bool typed = !url_->text().trimmed().isEmpty();
    test_->setEnabled(!busy_ && typed);
    add_->setEnabled(!busy_ && typed);
}

bool CalendarsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter without modifiers is consumed even when Add is disabled, so the dialog's default
        // button never sees it. Shift+Enter and other keys are passed on.
        if (enter && key->modifiers() == Qt::NoModifier) {
            if (!busy_ && add_->isEnabled()) AddCalendarFromFields();
            return true;
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the fields

std::optional<CalendarEntry> CalendarsPage::EntryFromFields() {
    CalendarEntry entry;
    entry.url = url_->text().trimmed().toStdString();
    entry.user = user_->text().trimmed().toStdString();
    // std::max keeps a current index of -1, meaning no item is current, from indexing before the
    // table.
    const KindChoice& choice = kKindChoices[std::max(0, kind_->currentIndex())];
    entry.kind = choice.kind;
    entry.showAs = choice.showAs;
    // A refusal warns, then puts the focus on the field at fault.
    if (const std::optional<std::string> refusal = CheckNewCalendar(entry)) {
        Tell(MessageKind::Warning, *refusal);
        // With a user name the entry would pass: the user name is missing.
        CalendarEntry withUser = entry;
        withUser.user = "-";
        (CheckNewCalendar(withUser) ? url_ : user_)->setFocus();
        return std::nullopt;
    }
    // A certificate trusted earlier while this dialog is open, for the same normalized URL, goes
    // with the entry.
    const auto trusted = trustedCertificates_.find(NormalizeCalendarUrl(entry.url));
    if (trusted != trustedCertificates_.end()) entry.trustedCertificate = trusted->second;
    return entry;
}

std::string CalendarsPage::PasswordFromFields() const { return password_->text().toStdString(); }

void CalendarsPage::ClearFields() {
    url_->clear();
    user_->clear();
    password_->clear();
    // The kind returns to the first choice, the CalDAV row.
    kind_->setCurrentIndex(0);
}

// ---------------------------------------------------------------- questions

bool CalendarsPage::AgreeToPlainHttp(const CalendarEntry& entry) {
    // A login counts as present when either the user name or the password field has text.
    const bool withLogin = !entry.user.empty() || !password_->text().isEmpty();
    const std::string url = NormalizeCalendarUrl(entry.url);
    // No question is asked when LoginTravelsUnencrypted says the login is not at risk, or when
    // this normalized URL was already agreed to.
    if (!LoginTravelsUnencrypted(entry.url, withLogin) || plainHttpAgreed_.contains(url)) return true;
    const std::string text =
        "This URL begins with http://: your user name, your password and your events would travel "
        "unencrypted, and anyone on the way to " +
        entry.url +
        " could read them.\n\nUse https:// if the server offers it.\n\nUse this unencrypted URL anyway?";
    // Without a prompt the answer counts as No, so the URL is refused.
    if (!prompt_ || prompt_->Ask(MessageKind::Warning, kMessageTitle, text, QuestionButtons::YesNo) !=
                        QuestionAnswer::Yes) {
        url_->setFocus();
        return false;
    }
    plainHttpAgreed_.insert(url);
    return true;
}

// The server's answer; a certificate that does not verify is shown with its
// fingerprint, and trusted for this calendar when the user says Yes. Nothing
// when the user refused the certificate.
std::optional<ServerAnswer> CalendarsPage::AskTrustingOnRequest(CalendarEntry& entry,
                                                                const std::string& password) {
    // The answer is returned unchanged when it is ok, when it carries no fingerprint (a failure
    // not about the certificate), or when that exact fingerprint is already trusted for the entry.
    ServerAnswer answer = AskOffThread(entry, password);
    if (answer.ok || answer.fingerprint.empty() || answer.fingerprint == entry.trustedCertificate)
        return answer;
    const std::string text = "The server's certificate could not be verified:\n" + answer.error +
                             "\n\nSHA-256 fingerprint:\n" + FingerprintText(answer.fingerprint) +
                             "\n\nTrust exactly this certificate for " + entry.url +
                             "? Answer Yes only when you know the fingerprint is your server's.";
    if (!prompt_ || prompt_->Ask(MessageKind::Warning, kMessageTitle, text, QuestionButtons::YesNo) !=
                        QuestionAnswer::Yes) {
        return std::nullopt;
    }
    // The fingerprint is written into the caller's entry, by reference, so that Add later stores
    // it with the calendar; the map covers later Test or Add calls in this dialog.
    entry.trustedCertificate = answer.fingerprint;
    trustedCertificates_[NormalizeCalendarUrl(entry.url)] = answer.fingerprint;
    // The server is asked a second time with the certificate trusted, and that answer is returned
    // even if it fails.
    return AskOffThread(entry, password);
}

// A local QEventLoop keeps the dialog painting while the worker runs. entry and password are
// captured by copy; answer is written by the worker and read only after wait() has joined it.
ServerAnswer CalendarsPage::AskOffThread(const CalendarEntry& entry, const std::string& password) {
    // Disables the fields and buttons, and sets busy_, which TestCalendar, AddCalendarFromFields,
    // RemoveSelectedCalendar and eventFilter check, so no second request starts from the nested
    // loop.
    SetBusy(true, QStringLiteral("Asking the server..."));
    ServerAnswer answer;
    QEventLoop loop;
    QThread* worker =
        QThread::create([this, &answer, entry, password] { answer = AskServer(services_, entry, password); });
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    SetBusy(false, QString());
    return answer;
}

void CalendarsPage::SetBusy(bool busy, const QString& status) {
    busy_ = busy;
    ShowStatus(status);
    list_->setEnabled(!busy);
    defaultBox_->setEnabled(!busy && defaultBox_->count() > 0);
    for (QWidget* field : std::initializer_list<QWidget*>{url_, kind_, user_, password_})
        field->setEnabled(!busy);
    if (busy) {
        // Each override cursor set here is undone by the SetBusy(false) that AskOffThread always
        // follows with.
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    UpdateButtons();
}

// The status line, cut with an ellipsis where it is longer than the line;
// the hint holds it whole.
void CalendarsPage::ShowStatus(const QString& text) {
    status_->setToolTip(text);
    // The text is cut in the middle to the label's current width; the tooltip keeps the full text.
    status_->setText(status_->fontMetrics().elidedText(text, Qt::ElideMiddle, status_->width()));
}

void CalendarsPage::Tell(MessageKind kind, const std::string& text) {
    // Without a prompt the message is dropped.
    if (prompt_) prompt_->ShowMessage(kind, kMessageTitle, text);
}

// ---------------------------------------------------------------- the buttons

void CalendarsPage::TestCalendar() {
    if (busy_) return;
    std::optional<CalendarEntry> entry = EntryFromFields();
    // Returns quietly when the fields were refused or the user declined plain http; those paths
    // already informed the user.
    if (!entry || !AgreeToPlainHttp(*entry)) return;
    const std::optional<ServerAnswer> answer = AskTrustingOnRequest(*entry, PasswordFromFields());
    // No answer means the user refused the certificate, and nothing more is shown.
    if (!answer) return;
    if (!answer->ok) {
        ShowStatus(QStringLiteral("The test failed."));
        Tell(MessageKind::Error, "The test failed:\n" + answer->error);
        return;
    }
    ShowStatus(QStringLiteral("The server answered."));
    Tell(MessageKind::Information, AnswerText(*entry, *answer));
}

void CalendarsPage::AddCalendarFromFields() {
    if (busy_) return;
    std::optional<CalendarEntry> entry = EntryFromFields();
    // The steps run in this order: fields, plain-http question, server, collection or feed check,
    // password, then the settings file. Any failure stops the sequence before the file is written.
    if (!entry || !AgreeToPlainHttp(*entry)) return;
    const std::string password = PasswordFromFields();
    const std::optional<ServerAnswer> answer = AskTrustingOnRequest(*entry, password);
    if (!answer) return;
    if (!answer->ok) {
        Tell(MessageKind::Error, "The calendar was not added:\n" + answer->error);
        return;
    }
    std::string more;
    if (entry->kind == CalendarKind::kCalDav) {
        // CalDAV: one of the discovered collections is picked; when none is, nothing is added and
        // the discovery is explained.
        const std::optional<DiscoveredCalendar> chosen = ChooseCollection(answer->found);
        if (!chosen) {
            Tell(MessageKind::Error, "The calendar was not added:\n" + DiscoveryText(answer->found));
            return;
        }
        entry->collection = chosen->url;
        entry->displayName = chosen->displayName;
        // With several collections found, a note naming the one used is shown after the calendar
        // has been added.
        if (answer->found.size() > 1) {
            more = "\n\nThe account has more calendars; this one syncs with \"" +
                   NameOf(*entry).toStdString() + "\". Add another by its own URL.\n\n" +
                   DiscoveryText(answer->found);
        }
    } else if (!FeedIsCalendar(answer->feed)) {
        Tell(MessageKind::Error, "The calendar was not added:\n" + FeedText(answer->feed));
        return;
    }
    if (!KeepPassword(*entry, password)) return;
    StoreCalendar(*entry);
    if (!more.empty()) Tell(MessageKind::Information, "The calendar was added." + more);
}

bool CalendarsPage::KeepPassword(const CalendarEntry& entry, const std::string& password) {
    // An empty password stores nothing and lets the add go on.
    if (password.empty()) return true;
    try {
        // A missing store is thrown so that it gets the same message as a store that fails.
        if (!secrets_) throw ESecretStoreError("No password store is available to keep the password.");
        secrets_->WritePassword(SecretKeyFor(entry), password);
        return true;
    } catch (const std::exception& error) {
        Tell(MessageKind::Error,
             std::string("The calendar was not added: its password cannot be kept.\n") + error.what());
        password_->setFocus();
        return false;
    }
}

void CalendarsPage::StoreCalendar(CalendarEntry entry) {
    // The choice is read before ShowCalendarsAgain refills the box.
    const std::string chosen = ChosenDefault();
    try {
        IniFile settings(settingsPath_);
        // entry takes what AddCalendar returns, so its id matches the file's and can find the new
        // row below.
        entry = AddCalendar(settings, entry);
        ShowCalendarsAgain(settings, chosen);
    } catch (const std::exception& error) {
        Tell(MessageKind::Error, std::string("The calendar was not added:\n") + error.what());
        return;
    }
    // Set only after the file was written; the fields are cleared only then too, so a failed add
    // keeps what was typed.
    changed_ = true;
    ClearFields();
    // Selects the newly added row by its id.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(kUrlColumn, Qt::UserRole).toString().toStdString() == entry.id)
            list_->setCurrentItem(item);
    }
    ShowStatus(QStringLiteral("Added: ") + NameOf(entry));
    url_->setFocus();
}

void CalendarsPage::RemoveSelectedCalendar() {
    if (busy_ || list_->selectedItems().isEmpty()) return;
    // Only the first selected row is removed.
    const std::string id =
        list_->selectedItems().first()->data(kUrlColumn, Qt::UserRole).toString().toStdString();
    const auto found = std::find_if(calendars_.begin(), calendars_.end(),
                                    [&id](const CalendarEntry& entry) { return entry.id == id; });
    if (found == calendars_.end()) return;
    const CalendarEntry entry = *found;
    const std::string text = "Remove the calendar " + entry.url +
                             "?\n\nIts events that you did not change here leave the calendar, and its "
                             "password leaves the password store. The server keeps its copy.";
    if (!prompt_ || prompt_->Ask(MessageKind::Warning, kMessageTitle, text, QuestionButtons::YesNo) !=
                        QuestionAnswer::Yes) {
        list_->setFocus();
        return;
    }
    const std::string chosen = ChosenDefault();
    try {
        IniFile settings(settingsPath_);
        // The list was read before the question: another program may have
        // removed this calendar meanwhile, and its id may now name another.
        const std::optional<CalendarEntry> onDisk = FindCalendar(settings, entry.url);
        if (onDisk) {
            // The calendar's events are forgotten before its section leaves the file, and both use
            // the entry as found on disk now.
            ForgetCalendar(settings, *onDisk);
            RemoveCalendar(settings, onDisk->id);
        }
        // When the removed calendar was the chosen default, an empty choice makes the box follow
        // the file's default.
        ShowCalendarsAgain(settings, chosen == entry.id ? std::string() : chosen);
    } catch (const std::exception& error) {
        Tell(MessageKind::Error, std::string("The calendar was not removed:\n") + error.what());
        return;
    }
    changed_ = true;
    ShowStatus(QStringLiteral("Removed: ") + NameOf(entry));
    // The password is removed only after the file is written. A failure here is reported, but the
    // calendar stays removed and changed_ stays set.
    try {
        if (secrets_) secrets_->RemovePassword(SecretKeyFor(entry));
    } catch (const std::exception& error) {
        Tell(MessageKind::Error,
             std::string("The calendar was removed, but its password could not be removed from the password "
                         "store:\n") +
                 error.what());
    }
}

}  // namespace orvanto
