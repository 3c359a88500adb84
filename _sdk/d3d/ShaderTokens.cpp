/*
 * Packs fragment-program text into a shader token stream and reads it back out. WithFrame makes
 * sure the text has the header line and a closing END. The stream is a version token, the byte
 * length, the text four bytes per token with the low byte first, and an end token. Unpacking
 * checks each of these before copying the bytes out.
 */
#include "_sdk/d3d/ShaderTokens.h"

namespace d3d {

namespace {

constexpr uint32_t kVersionMask = 0xFFFF0000u;
// A program is text, so a longer one is a broken stream.
constexpr uint32_t kMaxProgramBytes = 1u << 20;

std::string WithFrame(const std::string& body) {
    std::string text = body;
    // rfind from position 0 only tests for the header as a prefix.
    if (text.rfind("!!ARBfp1.0", 0) != 0) text = "!!ARBfp1.0\n" + text;
    const size_t last = text.find_last_not_of(" \t\r\n");
    // END counts only as the last non-blank characters of the text.
    const bool hasEnd = last != std::string::npos && last >= 2 && text.compare(last - 2, 3, "END") == 0;
    if (!hasEnd) text += "\nEND";
    return text;
}

}  // namespace

std::vector<uint32_t> PackPixelShader(const std::string& program) {
    const std::string text = WithFrame(program);
    std::vector<uint32_t> tokens{kPixelShaderVersion, static_cast<uint32_t>(text.size())};
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t token = 0;
        for (size_t b = 0; b < 4 && i + b < text.size(); ++b)
            token |= static_cast<uint32_t>(static_cast<unsigned char>(text[i + b])) << (8 * b);
        tokens.push_back(token);
    }
    tokens.push_back(kShaderEndToken);
    return tokens;
}

bool UnpackPixelShader(const uint32_t* tokens, std::string* program) {
    // The version token must have all of its top 16 bits set.
    if (tokens == nullptr || (tokens[0] & kVersionMask) != kVersionMask) return false;
    const uint32_t length = tokens[1];
    if (length > kMaxProgramBytes) return false;
    // Rounded up to whole tokens: a length of 5 takes 2.
    const uint32_t words = (length + 3) / 4;
    // The text may contain no end token, so the length is checked against
    // the first one.
    for (uint32_t i = 0; i < words; ++i)
        if (tokens[2 + i] == kShaderEndToken) return false;
    // The end token must come right after the text's tokens.
    if (tokens[2 + words] != kShaderEndToken) return false;
    std::string text(length, '\0');
    for (uint32_t i = 0; i < length; ++i) text[i] = static_cast<char>((tokens[2 + i / 4] >> (8 * (i % 4))) & 0xFF);
    *program = text;
    return true;
}

size_t PixelShaderTokenCount(const uint32_t* tokens, size_t limit) {
    // Counts tokens up to and including the first end token, or gives 0 when none lies within
    // limit.
    for (size_t i = 0; tokens != nullptr && i < limit; ++i)
        if (tokens[i] == kShaderEndToken) return i + 1;
    return 0;
}

}  // namespace d3d
