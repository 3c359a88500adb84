#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Breaks a text into rows narrower than a box. A row fits when its measured
// width, truncated to an integer, is below the box width: a row exactly as
// wide as the box does not fit. "#" forces a break ("##" leaves an empty
// row). Words end at spaces, or, with characterWords, every UTF-8 character
// is a word of its own (for languages written without spaces). Spaces at the
// end of a row are dropped; one space or "#" after each word is consumed.
struct sTextWrap {
    // The text fits whole and has no "#": it stays as it is.
    bool Whole = false;
    // The rows in order; the text itself when Whole.
    std::vector<std::string> Rows;
    // Words wider than the box on their own (never with characterWords);
    // each still makes a row of its own.
    std::vector<std::string> TooLong;
};

using TextWidthFunction = std::function<float(const std::string&)>;

sTextWrap WrapTextRows(const std::string& text, uint32_t boxWidth, bool characterWords, const TextWidthFunction& width);

// Bytes of the UTF-8 character whose lead byte is `lead`, by its lead byte alone.
size_t Utf8CharacterLength(unsigned char lead);
