#pragma once

#include <QByteArrayView>
#include <QImage>

namespace tallimo {

// Decodes a JPEG file held in memory with libjpeg into an RGB image. A file that does not
// decode cleanly (damaged, cut short, not a JPEG, larger than kMaxJpegSide on a side) gives
// a null image.
inline constexpr int kMaxJpegSide = 4096;
QImage DecodeJpeg(QByteArrayView bytes);

} // namespace tallimo
