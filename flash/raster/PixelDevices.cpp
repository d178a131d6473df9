// The three pixel formats' span fillers are compiled here once.
#include "flash/raster/Bgr24Device.h"
#include "flash/raster/Rgb565Device.h"
#include "flash/raster/Xrgb32Device.h"

namespace swf {

template class PixelDevice<Rgb565Format>;
template class PixelDevice<Bgr24Format>;
template class PixelDevice<Xrgb32Format>;

}  // namespace swf
