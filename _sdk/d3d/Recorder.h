#pragma once

#include <string>
#include <vector>

// The recording side of the device: while a call list is installed, the
// runtime and the devices append one line per call they receive ("name(args)"
// with integers in decimal and floats as printed by %g), and the draws that
// reach the backend as "DrawBatch(vertices, indices)".
namespace d3d {

void SetCallRecorder(std::vector<std::string>* calls);
bool IsRecording();
void RecordCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace d3d
