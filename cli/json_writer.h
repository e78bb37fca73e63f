// The one JSON writer of orvanto-cli's --json outputs: a document built
// value by value. The elements of the outermost array or object stand one on
// a line, indented by two blanks; everything deeper is written on that line.
// Numbers never depend on the locale; a number that is not finite is null.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanto::cli {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();

    // The name of the next member of the open object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Integer(long long value);
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // A text, or null for none.
    JsonWriter& OptionalString(const std::optional<std::string>& text);

    // The document with a final line feed.
    std::string Document() const { return text_ + "\n"; }

    // Writes the document on standard output.
    void Print() const;

private:
    struct Level {
        char closer;
        bool empty = true;
    };
    void BeforeValue();
    JsonWriter& Open(char opener, char closer);
    JsonWriter& Close(char closer);

    std::string text_;
    std::vector<Level> open_;
    bool afterKey_ = false;
};

// Takes every "--json" out of the arguments; whether there was one.
bool TakeJsonOption(std::vector<std::string>& args);

// "YYYY-MM-DD" of a date.
std::string IsoDate(int year, int month, int day);

// "YYYY-MM-DDTHH:MM:SS+HH:MM" of a time written "YYYY-MM-DD HH:MM:SS" in a
// zone that many minutes east of Greenwich (0 gives "+00:00"), so that the
// JSON and the text of a listing name the same second.
std::string IsoInstant(std::string_view spaced, int offsetMinutes);

}  // namespace orvanto::cli
