#include "ui/printing/text_wrap.h"

#include <cstddef>

namespace orvanto {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offsets at which characters begin, and the end of the text.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

std::string WithoutLeadingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The most characters of the text, from its start, that fit the width
// (at least one): a binary search over the character boundaries.
std::size_t FittingCharacters(const std::string& text, const std::vector<std::size_t>& starts, int maxWidth,
                              const PrintFont& font, const TextMeasure& measure) {
    std::size_t low = 1;  // always taken, so that every piece moves on
    std::size_t high = starts.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (measure.Width(text.substr(0, starts[middle]), font) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

}  // namespace

std::vector<std::string> WrapToWidth(const std::string& line, int maxWidth, const PrintFont& font,
                                     const TextMeasure& measure) {
    std::vector<std::string> pieces;
    std::string rest = line;
    while (true) {
        if (rest.empty() || measure.Width(rest, font) <= maxWidth) {
            if (!rest.empty() || pieces.empty()) pieces.push_back(rest);
            return pieces;
        }
        const std::vector<std::size_t> starts = CharacterStarts(rest);
        const std::size_t fit = starts[FittingCharacters(rest, starts, maxWidth, font, measure)];
        // Break at a blank: the one just after the part that fits, or the
        // last one inside it; a word wider than the line breaks where it must.
        std::size_t cut = fit;
        if (rest[fit] != ' ') {
            const std::size_t blank = rest.rfind(' ', fit - 1);
            if (blank != std::string::npos && rest.find_first_not_of(' ') < blank) cut = blank;
        }
        std::string piece = rest.substr(0, cut);
        while (piece.size() > 1 && piece.back() == ' ') piece.pop_back();
        pieces.push_back(piece);
        rest = WithoutLeadingBlanks(rest.substr(cut));
    }
}

}  // namespace orvanto
