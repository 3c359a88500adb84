#pragma once

#include <cstddef>

// The software renderer frees and takes back megabytes of working memory
// every frame, and loading decodes pictures into large blocks it frees once
// they are textures. With the C library's default, that memory goes back to
// the system at each free and returns as fresh page faults, so a program
// that draws frames keeps its freed heap, large blocks included, for reuse.
namespace os {
void KeepFreedHeapForReuse();

// While on, the heap grows in large steps and asks for large pages: a
// loading fills tens of megabytes of textures and their copies, and on a
// virtual machine faulting them in 4 KB at a time was most of its time.
// Off again once the loading is done: a large page found missing in a frame
// of play can make the system compact memory there and then, a stall.
void SetHeapLargePages(bool on);

// Gives the freed heap back to the system, kept blocks included. Called
// where the game moves from one screen to another (a loading screen's end,
// play giving way to the menu): what one screen freed would otherwise stay
// with the program for good, and each round of play would add to it.
void GiveFreedHeapBack();
// Tests count the give-backs with a trim of their own, called as the C
// library's malloc_trim with the bytes to keep at the heap's top; null
// restores the C library's.
using HeapTrim = int (*)(size_t pad);
void SetHeapTrim(HeapTrim trim);
}
