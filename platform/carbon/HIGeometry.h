#pragma once
// Geometry of the toolbox: QuickDraw's integer rectangle and HIToolbox's
// floating-point points, sizes and rectangles (CGFloat is double here).

#include "platform/corefoundation/MacTypes.h"

using CGFloat = double;

struct HIPoint {
    CGFloat x;
    CGFloat y;
};
struct HISize {
    CGFloat width;
    CGFloat height;
};
struct HIRect {
    HIPoint origin;
    HISize size;
};

// QuickDraw's rectangle, in whole pixels.
struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};

struct Float32Point {
    Float32 x;
    Float32 y;
};
