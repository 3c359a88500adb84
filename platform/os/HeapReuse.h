#pragma once

// The software renderer frees and takes back megabytes of working memory
// every frame, and loading decodes pictures into large blocks it frees once
// they are textures. With the C library's default, that memory goes back to
// the system at each free and returns as fresh page faults, so a program
// that draws frames keeps its freed heap, large blocks included, for reuse.
namespace os {
void KeepFreedHeapForReuse();
}
