#pragma once

class KWindow;

// Stand-in: the Direct3D 8 vertex batches arrive with "Direct3D 3"; until then
// the window's calls into them do nothing.
class KBatchD3D {
public:
    // The batches draw through this window's device from now on.
    static void bindDevice(KWindow*) {}
    // Every batch lets go of its vertex buffer.
    static void releaseAll() {}
};
