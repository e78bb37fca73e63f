// The "Events" page: calculated events, pending and missed reminders, the
// colour exceptions, the event history file and reminders as desktop
// notifications.
#pragma once

#include <QLineEdit>

#include "core/prompt.h"
#include "ui/settings/settings_page.h"
#include "ui/widgets/round_button.h"

namespace orvanto {

class EventsPage : public SettingsPage {
    Q_OBJECT
public:
    EventsPage(Prompt* prompt, const SettingsDialogServices& services, QWidget* parent = nullptr);
    void Load(const IniFile& settings) override;
    void Save(std::vector<KeyValue>& values) const override;

    // The bevel buttons of the history group, handed out so that the dialog's theme can colour
    // them.
    std::vector<BevelButton*> Buttons() const { return {browse_, view_}; }
    // The two day-count arrows, handed out so that the dialog's theme can set their face colour.
    std::vector<RoundButton*> Arrows() const { return {up_, down_}; }

private:
    void UpdateRules();
    void ExpireToggled(bool on);
    void StepDays(int step);
    void BrowseHistory();
    void ViewHistory();

    Prompt* prompt_;
    // This is a reference, so the services object must outlive the page; the settings dialog
    // passes its own member.
    const SettingsDialogServices& services_;
    std::vector<BoolBinding> bindings_;
    std::vector<QCheckBox*> checks_;
    QCheckBox* showGhost_;
    QCheckBox* inBrackets_;
    QCheckBox* expire_;
    QLineEdit* days_;
    RoundButton* up_;
    RoundButton* down_;
    QCheckBox* ignoreMissed_;
    QLineEdit* historyFile_;
    BevelButton* browse_;
    BevelButton* view_;
    // The expiry day count last loaded, already clamped to 0..kExpireDaysMax.
    int storedDays_ = 0;
};

inline constexpr const char* kHistoryFileNotFound = "History file not found.";
// The upper bound for expiry days, matching the three-digit limit of the days box.
inline constexpr int kExpireDaysMax = 999;

}  // namespace orvanto
