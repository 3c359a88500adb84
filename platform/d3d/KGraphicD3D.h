#pragma once

class KWindow;

// Stand-in: the Direct3D 8 pictures arrive with "Direct3D 2"; until then the
// window's calls into them do nothing.
class KGraphicD3D {
public:
    // Forgets the device state cached for drawing and takes the window's
    // letterbox mapping.
    static void resetDeviceState(KWindow*) {}
    // Frees what the pictures keep in device memory (all: every texture).
    static void releaseDeviceObjects(bool) {}
};
