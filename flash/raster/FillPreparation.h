#pragma once
#include "flash/raster/FillStyle.h"
#include "flash/records/AffineMatrix.h"
#include "flash/records/ColorTransform.h"

namespace swf {

class GraphicDevice;

// Readies a fill style array for one draw: solid colours get the colour
// transform and their device pixel, gradients a 256-entry ramp and a matrix
// from device pixels to 16.16 ramp positions, bitmaps a device colour
// table, a matrix from device pixels to 16.16 texels and, with both an
// alpha plane and a transform, an alpha table. m maps shape twips to
// device sub-pixels.
void prepareFills(GraphicDevice* device, const AffineMatrix& m, const ColorTransform* cxform,
                  FillStyle* fills, int count);
// Releases what prepareFills made.
void releaseFills(GraphicDevice* device, FillStyle* fills, int count);

// The ramp of one gradient (null without memory). Every entry starts as the
// first record's colour, so ramps whose records define no entry (one
// record, equal or falling ratios) hold that colour instead of garbage.
// Sets hasAlpha. count must be at least 1.
GradientRamp* buildGradientRamp(GraphicDevice* device, GradientFill* g,
                                const ColorTransform* cxform);

}  // namespace swf
