// Breaking a printed line into pieces that fit the width of the paper, so
// that nothing runs off the page.
#pragma once

#include <string>
#include <vector>

#include "ui/printing/printed_page.h"

namespace orvanto {

// The line in pieces no wider than maxWidth in the font: each piece ends
// after the last blank that fits, or, where a word alone is wider than the
// width, between two characters (never inside one). A piece after the first
// loses its leading blanks. A line that fits comes back whole; an empty
// line is one empty piece. Every piece holds at least one character.
std::vector<std::string> WrapToWidth(const std::string& line, int maxWidth, const PrintFont& font,
                                     const TextMeasure& measure);

}  // namespace orvanto
