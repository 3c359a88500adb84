#pragma once

#include <string>

class KImage;

// Decodes a picture file again, through the resource layer as the renderer
// read it, for work on its pixels at load (the renderer keeps none).
bool DecodePictureFile(const std::string& file, KImage* image);
