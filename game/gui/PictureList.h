#pragma once

#include <vector>

class OPicture;
class OWidget;

// A picture for every child element of a list file of the data folders, in
// order, each made from the element of its "id" in the same file, under
// parent and shown. Owned by the caller; none when the file is missing
// (warned about only when reportErrors is set).
std::vector<OPicture*> CreatePictureList(OWidget* parent, const char* file, const char* rootName,
                                         bool reportErrors = true);
// Starts decoding the files that the child elements of a list or layout
// file name as "image", for pictures made from it soon (see
// OResourceManager::DecodeImageAhead); nothing when the file is missing.
void DecodeListPicturesAhead(const char* file, const char* rootName);
