#include "engine/widget/TextWrap.h"

size_t Utf8CharacterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0x20) == 0) return 2;
    if ((lead & 0x10) == 0) return 3;
    return 4;
}

namespace {

bool Fits(const TextWidthFunction& width, const std::string& row, uint32_t boxWidth) {
    return static_cast<uint32_t>(static_cast<int32_t>(width(row))) < boxWidth;
}

// The next place of a character at or after a position. A search afresh for
// each word ran to the end of the text wherever the character did not come
// again, so long texts took quadratic time; the place found serves every
// position up to it.
class NextOf {
public:
    NextOf(const std::string& text, char c) : Text(text), Char(c) {}

    size_t At(size_t pos) {
        if (pos < From || pos > Found) {
            From = pos;
            Found = Text.find(Char, pos);
        }
        return Found;
    }

private:
    const std::string& Text;
    char Char;
    // No Char lies in [From, Found); npos when there is none after From.
    size_t From = std::string::npos;
    size_t Found = 0;
};

}  // namespace

sTextWrap WrapTextRows(const std::string& text, uint32_t boxWidth, bool characterWords, const TextWidthFunction& width) {
    sTextWrap result;
    if (width(text) < static_cast<float>(boxWidth) && text.find('#') == std::string::npos) {
        result.Whole = true;
        result.Rows.push_back(text);
        return result;
    }

    const size_t size = text.size();
    NextOf nextHash(text, '#');
    NextOf nextSpace(text, ' ');
    size_t pos = 0;
    size_t lineStart = 0;
    do {
        int32_t words = 0;
        std::string lastFit;
        size_t afterLast = pos;
        bool forcedBreak = false;
        bool fitted = false;
        do {
            const size_t hash = nextHash.At(pos);
            size_t end = std::string::npos;
            if (characterWords) {
                // A lead byte announcing more bytes than remain ends the word
                // at the end of the text.
                end = pos < size ? pos + Utf8CharacterLength(static_cast<unsigned char>(text[pos])) : size;
                if (end > size) end = size;
            } else {
                end = nextSpace.At(pos);
            }
            size_t wordEnd = 0;
            if (hash == std::string::npos || end < hash) {
                wordEnd = end == std::string::npos ? size : end;
                forcedBreak = false;
            } else {
                wordEnd = hash;
                forcedBreak = true;
            }
            std::string candidate = text.substr(lineStart, wordEnd - lineStart);
            pos = wordEnd;
            if (pos < size && (text[pos] == ' ' || text[pos] == '#')) ++pos;

            fitted = Fits(width, candidate, boxWidth);
            if (fitted) {
                lastFit = std::move(candidate);
                ++words;
                afterLast = pos;
            } else if (words > 0) {
                pos = afterLast;
            } else {
                if (!characterWords) result.TooLong.push_back(candidate);
                lastFit = std::move(candidate);
                afterLast = pos;
            }
        } while (!forcedBreak && fitted && pos < size);
        result.Rows.push_back(std::move(lastFit));
        lineStart = pos;
    } while (pos < size);
    return result;
}
