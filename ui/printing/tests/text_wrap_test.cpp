// Breaking printed lines to the width of the paper.
#include "ui/printing/text_wrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reminders/utf8_text.h"

namespace orvanto {
namespace {

using ::testing::ElementsAreArray;

// Ten pixels a character, whatever the font.
class TenPixelCharacters : public TextMeasure {
public:
    // At ten pixels a character, a width of 100 holds exactly ten characters, which the "exactly
    // the width" and "a word wider than the line" cases depend on.
    int Width(const std::string& text, const PrintFont&) const override {
        return 10 * static_cast<int>(CharacterCount(text));
    }
    // WrapToWidth only calls Width, so this height never changes the pieces.
    int Height(const std::string&, const PrintFont&) const override { return 20; }
};

// Each case carries its own name in what, so a failing expectation says which case broke.
TEST(WrapToWidth, BreaksAtBlanksAndWhereAWordIsTooLong) {
    struct Case {
        const char* what;
        std::string line;
        int width;
        std::vector<std::string> pieces;
    };
    // In "at the last blank that fits", width 110 holds 11 characters, "alpha beta "; the next
    // character is "g", so the break moves back to the blank at byte 10. With width 5 not even one
    // character fits, yet each piece still takes one.
    const Case cases[] = {
        {"fits", "short line", 100, {"short line"}},
        {"exactly the width", "0123456789", 100, {"0123456789"}},
        {"empty", "", 100, {""}},
        {"at the last blank that fits", "alpha beta gamma delta", 110, {"alpha beta", "gamma delta"}},
        {"a blank just after the part that fits", "alpha beta gamma", 100, {"alpha beta", "gamma"}},
        {"blanks between columns go", "one    two    three", 60, {"one", "two", "three"}},
        {"a word wider than the line",
         "abcdefghijklmnopqrstuvwxyz",
         100,
         {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"leading blanks of the line stay", "  indented text here", 110, {"  indented", "text here"}},
        {"characters, not bytes",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         30,
         {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
        {"a width below one character still moves on", "abc", 5, {"a", "b", "c"}},
    };
    const TenPixelCharacters measure;
    for (const Case& c : cases) {
        // ElementsAreArray checks the count and the order of the pieces.
        EXPECT_THAT(WrapToWidth(c.line, c.width, PrintFont{}, measure), ElementsAreArray(c.pieces)) << c.what;
    }
}

TEST(WrapToWidth, EveryPieceFitsAndNothingIsLost) {
    const std::string line =
        "12/05/2026 09:30   2  Dentist appointment with Dr. Miller, bring the card  Every year on the same "
        "date       Start: 12/05/2024  Limit: No limit";
    const TenPixelCharacters measure;
    // 370 pixels hold 37 characters at ten pixels each.
    const std::vector<std::string> pieces = WrapToWidth(line, 370, PrintFont{}, measure);
    // A single piece would mean no wrapping happened.
    ASSERT_GT(pieces.size(), 1u);
    std::string words;
    for (const std::string& piece : pieces) {
        EXPECT_LE(measure.Width(piece, PrintFont{}), 370) << piece;
        EXPECT_NE(piece.front(), ' ') << piece;
        // Pieces are joined with a blank because wrapping drops the blanks at each break.
        words += piece + " ";
    }
    // Every blank is dropped, so only the other characters and their order are compared.
    auto squeezed = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c != ' ') out += c;
        }
        return out;
    };
    // Equal squeezed texts mean no character was lost, doubled or moved.
    EXPECT_EQ(squeezed(words), squeezed(line));
}

}  // namespace
}  // namespace orvanto
