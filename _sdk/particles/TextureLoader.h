#pragma once

#include <cstddef>

class KImage;

// Where the kit's textures come from: the data files by default, anything in
// tests and benchmarks.
namespace ParticleKit::TextureLoader {

// Hands out a whole file in a new[] block the caller delete[]s.
using Source = bool (*)(const char* path, unsigned char** buffer, size_t* size);

// null restores the data folders and archives (KResource).
void SetSource(Source source);

// Reads and decodes the picture at path; false leaves the image untouched.
bool Load(const char* path, KImage& image);

}  // namespace ParticleKit::TextureLoader
