// iCalendar text handled line by line, so that what is not changed keeps its
// bytes: the content lines of a resource (folded lines kept whole, each with
// its own line end), the properties of its first event, and the few changes
// a sync makes to a kept copy of an event.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanto {

// One content line as it stands in the text: `raw` holds its bytes, folds
// and line end included; `name` the property or BEGIN/END name in upper case;
// `unfolded` the logical line without folds and end.
struct ContentLine {
    std::string raw;
    std::string name;
    std::string unfolded;
};

std::vector<ContentLine> SplitContentLines(std::string_view text);
std::string JoinContentLines(const std::vector<ContentLine>& lines);

// The UID of the first VEVENT, empty when it has none.
std::string FirstEventUid(std::string_view text);

// The text with the UID of its first VEVENT set, and every later VEVENT
// removed (one resource holds one event).
std::string WithOnlyFirstEvent(std::string_view text, const std::string& uid);

// The kept copy of an event with the changes made here applied: every
// property of the first VEVENT whose lines differ between the export of the
// record as last synced (`base`) and the export of the record as edited
// (`edited`) is replaced by the edited lines (UID and DTSTAMP are never
// taken over; X-ORVANTO-RECORD only where the kept copy carries it). The
// alarms are replaced when their triggers differ; otherwise only an alarm
// text that was the record's text follows the edit. A zone the new lines name
// and the kept copy lacks is added. Every other line keeps its bytes.
std::string PatchedEvent(std::string_view kept, std::string_view base, std::string_view edited);

// The events of a feed, one calendar text per UID (its zones included), in
// the order of the feed. Events without a UID are named by their position.
std::vector<std::pair<std::string, std::string>> EventsByUid(std::string_view feed);

}  // namespace orvanto
