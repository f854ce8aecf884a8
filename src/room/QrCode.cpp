// QR code encoding (byte mode, level M) and its SVG drawing.
#include "room/QrCode.h"

#include <algorithm>
#include <cstdlib>

namespace hg {
namespace {

// Level M per version: error correction codewords per block, then the blocks of the two groups
// (count, data codewords each).
struct VersionM {
  int ecPerBlock, blocks1, data1, blocks2, data2;
};
// Indexed by version - 1. Version 8 is {22, 2, 38, 2, 39}: 2 * 38 + 2 * 39 = 154 data codewords
// and 4 * 22 = 88 for error correction.
constexpr VersionM kVersions[] = {
    {10, 1, 16, 0, 0},  {16, 1, 28, 0, 0},  {26, 1, 44, 0, 0}, {18, 2, 32, 0, 0},
    {24, 2, 43, 0, 0},  {16, 4, 27, 0, 0},  {18, 4, 31, 0, 0}, {22, 2, 38, 2, 39},
    {22, 3, 36, 2, 37}, {26, 4, 43, 1, 44},
};
// Alignment pattern centers besides the 6 that every version from 2 on shares; zeros are filler.
// Version 7 has 6, 22 and 38.
constexpr int kAlign[][3] = {{0, 0, 0},  {18, 0, 0},  {22, 0, 0},  {26, 0, 0},  {30, 0, 0},
                             {34, 0, 0}, {22, 38, 0}, {24, 42, 0}, {26, 46, 0}, {28, 50, 0}};

int DataCodewords(const VersionM& v) {
  return v.blocks1 * v.data1 + v.blocks2 * v.data2;
}

// Product in GF(256), taking the bits of b from the top. Each shift that pushes a bit past bit 7
// is reduced by 0x11D, so the result stays a byte: 0x80 times 2 gives 0x100 ^ 0x11D = 0x1D.
unsigned char Multiply(unsigned char a, unsigned char b) {
  int product = 0;
  for (int bit = 7; bit >= 0; --bit) {
    product = (product << 1) ^ ((product >> 7) * 0x11D);
    product ^= ((b >> bit) & 1) * a;
  }
  return static_cast<unsigned char>(product);
}

// Set is for function patterns: it marks the module fixed, which keeps data and masks off it. Data
// bits are written straight to dark, so they stay unfixed and can be masked.
class Matrix {
 public:
  explicit Matrix(int size)
      : size(size), dark(size, std::vector<bool>(size)), fixed(size, std::vector<bool>(size)) {}
  void Set(int x, int y, bool on) {
    dark[y][x] = on;
    fixed[y][x] = true;
  }
  int size;
  std::vector<std::vector<bool>> dark, fixed;  // [y][x]
};

// Works on distance rings around the center: ring 2 is light inside the pattern, ring 4 is the
// light separator. The separator falls outside the matrix on the border sides, hence the bounds
// check.
void Finder(Matrix& m, int cx, int cy) {
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= m.size || y >= m.size) continue;
      const int d = std::max(std::abs(dx), std::abs(dy));
      m.Set(x, y, d != 2 && d != 4);
    }
}

// A dark center, a light ring and a dark border. All centers are even, so a pattern lying on a
// timing line agrees with its alternation.
void Alignment(Matrix& m, int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      m.Set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

// Five data bits followed by their 10-bit BCH remainder, XORed with a fixed pattern so that they
// are not all light: mask 0 gives exactly 0x5412.
void FormatBits(Matrix& m, int mask) {
  const int data = (0 << 3) | mask;  // level M is 00
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  const int bits = ((data << 10) | rem) ^ 0x5412;
  auto bit = [&](int i) { return ((bits >> i) & 1) != 0; };
  const int n = m.size;
  // The first copy bends around the top left finder and steps over row 6 and column 6, which
  // belong to the timing lines.
  for (int i = 0; i <= 5; ++i) m.Set(8, i, bit(i));
  m.Set(8, 7, bit(6));
  m.Set(8, 8, bit(7));
  m.Set(7, 8, bit(8));
  for (int i = 9; i < 15; ++i) m.Set(14 - i, 8, bit(i));
  // The second copy is split: bits 0 to 7 run left from the right edge, bits 8 to 14 run down to
  // the bottom edge.
  for (int i = 0; i < 8; ++i) m.Set(n - 1 - i, 8, bit(i));
  for (int i = 8; i < 15; ++i) m.Set(8, n - 15 + i, bit(i));
  m.Set(8, n - 8, true);  // the dark module
}

// Versions from 7 on carry their number, six bits and a 12-bit BCH remainder, in two transposed 3
// by 6 blocks beside the top right and bottom left finders. Version 7 has side 45, so its bit 0
// lands at (34, 0) and (0, 34).
void VersionBits(Matrix& m, int version) {
  if (version < 7) return;
  int rem = version;
  for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
  const long bits = (static_cast<long>(version) << 12) | rem;
  for (int i = 0; i < 18; ++i) {
    const bool on = ((bits >> i) & 1) != 0;
    const int a = m.size - 11 + i % 3, b = i / 3;
    m.Set(a, b, on);
    m.Set(b, a, on);
  }
}

Matrix FunctionPatterns(int version) {
  Matrix m(17 + 4 * version);
  const int n = m.size;
  // The timing lines run the whole side and go first, because the finders must overwrite their
  // ends.
  for (int i = 0; i < n; ++i) {
    m.Set(6, i, i % 2 == 0);
    m.Set(i, 6, i % 2 == 0);
  }
  Finder(m, 3, 3);
  Finder(m, n - 4, 3);
  Finder(m, 3, n - 4);
  std::vector<int> centers;
  if (version > 1) {
    centers.push_back(6);
    for (int c : kAlign[version - 1])
      if (c) centers.push_back(c);
  }
  for (size_t i = 0; i < centers.size(); ++i)
    for (size_t j = 0; j < centers.size(); ++j) {
      // Three of the center pairs fall on finders and are skipped. Version 2 has centers 6 and 18,
      // which leaves only (18, 18).
      const bool onFinder = (i == 0 && j == 0) || (i == 0 && j == centers.size() - 1) ||
                            (i == centers.size() - 1 && j == 0);
      if (!onFinder) Alignment(m, centers[i], centers[j]);
    }
  FormatBits(m, 0);  // reserves the areas; drawn again with the chosen mask
  VersionBits(m, version);
  return m;
}

// True where the mask flips a module; x is the column and y the row. Callers must leave out fixed
// modules themselves.
bool MaskBit(int mask, int x, int y) {
  switch (mask) {
    case 0:
      return (x + y) % 2 == 0;
    case 1:
      return y % 2 == 0;
    case 2:
      return x % 3 == 0;
    case 3:
      return (x + y) % 3 == 0;
    case 4:
      return (x / 3 + y / 2) % 2 == 0;
    case 5:
      // Both remainders must be zero, so this flips where x * y is a multiple of 6.
      return x * y % 2 + x * y % 3 == 0;
    case 6:
      return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
      return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

// The standard penalty: runs of five or more, 2x2 blocks, finder-like patterns, dark balance.
long Penalty(const Matrix& m) {
  const int n = m.size;
  long score = 0;
  auto at = [&](int a, int b, bool rows) { return rows ? m.dark[a][b] : m.dark[b][a]; };
  for (int pass = 0; pass < 2; ++pass) {
    const bool rows = pass == 0;
    for (int a = 0; a < n; ++a) {
      int run = 1;
      // Goes one past the end so that a run touching the edge is closed and scored too.
      for (int b = 1; b <= n; ++b) {
        if (b < n && at(a, b, rows) == at(a, b - 1, rows)) {
          ++run;
          continue;
        }
        // A run of five scores 3 and each further module one more.
        if (run >= 5) score += run - 2;
        run = 1;
      }
      for (int b = 0; b + 6 < n; ++b) {
        const bool p[7] = {at(a, b, rows),     at(a, b + 1, rows), at(a, b + 2, rows),
                           at(a, b + 3, rows), at(a, b + 4, rows), at(a, b + 5, rows),
                           at(a, b + 6, rows)};
        if (!(p[0] && !p[1] && p[2] && p[3] && p[4] && !p[5] && p[6])) continue;
        bool lightBefore = true, lightAfter = true;
        for (int k = 1; k <= 4; ++k) {
          // Positions outside the matrix count as light, so a pattern at the edge can score. Four
          // light modules on either side are enough, and both sides together still score 40 once.
          lightBefore = lightBefore && (b - k < 0 || !at(a, b - k, rows));
          lightAfter = lightAfter && (b + 6 + k >= n || !at(a, b + 6 + k, rows));
        }
        if (lightBefore || lightAfter) score += 40;
      }
    }
  }
  int darkCount = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      darkCount += m.dark[y][x];
      // Overlapping blocks count separately: a 3x3 area of one color holds four and scores 12.
      if (x + 1 < n && y + 1 < n && m.dark[y][x] == m.dark[y][x + 1] &&
          m.dark[y][x] == m.dark[y + 1][x] && m.dark[y][x] == m.dark[y + 1][x + 1])
        score += 3;
    }
  const long total = static_cast<long>(n) * n;
  // Ten points for each full 5% the dark share is away from half. With 265 dark of 441: |5300 -
  // 4410| / 441 = 2, so 20 points.
  score += 10 * (std::labs(darkCount * 20L - total * 10L) / total);
  return score;
}

}  // namespace

// The remainder of dividing the data by the generator polynomial. count must be at least 1, since
// the last generator entry and the first remainder entry are accessed unconditionally.
std::vector<unsigned char> QrErrorCorrection(const std::vector<unsigned char>& data, int count) {
  // The generator polynomial (x - a^0)(x - a^1)...(x - a^(count-1)), leading term left out.
  std::vector<unsigned char> generator(static_cast<size_t>(count));
  // Coefficients are stored highest power first, so this is the constant polynomial 1.
  generator[static_cast<size_t>(count - 1)] = 1;
  unsigned char root = 1;
  for (int i = 0; i < count; ++i) {
    // Multiplies the generator by (x - root) in place. Going upward matters, as each entry needs
    // its right neighbor's old value. For count 2 it goes {0, 1}, {1, 1}, {3, 2}.
    for (int j = 0; j < count; ++j) {
      generator[static_cast<size_t>(j)] = Multiply(generator[static_cast<size_t>(j)], root);
      if (j + 1 < count) generator[static_cast<size_t>(j)] ^= generator[static_cast<size_t>(j + 1)];
    }
    root = Multiply(root, 2);
  }
  std::vector<unsigned char> remainder(static_cast<size_t>(count));
  for (unsigned char byte : data) {
    // One step of long division: the factor cancels the leading coefficient, which the shift then
    // drops, so the generator's leading 1 need not be stored.
    const unsigned char factor = byte ^ remainder[0];
    remainder.erase(remainder.begin());
    remainder.push_back(0);
    for (int j = 0; j < count; ++j)
      remainder[static_cast<size_t>(j)] ^= Multiply(generator[static_cast<size_t>(j)], factor);
  }
  return remainder;
}

QrCode EncodeQr(const std::string& text) {
  QrCode code;
  int version = 0;
  for (int v = 1; v <= 10 && !version; ++v) {
    const int countBits = v < 10 ? 8 : 16;
    // Takes the smallest version that holds the mode, the count and the bytes. Version 1 has 128
    // bits: 14 bytes need 124 and fit, 15 need 132 and move on to version 2.
    if (4 + countBits + 8 * static_cast<int>(text.size()) <= DataCodewords(kVersions[v - 1]) * 8)
      version = v;
  }
  if (!version) return code;
  const VersionM& spec = kVersions[version - 1];
  const int capacity = DataCodewords(spec);

  // The bit stream: mode, count, bytes, terminator, padding.
  std::vector<bool> bits;
  auto put = [&](unsigned value, int length) {
    for (int i = length - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0);
  };
  put(4, 4);
  put(static_cast<unsigned>(text.size()), version < 10 ? 8 : 16);
  for (unsigned char c : text) put(c, 8);
  // Mode and count leave the stream four bits into a byte, so the four terminator zeros complete
  // it.
  put(0, std::min(4, capacity * 8 - static_cast<int>(bits.size())));
  while (bits.size() % 8) bits.push_back(false);
  std::vector<unsigned char> data;
  for (size_t i = 0; i < bits.size(); i += 8) {
    unsigned char byte = 0;
    for (size_t j = 0; j < 8; ++j) byte = static_cast<unsigned char>(byte << 1 | bits[i + j]);
    data.push_back(byte);
  }
  for (bool flip = false; static_cast<int>(data.size()) < capacity; flip = !flip)
    data.push_back(flip ? 0x11 : 0xEC);

  // Blocks, their error correction, and both interleaved.
  std::vector<std::vector<unsigned char>> blocks, ecc;
  size_t at = 0;
  for (int b = 0; b < spec.blocks1 + spec.blocks2; ++b) {
    const int length = b < spec.blocks1 ? spec.data1 : spec.data2;
    blocks.emplace_back(data.begin() + static_cast<long>(at),
                        data.begin() + static_cast<long>(at + static_cast<size_t>(length)));
    at += static_cast<size_t>(length);
    ecc.push_back(QrErrorCorrection(blocks.back(), spec.ecPerBlock));
  }
  std::vector<unsigned char> codewords;
  // Takes one codeword from each block in turn; blocks that have run out are passed over. In
  // version 8 the 39th round draws only from the two longer blocks.
  for (int i = 0; i < std::max(spec.data1, spec.data2); ++i)
    for (const auto& block : blocks)
      if (i < static_cast<int>(block.size())) codewords.push_back(block[static_cast<size_t>(i)]);
  for (int i = 0; i < spec.ecPerBlock; ++i)
    for (const auto& block : ecc) codewords.push_back(block[static_cast<size_t>(i)]);

  // Placed in the zigzag of two-module columns from the bottom right, skipping the timing column.
  Matrix base = FunctionPatterns(version);
  const int n = base.size;
  size_t bit = 0;
  for (int right = n - 1; right >= 1; right -= 2) {
    // Shifts the remaining pairs left past the timing column: in version 1 they start at 20, 18,
    // ... 8, then 5, 3, 1.
    if (right == 6) right = 5;
    for (int vert = 0; vert < n; ++vert)
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        // The side is always 1 more than a multiple of 4, so the first pair runs upward and the
        // direction then alternates.
        const bool upward = ((right + 1) & 2) == 0;
        const int y = upward ? n - 1 - vert : vert;
        if (base.fixed[y][x]) continue;
        // Modules left after the last bit stay light here, but are still masked like data.
        if (bit < codewords.size() * 8)
          base.dark[y][x] = ((codewords[bit >> 3] >> (7 - (bit & 7))) & 1) != 0;
        ++bit;
      }
  }

  long best = -1;
  for (int mask = 0; mask < 8; ++mask) {
    Matrix m = base;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (!base.fixed[y][x] && MaskBit(mask, x, y)) m.dark[y][x] = !m.dark[y][x];
    // Must come before the penalty: the format bits name this mask to the reader and count in its
    // score.
    FormatBits(m, mask);
    const long penalty = Penalty(m);
    // On a tie the lower mask number stays.
    if (best >= 0 && penalty >= best) continue;
    best = penalty;
    code.version = version;
    code.size = n;
    code.mask = mask;
    code.dark = m.dark;
  }
  return code;
}

std::string QrSvgDataUrl(const QrCode& code) {
  // A text that did not fit gives an empty string, so callers can test for that.
  if (!code.version) return "";
  const int side = code.size + 8;
  std::string path;
  // Each dark module is a unit square moved by the quiet zone: row 0, column 0 becomes M4
  // 4h1v1h-1z.
  for (int y = 0; y < code.size; ++y)
    for (int x = 0; x < code.size; ++x)
      if (code.Dark(y, x))
        path += "M" + std::to_string(x + 4) + " " + std::to_string(y + 4) + "h1v1h-1z";
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " +
                          std::to_string(side) + " " + std::to_string(side) +
                          "' shape-rendering='crispEdges'><rect width='100%' height='100%' "
                          "fill='#fff'/><path fill='#000' d='" +
                          path + "'/></svg>";
  // Only the characters a data URL needs escaped appear in the drawing.
  std::string url = "data:image/svg+xml,";
  for (char c : svg) {
    if (c == '<')
      url += "%3C";
    else if (c == '>')
      url += "%3E";
    else if (c == '#')
      url += "%23";
    else
      url += c;
  }
  return url;
}

}  // namespace hg
