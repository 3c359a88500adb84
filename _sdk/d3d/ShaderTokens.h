#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixel shader bytecode of the device: a token stream of its own. The first
// token is the version (0xFFFF0000 | major << 8 | minor), the second the
// number of text bytes, then the program text of an OpenGL fragment program
// four bytes a token (little-endian, the last one padded with zeros), and the
// end token 0x0000FFFF. The program reads `texture[0]` at
// `fragment.texcoord[0]`, the diffuse `fragment.color` and the constants as
// `program.local[i]`.
namespace d3d {

constexpr uint32_t kPixelShaderVersion = 0xFFFF0101u;  // 1.1
constexpr uint32_t kShaderEndToken = 0x0000FFFFu;

// The tokens of a program; the body may leave out the "!!ARBfp1.0" header
// and the final "END", which are added when missing.
std::vector<uint32_t> PackPixelShader(const std::string& program);
// The program text of a token stream; false when the stream is malformed
// (wrong version, length running past the end token, no end token).
bool UnpackPixelShader(const uint32_t* tokens, std::string* program);
// Tokens up to and including the end token; 0 when there is none within
// `limit` tokens.
size_t PixelShaderTokenCount(const uint32_t* tokens, size_t limit);

}  // namespace d3d
