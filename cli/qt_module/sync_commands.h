// orvanto-cli calendar add|list|remove and sync: the calendars the program
// syncs with, and one two-way pass over all of them. They run in the Qt
// module: the CalDAV client and the secret store use Qt's network and bus.
#pragma once

#include <string>

#include "cli/commands.h"
#include "sync/calendar_config.h"

namespace orvanto::cli::qt_module {

int RunCalendarCommand(const Args& args);
int RunSyncCommand(const Args& args);

// The application object the network calls of a command need, made once.
void EnsureNetworkApplication();

// The line calendar list and calendar add print for a calendar:
// ID, KIND (caldav, holidays or bookmarks), URL, USER, COLLECTION, and
// "default" for the calendar that receives new reminders; tab-separated,
// "-" for an empty field.
std::string CalendarLine(const CalendarEntry& calendar, bool isDefault);

}  // namespace orvanto::cli::qt_module
