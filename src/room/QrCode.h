// A QR code of a short text (the table's join link), for the narrator's screen to show so that
// phones open the link by pointing their camera at it: byte mode, error correction level M,
// versions 1 to 10 (up to 213 bytes), the mask with the lowest penalty. Drawn as a small SVG the
// screen shows as an image (a data URL), so no picture is downloaded.
#pragma once

#include <string>
#include <vector>

namespace hg {

struct QrCode {
  int version = 0;  // 0: the text did not fit
  int size = 0;     // modules per side: 17 + 4 * version
  int mask = 0;
  std::vector<std::vector<bool>> dark;  // [row][column]

  bool Dark(int row, int column) const {
    return row >= 0 && column >= 0 && row < size && column < size &&
           dark[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
};

QrCode EncodeQr(const std::string& text);

// The code as an SVG data URL: dark modules on white with the four-module quiet zone.
std::string QrSvgDataUrl(const QrCode& code);

// Reed-Solomon error correction codewords of `data` (GF(256), polynomial 0x11D), `count` of them.
std::vector<unsigned char> QrErrorCorrection(const std::vector<unsigned char>& data, int count);

}  // namespace hg
