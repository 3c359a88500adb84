/*
 * Talks to the X server over one display connection that the constructor opens and the destructor
 * closes. WaitForWindow polls the whole window tree through the recursive FindWindow for a window
 * whose _NET_WM_PID matches the process, and the window number it returns is what Close, GetSize,
 * ReadPixel and ReadWindow then work on. Close sends the same WM_DELETE_WINDOW client message a
 * window manager's close button would. The read methods turn each visual's pixel layout into
 * 0xRRGGBB.
 */
#include "tests/support/GameWindowCloser.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace testsupport {

namespace {
// How often the window tree is looked at while the program starts.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// The _NET_WM_PID of a window; -1 when it has none.
long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib returns a format-32 property as an array of long, so its one item is read as a long;
    // any other answer, or no property, leaves -1.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

// A window may be gone between listing it and reading it (a short-lived one
// of the program, or another client's): that one is not the one looked for.
// Xlib's default handler would end the test instead.
int IgnoreVanishedWindow(Display*, XErrorEvent*) { return 0; }
}  // namespace

GameWindowCloser::GameWindowCloser(const char* displayName)
    : Display(XOpenDisplay(displayName && *displayName ? displayName : nullptr)) {
    // The handler is process-wide and stays installed after this object ends.
    XSetErrorHandler(IgnoreVanishedWindow);
}

GameWindowCloser::~GameWindowCloser() {
    if (Display) XCloseDisplay(Display);
}

unsigned long GameWindowCloser::FindWindow(unsigned long window, pid_t pid) {
    const Atom pidAtom = XInternAtom(Display, "_NET_WM_PID", False);
    // Checks the window itself before its children, depth first; the first match wins.
    if (WindowPid(Display, window, pidAtom) == pid) return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window gone since it was listed fails here and counts as no match.
    if (!XQueryTree(Display, window, &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(children[i], pid);
    if (children) XFree(children);
    return found;
}

bool GameWindowCloser::WaitAndClose(pid_t pid, int timeoutMs, const std::function<bool()>& stillRunning) {
    const unsigned long window = WaitForWindow(pid, timeoutMs, stillRunning);
    if (!window) return false;
    Close(window);
    return true;
}

unsigned long GameWindowCloser::WaitForWindow(pid_t pid, int timeoutMs, const std::function<bool()>& stillRunning) {
    if (!Display) return 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Window window = 0;
    // Looks before checking the deadline, so a window already there is found even with a timeout
    // of 0; with 1000 ms it looks about 20 times, 50 ms apart.
    while (!(window = FindWindow(DefaultRootWindow(Display), pid))) {
        if (!stillRunning() || std::chrono::steady_clock::now() > end) return 0;
        std::this_thread::sleep_for(kPollInterval);
    }
    return window;
}

void GameWindowCloser::Close(unsigned long window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(Display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(Display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // NoEventMask delivers the message to the client that made the window; XFlush sends it at
    // once, since Xlib otherwise keeps requests in its buffer.
    XSendEvent(Display, window, False, NoEventMask, &event);
    XFlush(Display);
}

void GameWindowCloser::MovePointer(int x, int y) {
    if (!Display) return;
    XWarpPointer(Display, None, DefaultRootWindow(Display), 0, 0, 0, 0, x, y);
    // Waits until the server has moved the pointer, so what follows sees it there.
    XSync(Display, False);
}

bool GameWindowCloser::GetSize(unsigned long window, int& width, int& height) {
    XWindowAttributes attributes = {};
    if (!Display || !XGetWindowAttributes(Display, window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

namespace {
// A pixel as 0xRRGGBB, each channel scaled to 8 bits from wherever the
// visual keeps it.
unsigned long ToRgb(const XImage& image, unsigned long pixel) {
    auto channel = [pixel](unsigned long mask) -> unsigned long {
        // A zero mask would make the lowest-bit search below run forever.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long max = mask >> shift;
        // Rounds to the nearest 8-bit value: mask 0xF800 gives shift 11 and max 31, so 31 becomes
        // 255 and 16 becomes (4080 + 15) / 31 = 132.
        return (((pixel & mask) >> shift) * 255 + max / 2) / max;
    };
    return (channel(image.red_mask) << 16) | (channel(image.green_mask) << 8) | channel(image.blue_mask);
}
}  // namespace

bool GameWindowCloser::ReadPixel(unsigned long window, int x, int y, unsigned long& rgb) {
    if (!Display) return false;
    // A 1x1 image taken at (x, y), so its only pixel sits at (0, 0).
    XImage* image = XGetImage(Display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    rgb = ToRgb(*image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return true;
}

bool GameWindowCloser::ReadWindow(unsigned long window, std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!GetSize(window, width, height)) return false;
    XImage* image = XGetImage(Display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The usual 24-bit visual's words are copied as they are; any other
    // layout goes pixel by pixel through Xlib.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0x00FF00 && image->blue_mask == 0x0000FF;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // Rows step by bytes_per_line, which padding can make wider than width times 4.
        const char* data = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < width; ++x) {
            if (direct) {
                uint32_t word;
                std::memcpy(&word, data + static_cast<ptrdiff_t>(x) * 4, 4);
                // The top byte carries no colour in this layout and is masked off.
                row[x] = word & 0xFFFFFFu;
            } else {
                row[x] = static_cast<uint32_t>(ToRgb(*image, XGetPixel(image, x, y)));
            }
        }
    }
    XDestroyImage(image);
    return true;
}

}  // namespace testsupport
