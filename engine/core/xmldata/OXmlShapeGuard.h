#pragma once

// TinyXML's parser recurses once per nesting level and checks every new
// attribute against all earlier ones of its element, so a deeply nested text
// crashes it and a crowded element keeps it busy for minutes. One linear scan
// turns such texts away before the parser sees them.
//
// The scan reads tags as the parser does and never finds fewer levels or
// attributes than it would; it may find more in texts the parser refuses.

constexpr int kXmlMaxDepth = 256;
constexpr int kXmlMaxAttributes = 4096;

struct sXmlShapeFault {
    const char* Desc = nullptr;
    // Of the offending element's '<', counted from 1 as the parser counts.
    int Row = 0;
    int Col = 0;
};

// True when the text stays within both limits; otherwise fills the fault.
bool CheckXmlShape(const char* text, sXmlShapeFault* fault);
