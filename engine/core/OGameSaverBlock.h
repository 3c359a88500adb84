#pragma once

#include <cstdint>

#include "engine/core/OGameSaver.h"

// A counted block of a save: the count, a marker, the entries, a marker.

template <typename Container, typename WriteEntry>
void SaveBlock(OGameSaver& saver, const Container& entries, WriteEntry writeEntry) {
    saver.Write(static_cast<uint32_t>(entries.size()));
    saver.WriteMarker();
    for (const auto& entry : entries) writeEntry(entry);
    saver.WriteMarker();
}

// Entries are read one by one: a damaged count runs into the end of the
// file or a marker instead of reserving room for it.
template <typename ReadEntry>
void LoadBlock(OGameSaver& saver, ReadEntry readEntry) {
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    for (uint32_t i = 0; i < count; ++i) readEntry();
    saver.ReadMarker();
}
