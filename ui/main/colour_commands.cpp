/*
 * Keeps the colour commands as one constant table, each row tying a menu caption and a "Colors"
 * key to an int member of ColourSettings, and builds defaults, saving and the submenu from it.
 * DefaultColours fills each member from its key's new-file value in the settings key table;
 * WriteColours writes BlinkOnToday and then each key; FillColourMenu adds one item per row, then a
 * separator, the blink toggle and Restore Defaults. Table order is the menu order and the write
 * order.
 */
#include "ui/main/colour_commands.h"

#include <charconv>

#include "core/settings_keys.h"

namespace orvanto {

namespace {

constexpr ColourCommand kColourCommands[] = {
    {"Titles &Foreground", "TitleColor", &ColourSettings::titleColor, false},
    {"Titles &Background", "TitleBColor", &ColourSettings::titleBColor, false},
    {"&Month Buttons", "MonthColor", &ColourSettings::monthColor, false},
    {"&Today", "TodayColor", &ColourSettings::todayColor, false},
    {"Today Borde&r", "TodayFColor", &ColourSettings::todayFColor, false},
    {"&Normal Days", "NormalColor", &ColourSettings::normalColor, true},
    {"&Sundays", "SundayColor", &ColourSettings::sundayColor, true},
    {"R&eminders", "EventsColor", &ColourSettings::eventsColor, true},
    {"T&imed Reminders", "TimedEventsColor", &ColourSettings::timedEventsColor, true},
    {"Mi&xed Reminders", "MixedEventsColor", &ColourSettings::mixedEventsColor, true},
    {"&Holidays", "HolidayColor", &ColourSettings::holidayColor, true},
    {"Boo&kmarks", "BookmarkColor", &ColourSettings::bookmarkColor, true},
};

// Returns 0 when the key is missing from the settings key table or has no new-file value;
// from_chars leaves value at 0 when the text does not start with a number and stops at the first
// non-digit, so "12x" gives 12.
int NewFileColour(const char* key) {
    const SettingKey* entry = FindSettingKey(kColorsSection, key);
    int value = 0;
    if (entry && entry->newFileValue) {
        const std::string_view text = *entry->newFileValue;
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return value;
}

}  // namespace

std::span<const ColourCommand> ColourCommandTable() { return kColourCommands; }

ColourSettings DefaultColours(int theme) {
    ColourSettings colours;
    colours.theme = theme;
    for (const ColourCommand& command : kColourCommands) colours.*command.field = NewFileColour(command.key);
    // Blinking is off in the defaults, whatever the settings key table holds.
    colours.blinkOnToday = false;
    return colours;
}

void WriteColours(IniFile& ini, const ColourSettings& colours) {
    ini.WriteBool("Colors", "BlinkOnToday", colours.blinkOnToday);
    for (const ColourCommand& command : kColourCommands)
        ini.WriteInteger("Colors", command.key, colours.*command.field);
}

QAction* FillColourMenu(QMenu* menu, bool blinkOnToday, const ColourMenuActions& actions) {
    for (const ColourCommand& command : kColourCommands) {
        QAction* item = menu->addAction(QString::fromLatin1(command.caption),
                                        [&command, choose = actions.choose] { choose(command); });
        item->setObjectName(QString::fromLatin1(command.key) + QStringLiteral("Item"));
    }
    menu->addSeparator();
    QAction* blink = menu->addAction(QStringLiteral("B&link on Today"));
    blink->setObjectName(QStringLiteral("BlinkItem"));
    blink->setCheckable(true);
    blink->setChecked(blinkOnToday);
    // triggered passes the new checked state straight to actions.blink.
    QObject::connect(blink, &QAction::triggered, blink, actions.blink);
    menu->addAction(QStringLiteral("Restore &Defaults"), actions.restoreDefaults)
        ->setObjectName(QStringLiteral("RestoreDefaultsItem"));
    // Returned so the caller can uncheck it when the defaults are restored.
    return blink;
}

}  // namespace orvanto
