#pragma once

#include <cstdint>

#include "platform/resource/KObjectBase.h"

class KBatch;
class KGraphic;
class KTextFace;

// Glyph pages a face can draw from.
constexpr int KTEXT_MAXPAGES = 8;

// How the code units of a text argument are read. -1 in an encoding
// argument means the face class's default encoding.
enum KTextEncoding : int32_t {
    KTEXT_ENC_BYTE = 0,
    KTEXT_ENC_UTF8 = 1,
    KTEXT_ENC_UTF16 = 2,
    KTEXT_ENC_UTF16LE = 3,
    KTEXT_ENC_UTF16BE = 4,
    KTEXT_ENC_UTF32 = 5,
};

// What one run of the paragraph layout does.
enum KTextParagraphMode : int32_t {
    KTEXT_PARA_MEASURE_HEIGHT = 0,
    KTEXT_PARA_DRAW = 1,
    KTEXT_PARA_DRAW_CURSOR = 2,
    KTEXT_PARA_LOCATE = 3,
    KTEXT_PARA_HIT_TEST = 4,
    KTEXT_PARA_MEASURE_WIDTH = 5,
};

enum KTextAlignment : int32_t {
    KTEXT_ALIGN_LEFT = 0,
    KTEXT_ALIGN_RIGHT = 1,
    KTEXT_ALIGN_CENTER = 2,
    KTEXT_ALIGN_JUSTIFY = 3,            // spread by spaces
    KTEXT_ALIGN_JUSTIFY_ANYWHERE = 4,   // break between any characters, spread over characters
    KTEXT_ALIGN_JUSTIFY_VERBATIM = 5,   // as 4, but spaces around a break stay in place
};

// Cursor callback: phase 0 just before the glyph under the cursor is drawn,
// 1 just after it, 2 once after the whole line; the rectangle is the
// cursor's cell.
using KTextDrawCallback = void (*)(KTextFace* face, void* userValue, int phase, float x1, float y1, float x2,
                                   float y2);

// One glyph as a face places it, for the drawing, locating and hit-testing
// walks that both faces share.
struct KTextPlacedGlyph {
    KGraphic* page = nullptr;                          // picture the glyph is cut from
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;          // source rectangle, right and bottom exclusive
    float before = 0;    // added to the pen before the glyph is placed
    float left = 0;      // from the (rounded) pen to the glyph's left edge
    float top = 0;       // from the line's top to the glyph's top edge
    float advance = 0;   // pen movement after the glyph
    float width = 0;     // span reported by locating
    float hitWidth = 0;  // span that hit testing accepts
    float opacity = 1;
};

// The abstract text renderer of the platform layer. Faces supply the glyph
// metrics and single-line operations; the number forms, the centred forms
// and the paragraph operations are shared.
class KTextFace : public KObjectBase {
public:
    ~KTextFace() override = default;

    virtual int getDefaultEncoding() = 0;
    virtual int getFontHeight() = 0;
    virtual float measureText(const void* text, float spacing, float scale, int encoding) = 0;
    virtual float measureTextPrefix(const void* text, int count, float spacing, float scale) = 0;
    virtual float getCharAdvance(int code, float spacing) = 0;
    virtual float getCharXOffset(int code) = 0;
    virtual void setTextTint(float r, float g, float b, float a);
    virtual void setTextColor(float r, float g, float b, float a);
    virtual void setOpacity(float opacity);
    virtual void setTextBlendMode(int mode);
    virtual void drawNumber(long value, int x, int y, float spacing);
    virtual void drawText(const void* text, int x, int y, float spacing, int encoding) = 0;
    virtual void drawNumberRight(long value, int xRight, int y, float spacing);
    virtual void drawTextRight(const void* text, int xRight, int y, float spacing) = 0;
    virtual void drawNumberCentered(long value, int x1, int x2, int y, float spacing);
    virtual void drawTextCentered(const void* text, int x1, int x2, int y, float spacing);
    virtual void drawTextWithCallback(const void* text, int clipX1, int clipY1, int clipX2, int clipY2, int x, int y,
                                      float spacing, int cursorIndex, KTextDrawCallback callback, void* userValue,
                                      int encoding) = 0;
    virtual bool locateChar(const void* text, int x1, int x2, int xOffset, float spacing, int index, int* outX1,
                            int* outX2, int encoding) = 0;
    virtual int hitTestChar(const void* text, int x1, int x2, int xOffset, float spacing, int px, bool clamp,
                            int encoding) = 0;
    virtual void drawNumberF(long value, float x, float y, float spacing, float scale);
    virtual void drawTextF(const void* text, float x, float y, float spacing, float scale, int encoding) = 0;
    virtual void drawNumberRightF(long value, float xRight, float y, float spacing);
    virtual void drawTextRightF(const void* text, float xRight, float y, float spacing) = 0;
    virtual void drawNumberCenteredF(long value, float x1, float x2, float y, float spacing);
    virtual void drawTextCenteredF(const void* text, float x1, float x2, float y, float spacing);
    virtual void drawTextWithCallbackF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2,
                                       float x, float y, float spacing, int cursorIndex,
                                       KTextDrawCallback callback, void* userValue, int encoding) = 0;
    virtual bool locateCharF(const void* text, float x1, float x2, float xOffset, float spacing, int index,
                             float* outX1, float* outX2, int encoding) = 0;
    virtual int hitTestCharF(const void* text, float x1, float x2, float xOffset, float spacing, float px,
                             bool clamp, int encoding) = 0;
    virtual bool hasGlyph(int code) = 0;
    virtual float getLineSpacing();
    virtual void setLineSpacing(float spacing);
    virtual void setSpaceExtra(float extra);
    virtual void drawParagraph(const void* text, int x1, int x2, int y, int alignment, float spacing,
                               float lineHeight);
    virtual int measureParagraphWidth(const void* text, int x1, int x2, int y, int alignment, float spacing,
                                      float lineHeight);
    virtual int measureParagraphHeight(const void* text, int x1, int x2, int y, int alignment, float spacing,
                                       float lineHeight);
    virtual void drawParagraphWithCursor(const void* text, int x1, int y1, int x2, int y2, int alignment,
                                         int scrollX, int scrollY, float spacing, int cursorIndex,
                                         KTextDrawCallback callback, void* userValue, float lineHeight);
    virtual bool locateParagraphCursor(const void* text, int x1, int y1, int x2, int y2, int alignment,
                                       int scrollX, int scrollY, float spacing, int cursorIndex, int* outX1,
                                       int* outY1, int* outX2, int* outY2, float lineHeight);
    virtual int hitTestParagraph(const void* text, int x1, int y1, int x2, int y2, int alignment, int scrollX,
                                 int scrollY, float spacing, int px, int py, float lineHeight);

    // Reads one character at *position (in code units) and moves it: forward
    // past the character, backward onto the first unit of the one before.
    static int decodeChar(int* position, const void* text, int encoding, bool forward);
    // Characters before the terminator; encoding 0-5.
    static int textLength(const void* text, int encoding);
    // The position of the terminator, in code units.
    static int endOfText(const void* text, int encoding);
    // The paragraph layout shared by both faces. inX/inY carry the point of a
    // hit test in and the located left and top out.
    static float layoutParagraph(KTextFace* face, int encoding, const void* text, float x1, float y, float x2,
                                 float y2, int alignment, int scrollX, int scrollY, float spacing, float lineHeight,
                                 float lineSpacing, int mode, int* cursorOrResult, KTextDrawCallback callback,
                                 void* userValue, float* inX, float* inY, float* outX2, float* outBottom,
                                 bool* found);

    // The one batch all glyphs of all faces are drawn through; null until
    // something creates it and again after the game window is deleted.
    static KBatch* sharedBatch;
    // Creates the shared batch (200 quads, current renderer) when missing.
    static KBatch* createSharedBatch();

    // Rounds to the nearest pixel, halves up.
    static float roundHalfUp(float value);

protected:
    // Settings both faces keep; colour and blending also go to their pages.
    float Opacity = 1.0f;
    int32_t BlendMode = 1;
    float Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float SpaceExtra = 0.0f;
    float LineSpacing = 0.0f;
    KGraphic* Pages[KTEXT_MAXPAGES] = {};

    // A face with nothing to draw from (no glyph table, no font) skips the
    // paragraph operations.
    virtual bool hasGlyphSource() = 0;
    // Places the character with the given code, the index-th of its text;
    // false when it has no glyph.
    virtual bool placeGlyph(int code, int index, float spacing, KTextPlacedGlyph* out) = 0;

    // The shared walks over a line, with the face's placement. roundPen:
    // glyphs sit on whole pixels; roundLeft: located edges are whole pixels.
    void drawLineWithCursor(const void* text, float clipX1, float clipY1, float clipX2, float clipY2, float x,
                            float y, float spacing, int cursorIndex, KTextDrawCallback callback, void* userValue,
                            int encoding, bool roundPen);
    bool locateInLine(const void* text, float start, float fail, float spacing, int index, int encoding,
                      bool roundLeft, float* outX1, float* outX2);
    int hitTestInLine(const void* text, float start, float spacing, float px, bool clamp, int encoding);

    int resolveEncoding(int encoding) { return encoding < 0 ? getDefaultEncoding() : encoding; }

    // Collects glyph quads page by page: a change of picture ends the
    // running batch and begins the next. The last batch is left waiting, so
    // the next text of the same page joins its draw when nothing else drew
    // in between.
    class BatchRun {
    public:
        explicit BatchRun(KBatch* batch) : Batch(batch) {}
        ~BatchRun() { flush(); }
        BatchRun(const BatchRun&) = delete;
        BatchRun& operator=(const BatchRun&) = delete;
        void add(KGraphic* page, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                 float opacity, float centreX, float centreY);
        void flush();

    private:
        KBatch* Batch;
        KGraphic* Current = nullptr;
    };
};
