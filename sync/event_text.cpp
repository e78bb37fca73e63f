/*
 * Handles iCalendar text as a list of content lines. Each line keeps its raw bytes (folds and line
 * ends included), its unfolded text and its upper-case name, so joining the raw parts gives back
 * the input byte for byte. Components are found as spans of BEGIN and END indexes, and each edit
 * finds the first VEVENT again after a change, because inserting or erasing lines moves later
 * indexes. PatchedEvent merges an edit into the server's copy property by property, then alarms,
 * then missing time zones. EventsByUid splits a feed into one calendar text per UID.
 */
#include "sync/event_text.h"

#include <algorithm>
#include <optional>

namespace orvanto {

namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string NameOf(std::string_view unfolded) {
    // The name ends at the first ":" or ";". The std::min of two npos values is npos, and substr
    // then takes the whole line: "dtstart;TZID=X:..." gives "DTSTART".
    return UpperAscii(unfolded.substr(0, std::min(unfolded.find(':'), unfolded.find(';'))));
}

std::string ValueAfterColon(std::string_view unfolded) {
    const std::size_t colon = unfolded.find(':');
    // Everything after the first colon; a line with none has an empty value.
    return colon == std::string_view::npos ? std::string() : std::string(unfolded.substr(colon + 1));
}

// A BEGIN or END line of the component: "BEGIN:VEVENT", any case.
bool IsMarker(const ContentLine& line, std::string_view marker, std::string_view component) {
    return line.name == marker && UpperAscii(ValueAfterColon(line.unfolded)) == component;
}

// Where a component lies among the lines: its BEGIN line and its END line.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The components of one kind that lie directly inside `parent` (or at any
// depth below the top when parent is none), in order.
std::vector<Span> ComponentsOf(const std::vector<ContentLine>& lines, std::string_view component,
                               std::optional<Span> parent) {
    std::vector<Span> spans;
    const std::size_t from = parent ? parent->begin + 1 : 0;
    const std::size_t to = parent ? parent->end : lines.size();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    int depth = 0;
    std::size_t open = kNone;
    for (std::size_t i = from; i < to; ++i) {
        if (lines[i].name == "BEGIN") {
            // With a parent, a component counts only at depth 0, as a direct child; without one,
            // any depth counts. While one is open, no second BEGIN of the kind is taken, and the
            // next matching END closes it.
            if ((depth == 0 || !parent) && open == kNone && IsMarker(lines[i], "BEGIN", component)) open = i;
            ++depth;
        } else if (lines[i].name == "END") {
            --depth;
            if (open != kNone && IsMarker(lines[i], "END", component)) {
                spans.push_back({open, i});
                open = kNone;
            }
        }
    }
    return spans;
}

std::optional<Span> FirstEvent(const std::vector<ContentLine>& lines) {
    const std::vector<Span> events = ComponentsOf(lines, "VEVENT", std::nullopt);
    if (events.empty()) return std::nullopt;
    return events.front();
}

// The indexes of the event's own properties (not those of its alarms).
std::vector<std::size_t> OwnProperties(const std::vector<ContentLine>& lines, const Span& event) {
    std::vector<std::size_t> indexes;
    int depth = 0;
    // Only lines at depth 0 count. Nested BEGIN and END lines change the depth and are never
    // returned, so the properties of a VALARM are left out.
    for (std::size_t i = event.begin + 1; i < event.end; ++i) {
        if (lines[i].name == "BEGIN") {
            ++depth;
        } else if (lines[i].name == "END") {
            --depth;
        } else if (depth == 0) {
            indexes.push_back(i);
        }
    }
    return indexes;
}

std::vector<std::string> PropertyNames(const std::vector<ContentLine>& lines, const Span& event) {
    std::vector<std::string> names;
    for (const std::size_t i : OwnProperties(lines, event)) {
        if (std::find(names.begin(), names.end(), lines[i].name) == names.end())
            names.push_back(lines[i].name);
    }
    return names;
}

std::vector<std::size_t> PropertyIndexes(const std::vector<ContentLine>& lines, const Span& event,
                                         const std::string& name) {
    std::vector<std::size_t> indexes;
    for (const std::size_t i : OwnProperties(lines, event))
        if (lines[i].name == name) indexes.push_back(i);
    return indexes;
}

std::vector<std::string> UnfoldedOf(const std::vector<ContentLine>& lines,
                                    const std::vector<std::size_t>& at) {
    std::vector<std::string> values;
    for (const std::size_t i : at) values.push_back(lines[i].unfolded);
    return values;
}

std::string LineEndOf(const std::vector<ContentLine>& lines) {
    if (lines.empty()) return "\r\n";
    const std::string& raw = lines.front().raw;
    // The line end of the whole text is judged from its first line; an empty text gets CRLF.
    return raw.size() >= 2 && raw.compare(raw.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\n";
}

// A line taken from another text, with the line ends of the text it goes to.
ContentLine WithLineEnds(ContentLine line, const std::string& end) {
    std::string raw;
    for (std::size_t i = 0; i < line.raw.size(); ++i) {
        // Each CRLF or lone LF becomes end, folded continuations included: "A\r\n B\r\n" with end
        // "\n" gives "A\n B\n". A missing final line end is added, so the line can be inserted in
        // the middle of a text.
        if (line.raw[i] == '\r' && i + 1 < line.raw.size() && line.raw[i + 1] == '\n') continue;
        if (line.raw[i] == '\n') {
            raw += end;
        } else {
            raw += line.raw[i];
        }
    }
    if (raw.empty() || raw.back() != '\n') raw += end;
    line.raw = std::move(raw);
    return line;
}

// The event's lines of a property replaced by others: the new lines stand
// where the first old one stood, or before the event's first component (or
// its end) when it had none.
void ReplaceProperty(std::vector<ContentLine>& lines, const std::string& name,
                     const std::vector<ContentLine>& replacement) {
    const std::optional<Span> event = FirstEvent(lines);
    if (!event) return;
    const std::vector<std::size_t> old = PropertyIndexes(lines, *event, name);
    // The insertion point is taken before erasing. It is the first old line, and every erased line
    // lies at or after it, so it does not move.
    std::size_t at = event->end;
    if (!old.empty()) {
        at = old.front();
    } else {
        // With no such property, the new lines go before the event's first nested BEGIN, keeping
        // properties ahead of alarms, or else before its END line.
        for (std::size_t i = event->begin + 1; i < event->end; ++i) {
            if (lines[i].name == "BEGIN") {
                at = i;
                break;
            }
        }
    }
    // Lines are erased from the last index back so the earlier indexes stay valid; an empty
    // replacement leaves only the removal.
    for (auto i = old.rbegin(); i != old.rend(); ++i)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*i));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), replacement.begin(), replacement.end());
}

std::vector<ContentLine> LinesOfProperty(const std::vector<ContentLine>& from, const Span& event,
                                         const std::string& name, const std::string& end) {
    std::vector<ContentLine> taken;
    for (const std::size_t i : PropertyIndexes(from, event, name))
        taken.push_back(WithLineEnds(from[i], end));
    return taken;
}

std::vector<ContentLine> LinesOfSpan(const std::vector<ContentLine>& from, const Span& span,
                                     const std::string& end) {
    std::vector<ContentLine> taken;
    for (std::size_t i = span.begin; i <= span.end; ++i) taken.push_back(WithLineEnds(from[i], end));
    return taken;
}

// The unfolded lines of one property in each alarm of the event.
std::vector<std::string> AlarmLines(const std::vector<ContentLine>& lines, const Span& event,
                                    const std::string& name) {
    std::vector<std::string> values;
    // Only alarms directly inside the event count, giving one value per matching line in alarm
    // order.
    for (const Span& alarm : ComponentsOf(lines, "VALARM", event)) {
        for (std::size_t i = alarm.begin + 1; i < alarm.end; ++i)
            if (lines[i].name == name) values.push_back(lines[i].unfolded);
    }
    return values;
}

void PatchAlarms(std::vector<ContentLine>& kept, const std::vector<ContentLine>& base,
                 const std::vector<ContentLine>& edited, const std::string& end) {
    const Span baseEvent = *FirstEvent(base);
    const Span editedEvent = *FirstEvent(edited);
    // Alarms count as changed when the list of their TRIGGER lines differs. Every alarm of the
    // kept copy is then dropped and the edited ones are put in, whatever else the server had in
    // them.
    if (AlarmLines(base, baseEvent, "TRIGGER") != AlarmLines(edited, editedEvent, "TRIGGER")) {
        // Other alarms: the edited ones replace those of the kept copy.
        const Span keptEvent = *FirstEvent(kept);
        const std::vector<Span> old = ComponentsOf(kept, "VALARM", keptEvent);
        // Alarms are removed from the last one back so earlier spans stay valid; the event's end
        // is then looked up again because it has moved up.
        for (auto alarm = old.rbegin(); alarm != old.rend(); ++alarm)
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(alarm->begin),
                       kept.begin() + static_cast<std::ptrdiff_t>(alarm->end + 1));
        std::size_t at = FirstEvent(kept)->end;
        for (const Span& alarm : ComponentsOf(edited, "VALARM", editedEvent)) {
            const std::vector<ContentLine> block = LinesOfSpan(edited, alarm, end);
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
            at += block.size();
        }
        return;
    }
    // The same alarms: an alarm text that was the record's text follows it.
    const std::vector<std::string> before = AlarmLines(base, baseEvent, "DESCRIPTION");
    std::vector<ContentLine> after;
    for (const Span& alarm : ComponentsOf(edited, "VALARM", editedEvent))
        for (std::size_t i = alarm.begin + 1; i < alarm.end; ++i)
            if (edited[i].name == "DESCRIPTION") after.push_back(WithLineEnds(edited[i], end));
    // Only the first alarm description is followed. Nothing happens when either side has none or
    // it did not change. Otherwise, kept descriptions equal to the old one take the new one, and a
    // description the server had changed stays as it is.
    if (before.empty() || after.empty() || before.front() == after.front().unfolded) return;
    for (const Span& alarm : ComponentsOf(kept, "VALARM", *FirstEvent(kept))) {
        for (std::size_t i = alarm.begin + 1; i < alarm.end; ++i)
            if (kept[i].name == "DESCRIPTION" && kept[i].unfolded == before.front()) kept[i] = after.front();
    }
}

std::string TzidOf(const std::string& unfolded) {
    const std::string upper = UpperAscii(unfolded);
    // The parameter is found in any case, but its value is cut from the original text up to the
    // next ";" or ":": "DTSTART;tzid=Zone/A:..." gives "Zone/A".
    const std::size_t at = upper.find(";TZID=");
    if (at == std::string::npos) return "";
    const std::size_t from = at + 6;
    const std::size_t to = unfolded.find_first_of(";:", from);
    return unfolded.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

bool HasZone(const std::vector<ContentLine>& lines, const std::string& tzid) {
    for (const Span& zone : ComponentsOf(lines, "VTIMEZONE", std::nullopt))
        for (std::size_t i = zone.begin + 1; i < zone.end; ++i)
            if (lines[i].name == "TZID" && ValueAfterColon(lines[i].unfolded) == tzid) return true;
    return false;
}

// The zones named by the properties taken over from the edited event that
// the kept copy does not define, added from the edited event's text.
void AddMissingZones(std::vector<ContentLine>& kept, const std::vector<ContentLine>& edited,
                     const std::vector<std::string>& takenOver, const std::string& end) {
    const Span editedEvent = *FirstEvent(edited);
    for (const std::size_t i : OwnProperties(edited, editedEvent)) {
        if (std::find(takenOver.begin(), takenOver.end(), edited[i].name) == takenOver.end()) continue;
        const std::string tzid = TzidOf(edited[i].unfolded);
        // A zone the kept copy already defines is not copied. Nor is a zone copied twice when two
        // properties name it, because HasZone then sees the first copy.
        if (tzid.empty() || HasZone(kept, tzid)) continue;
        for (const Span& zone : ComponentsOf(edited, "VTIMEZONE", std::nullopt)) {
            bool wanted = false;
            for (std::size_t z = zone.begin + 1; z < zone.end; ++z)
                wanted = wanted || (edited[z].name == "TZID" && ValueAfterColon(edited[z].unfolded) == tzid);
            if (!wanted) continue;
            const std::vector<ContentLine> block = LinesOfSpan(edited, zone, end);
            // Zones go right before the kept copy's first event, which is looked up again after
            // each insertion.
            const std::size_t at = FirstEvent(kept)->begin;
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
        }
    }
}

}  // namespace

std::vector<ContentLine> SplitContentLines(std::string_view text) {
    std::vector<ContentLine> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        // Each physical line keeps its line feed in raw; trailing CR and LF are stripped from
        // content only.
        const std::size_t length = feed == std::string_view::npos ? text.size() : feed + 1;
        const std::string_view physical = text.substr(0, length);
        text.remove_prefix(length);
        std::string_view content = physical;
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
            content.remove_suffix(1);
        // A line starting with a space or tab continues the one before it: raw grows by the whole
        // physical line, unfolded by the text without that one leading character. The first line
        // and blank lines are never continuations.
        const bool folded =
            !lines.empty() && !content.empty() && (content.front() == ' ' || content.front() == '\t');
        if (folded) {
            lines.back().raw += physical;
            lines.back().unfolded += content.substr(1);
            continue;
        }
        lines.push_back(ContentLine{std::string(physical), "", std::string(content)});
    }
    // Names are set only after all continuations are joined.
    for (ContentLine& line : lines) line.name = NameOf(line.unfolded);
    return lines;
}

std::string JoinContentLines(const std::vector<ContentLine>& lines) {
    std::string text;
    // The raw parts are joined as they are, so joining a split text gives the text again.
    for (const ContentLine& line : lines) text += line.raw;
    return text;
}

std::string FirstEventUid(std::string_view text) {
    const std::vector<ContentLine> lines = SplitContentLines(text);
    const std::optional<Span> event = FirstEvent(lines);
    if (!event) return "";
    const std::vector<std::size_t> uid = PropertyIndexes(lines, *event, "UID");
    // Empty when there is no event or the first event has no UID of its own.
    return uid.empty() ? "" : ValueAfterColon(lines[uid.front()].unfolded);
}

std::string WithOnlyFirstEvent(std::string_view text, const std::string& uid) {
    std::vector<ContentLine> lines = SplitContentLines(text);
    const std::vector<Span> events = ComponentsOf(lines, "VEVENT", std::nullopt);
    if (events.empty()) return std::string(text);
    // Later events are removed from the last one back so every earlier span stays valid; other
    // components, such as time zones, stay.
    for (std::size_t e = events.size(); e-- > 1;)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(events[e].begin),
                    lines.begin() + static_cast<std::ptrdiff_t>(events[e].end + 1));
    const std::string end = LineEndOf(lines);
    // Any UID of the event is replaced by one with the given value, or one is added when it had
    // none, written with the text's own line ends.
    ReplaceProperty(lines, "UID", {WithLineEnds(ContentLine{"UID:" + uid, "UID", "UID:" + uid}, end)});
    return JoinContentLines(lines);
}

std::string PatchedEvent(std::string_view keptText, std::string_view baseText, std::string_view editedText) {
    std::vector<ContentLine> kept = SplitContentLines(keptText);
    const std::vector<ContentLine> base = SplitContentLines(baseText);
    const std::vector<ContentLine> edited = SplitContentLines(editedText);
    const std::optional<Span> keptEvent = FirstEvent(kept);
    const std::optional<Span> baseEvent = FirstEvent(base);
    const std::optional<Span> editedEvent = FirstEvent(edited);
    // If any of the three texts has no event, there is nothing to merge into, and the edited text
    // stands as it is.
    if (!keptEvent || !baseEvent || !editedEvent) return std::string(editedText);
    const std::string end = LineEndOf(kept);
    // The X-ORVANTO-RECORD property is updated only on a server copy that already has it; a copy
    // without it does not gain it.
    const bool keptHasRecordFields = !PropertyIndexes(kept, *keptEvent, "X-ORVANTO-RECORD").empty();

    // Names from both sides, base first, so a property the edit removed or added is also looked
    // at.
    std::vector<std::string> names = PropertyNames(base, *baseEvent);
    for (const std::string& name : PropertyNames(edited, *editedEvent))
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    std::vector<std::string> takenOver;
    for (const std::string& name : names) {
        // UID and DTSTAMP never come over: the server's copy keeps its own.
        if (name == "UID" || name == "DTSTAMP") continue;
        if (name == "X-ORVANTO-RECORD" && !keptHasRecordFields) continue;
        // A property is taken over only when its lines, all of them in order and unfolded, differ
        // between base and edited. The kept lines are then replaced by the edited ones, or removed
        // when the edited event has none. For example, base SUMMARY:A, edited SUMMARY:B and a kept
        // copy with SUMMARY:A and LOCATION:X give SUMMARY:B, with LOCATION:X kept.
        if (UnfoldedOf(base, PropertyIndexes(base, *baseEvent, name)) ==
            UnfoldedOf(edited, PropertyIndexes(edited, *editedEvent, name)))
            continue;
        ReplaceProperty(kept, name, LinesOfProperty(edited, *editedEvent, name, end));
        takenOver.push_back(name);
        // An end kept from another start could fall before it: the event
        // keeps the length the new start gives it by itself.
        if (name == "DTSTART" && PropertyIndexes(edited, *editedEvent, "DTEND").empty())
            ReplaceProperty(kept, "DTEND", {});
    }
    // Zones come last because which ones are wanted depends on the properties taken over.
    PatchAlarms(kept, base, edited, end);
    AddMissingZones(kept, edited, takenOver, end);
    return JoinContentLines(kept);
}

std::vector<std::pair<std::string, std::string>> EventsByUid(std::string_view feed) {
    const std::vector<ContentLine> lines = SplitContentLines(feed);
    std::vector<std::pair<std::string, std::string>> events;
    const std::vector<Span> calendars = ComponentsOf(lines, "VCALENDAR", std::nullopt);
    for (const Span& calendar : calendars) {
        std::string head;
        std::string zones;
        std::size_t i = calendar.begin;
        // The head is the calendar's lines from its BEGIN up to its first nested component;
        // properties placed after a component are not part of it.
        for (; i < calendar.end && !(i > calendar.begin && lines[i].name == "BEGIN"); ++i)
            head += lines[i].raw;
        // Every time zone of the calendar goes with each of its events, whether that event uses it
        // or not.
        for (const Span& zone : ComponentsOf(lines, "VTIMEZONE", calendar))
            for (std::size_t z = zone.begin; z <= zone.end; ++z) zones += lines[z].raw;
        const std::vector<Span> vevents = ComponentsOf(lines, "VEVENT", calendar);
        for (std::size_t e = 0; e < vevents.size(); ++e) {
            std::string body;
            std::string uid;
            for (std::size_t l = vevents[e].begin; l <= vevents[e].end; ++l) {
                body += lines[l].raw;
                if (uid.empty() && lines[l].name == "UID") uid = ValueAfterColon(lines[l].unfolded);
            }
            // An event without a UID gets "#" and the number of resources found so far plus one:
            // "#3" when two are known.
            if (uid.empty()) uid = "#" + std::to_string(events.size() + 1);
            const auto same = std::find_if(events.begin(), events.end(),
                                           [&](const auto& event) { return event.first == uid; });
            if (same != events.end()) {
                // A later event with a UID already seen goes into that resource just before its
                // END:VCALENDAR line, whose length is taken from this calendar's END line.
                same->second.insert(same->second.size() - lines[calendar.end].raw.size(), body);
            } else {
                // Resources keep the order in which their UIDs first appear.
                events.emplace_back(uid, head + zones + body + lines[calendar.end].raw);
            }
        }
    }
    return events;
}

}  // namespace orvanto
