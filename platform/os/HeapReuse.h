#pragma once

// The software renderer frees and takes back megabytes of working memory
// every frame. With the C library's default, that memory goes back to the
// system at each free and returns as fresh page faults in the next frame,
// so a program that draws frames keeps its freed heap for reuse instead.
namespace os {
void KeepFreedHeapForReuse();
}
