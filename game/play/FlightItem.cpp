/*
 * Sets up, saves and loads the cubic curve of a flying item. The start lies kStartDrop beyond the
 * given point. The two control points are pulled from the start and the end by 0.6 of their
 * vertical gap. Saving and loading share one field order.
 */
#include "game/play/FlightItem.h"

#include <cmath>

#include "engine/core/OGameSaver.h"

namespace {

// A flight starts this far below the point of pick-up or use.
constexpr float kStartDrop = 116.0f;

}  // namespace

void SetFlightPath(sFlightItem& item, OVector2 from, OVector2 end) {
    item.Start = OVector2(from.x, from.y + kStartDrop);
    item.End = end;
    // With Start.y 500 and end.y 100: e = trunc(400 × 0.6) = 240, so Control1.y is 260 and
    // Control2.y is 340.
    const float e = std::trunc((item.Start.y - end.y) * 0.6f);
    item.Control1 = OVector2(item.Start.x, item.Start.y - e);
    item.Control2 = OVector2(end.x, end.y + e);
    item.T = 0.0f;
}

void SaveFlight(OGameSaver& saver, const sFlightItem& item) {
    for (const OVector2* point : {&item.Start, &item.End, &item.Control1, &item.Control2}) saver.Write(*point);
    saver.Write(item.T);
    saver.Write(item.Pos);
}

void LoadFlight(OGameSaver& saver, sFlightItem& item, const char* badProgress) {
    // The order matches SaveFlight (Start, End, Control1, Control2, T, Pos); Name and Visible are
    // not part of it.
    for (OVector2* point : {&item.Start, &item.End, &item.Control1, &item.Control2}) saver.Read(*point);
    saver.Read(item.T);
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(item.T >= 0.0f && item.T <= 1.0f)) throw badProgress;
    saver.Read(item.Pos);
}
