// The JSON writer of orvanto-cli.
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvanto::cli {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

}  // namespace

// A value right after a Key takes no separator. At the outermost level, elements are separated by
// "," and each starts on a new line indented by two blanks; deeper levels use ", ". An outermost
// array of 1 and 2 thus reads "[\n  1,\n  2\n]".
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    Level& level = open_.back();
    if (!level.empty) text_ += open_.size() == 1 ? "," : ", ";
    if (open_.size() == 1) text_ += "\n  ";
    level.empty = false;
}

// A container is itself a value of its parent, so the separator comes first. The stored closer
// lets Close check that begin and end match.
JsonWriter& JsonWriter::Open(char opener, char closer) {
    BeforeValue();
    text_ += opener;
    open_.push_back({closer});
    return *this;
}

JsonWriter& JsonWriter::Close(char closer) {
    // Aborts when nothing is open or when the closer does not match the innermost open level.
    if (open_.empty() || open_.back().closer != closer) std::abort();  // a writer used wrongly
    // The outermost container gets a line break before its closer only if it has elements, so an
    // empty one prints as "[]".
    const bool outermostWithElements = open_.size() == 1 && !open_.back().empty;
    open_.pop_back();
    if (outermostWithElements) text_ += '\n';
    text_ += closer;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Open('{', '}'); }
JsonWriter& JsonWriter::EndObject() { return Close('}'); }
JsonWriter& JsonWriter::BeginArray() { return Open('[', ']'); }
JsonWriter& JsonWriter::EndArray() { return Close(']'); }

// Sets afterKey_ so that the next value follows ": " directly. It does not check that the open
// level is an object.
JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendEscaped(text_, name);
    text_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendEscaped(text_, text);
    return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    // Null runs BeforeValue itself, so the separator is written only once.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    char buffer[64];
    // std::to_chars writes the shortest text that reads back as the same double, independent of
    // the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
    return *this;
}

JsonWriter& JsonWriter::OptionalString(const std::optional<std::string>& text) {
    return text ? String(*text) : Null();
}

void JsonWriter::Print() const { std::fputs(Document().c_str(), stdout); }

// Erases every "--json" and reports whether at least one was present.
bool TakeJsonOption(std::vector<std::string>& args) {
    const auto before = args.size();
    std::erase(args, std::string("--json"));
    return args.size() != before;
}

std::string IsoDate(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// A 'T' replaces the blank only where index 10 holds one. Example: an offset of -330 gives
// "-05:30" from 330/60 = 5 and 330%60 = 30, and hours modulo 100 keep the zone within its
// eight-byte buffer.
std::string IsoInstant(std::string_view spaced, int offsetMinutes) {
    std::string text(spaced);
    if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
    const int offset = std::abs(offsetMinutes);
    char zone[8];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', offset / 60 % 100,
                  offset % 60);
    return text + zone;
}

}  // namespace orvanto::cli
