/*
 * Writes the blit parameters into a game save and reads them back, one field per call.
 */
#include "engine/_include/IImage.h"

#include "engine/core/OGameSaver.h"

void IImage::sBlitExParameters::SaveGamePlay(OGameSaver& saver) const {
    saver.Write(Angle);
    saver.Write(Zoom);
    saver.Write(ScaleX);
    saver.Write(ScaleY);
    saver.Write(Alpha);
    saver.Write(FlipX);
    saver.Write(FlipY);
    saver.Write(CenterPosDelta);
    saver.Write(UsePivotPos);
    saver.Write(PivotPos);
}

// Reads the fields in the same order SaveGamePlay writes them; changing the order on one side
// alone misreads every save.
void IImage::sBlitExParameters::LoadGamePlay(OGameSaver& saver) {
    saver.Read(Angle);
    saver.Read(Zoom);
    saver.Read(ScaleX);
    saver.Read(ScaleY);
    saver.Read(Alpha);
    saver.Read(FlipX);
    saver.Read(FlipY);
    saver.Read(CenterPosDelta);
    saver.Read(UsePivotPos);
    saver.Read(PivotPos);
}
