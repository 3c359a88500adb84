/*
 * Implements the string helpers with no shared state: printf-style formatting through vsnprintf,
 * with a second pass into a larger buffer when the first is too short, path splitting on either
 * separator, and conversions from narrow text to wide and UTF-16 text. One strict decoder serves
 * both the UTF-16 conversion and the UTF-8 check.
 */
#include "engine/core/StringTools.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/main/Logger/ILogger.h"

std::string String_Format(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf consumes args, so the second pass needs this copy.
    va_copy(again, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string result;
    // A negative or zero length leaves the result empty. A 1500-character text returns 1500, which
    // is at least 1024, so it is formatted again into 1501 bytes.
    if (length > 0 && static_cast<size_t>(length) < sizeof buffer) {
        result.assign(buffer, static_cast<size_t>(length));
    } else if (length > 0) {
        // Longer texts are formatted again into a buffer of their size rather
        // than cut or dropped.
        std::vector<char> big(static_cast<size_t>(length) + 1);
        if (std::vsnprintf(big.data(), big.size(), format, again) == length)
            result.assign(big.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return result;
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The index of the last character matching `match` before the path's last
// character; npos when there is none.
template <typename Match>
size_t FindLastBeforeEnd(const std::string& path, Match match) {
    if (path.size() < 2) return std::string::npos;
    // Starts at size minus 2: in "dir/file.txt" the dot at index 8 is found, and RemoveExtension
    // gives "dir/file".
    for (size_t i = path.size() - 1; i-- > 0;)
        if (match(path[i])) return i;
    return std::string::npos;
}

}  // namespace

void String_FormatTo(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The whole capacity is the first try's buffer.
    out.resize(out.capacity());
    const int length = std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    if (length < 0) {
        out.clear();
    } else if (static_cast<size_t>(length) <= out.size()) {
        out.resize(static_cast<size_t>(length));
    } else {
        // With capacity 31 and a 40-character text, the first call returns 40; growing to 40 makes
        // the second call fit.
        out.resize(static_cast<size_t>(length));
        if (std::vsnprintf(out.data(), out.size() + 1, format, again) != length) out.clear();
    }
    va_end(again);
}

std::string String_GetPath(const std::string& path) {
    size_t at = FindLastBeforeEnd(path, IsSeparator);
    return at == std::string::npos ? path : path.substr(0, at + 1);
}

std::string String_RemoveExtension(const std::string& path) {
    size_t at = FindLastBeforeEnd(path, [](char c) { return c == '.'; });
    return at == std::string::npos ? path : path.substr(0, at);
}

std::string String_GetFileName(const std::string& path, bool withoutExtension) {
    size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (withoutExtension) {
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
    }
    return name;
}

std::string String_GetExtension(const std::string& path) {
    std::string name = String_GetFileName(path, false);
    if (name.find('.') == std::string::npos) return {};
    // "x/archive.tar.gz" gives the name "archive.tar.gz" and the stem "archive.tar" of 11
    // characters, so the text from index 12, "gz", is returned.
    return name.substr(String_GetFileName(path, true).size() + 1);
}

std::wstring String_To_WideString(const std::string& text) {
    std::wstring result;
    result.reserve(text.size());
    // Going through unsigned char keeps bytes from 0x80 upward from sign-extending into negative
    // wide values.
    for (char c : text) result.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return result;
}

namespace {

// Strict UTF-8 decoding: only the well-formed sequences of the Unicode
// standard; no replacement characters.
bool DecodeUtf8(const std::string& text, std::u16string* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        unsigned char lead = bytes[i];
        size_t trailing;
        uint32_t first2Low = 0x80, first2High = 0xBF;  // legal range of the second byte
        if (lead < 0x80) {
            trailing = 0;
        } else if (lead < 0xC2) {
            return false;  // a stray trailing byte, or an overlong C0/C1 lead
        } else if (lead < 0xE0) {
            trailing = 1;
        } else if (lead < 0xF0) {
            trailing = 2;
            // Raising the low bound rejects overlong 3-byte forms, and F0's bound below rejects
            // overlong 4-byte forms.
            if (lead == 0xE0) first2Low = 0xA0;
            if (lead == 0xED) first2High = 0x9F;  // D800-DFFF are not characters
        } else if (lead < 0xF5) {
            trailing = 3;
            if (lead == 0xF0) first2Low = 0x90;
            if (lead == 0xF4) first2High = 0x8F;  // nothing above 10FFFF
        } else {
            return false;
        }
        // size minus i is the number of bytes left, so the lead and all its trailing bytes must
        // fit.
        if (trailing >= size - i) return false;  // truncated at the end
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        uint32_t cp = trailing == 0 ? lead : lead & (0x3Fu >> trailing);
        for (size_t k = 1; k <= trailing; ++k) {
            unsigned char b = bytes[i + k];
            uint32_t low = k == 1 ? first2Low : 0x80, high = k == 1 ? first2High : 0xBF;
            if (b < low || b > high) return false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        i += trailing + 1;
        if (cp <= 0xFFFF) {
            out->push_back(static_cast<char16_t>(cp));
        } else {
            // U+1F600 becomes 0xF600, giving the high unit 0xD83D and the low unit 0xDE00.
            cp -= 0x10000;
            out->push_back(static_cast<char16_t>((cp >> 10) + 0xD800));
            out->push_back(static_cast<char16_t>((cp & 0x3FF) + 0xDC00));
        }
    }
    return true;
}

}  // namespace

size_t String_Utf8Length(const std::string& text) {
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    // "é" as C3 A9 counts once, because A9 masked with C0 is 80.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & kContinuationMask) != kContinuation;
    }));
}

std::u16string WideString_FromUtf8(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    if (!DecodeUtf8(text, &result)) {
        O_ASSERT(false);
        return {};
    }
    while (!result.empty() && result.back() == 0) result.pop_back();
    return result;
}

bool String_IsUtf8(const std::string& text) {
    std::u16string units;
    // The decoded units are thrown away; only the verdict counts.
    return DecodeUtf8(text, &units);
}
