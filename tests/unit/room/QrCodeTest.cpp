// The join link's QR code: the error correction matches the standard's worked example, and codes
// of links short and long read back through a real decoder (zbarimg, from zbar-tools) as the text
// they carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "room/QrCode.h"

namespace hg {
namespace {

TEST(QrCodeTest, ErrorCorrectionOfTheWorkedExample) {
  // "HELLO WORLD" at 1-M: its 16 data codewords and their 10 error correction codewords.
  const std::vector<unsigned char> data = {32, 91, 11,  120, 209, 114, 220, 77,
                                           67, 64, 236, 17,  236, 17,  236, 17};
  const std::vector<unsigned char> ecc = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
  EXPECT_EQ(QrErrorCorrection(data, 10), ecc);
}

std::string Decode(const QrCode& code, const std::filesystem::path& file) {
  const int scale = 4, side = (code.size + 8) * scale;
  std::ofstream out(file);
  out << "P1\n" << side << " " << side << "\n";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) out << (code.Dark(y / scale - 4, x / scale - 4) ? "1 " : "0 ");
    out << "\n";
  }
  out.close();
  std::string command = "zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "(no zbarimg)";
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(QrCodeTest, LinksReadBackThroughADecoder) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hg-qr-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string links[] = {
      "https://hushgrove.example/join/K7QW3M",
      "http://192.168.1.20:8080/join/ABCDEF",
      "https://a-rather-long-host-name.of-some.table-room.example.org/join/XY23Z9",
      std::string("https://example.org/join/K7QW3M?") + std::string(120, 'q'),
      std::string(210, 'w'),
  };
  int lastVersion = 0;
  for (const std::string& link : links) {
    const QrCode code = EncodeQr(link);
    ASSERT_GT(code.version, 0) << link;
    EXPECT_EQ(code.size, 17 + 4 * code.version);
    EXPECT_GE(code.version, lastVersion);
    lastVersion = code.version;
    EXPECT_EQ(Decode(code, dir / "code.pbm"), link) << "version " << code.version;
  }
  EXPECT_EQ(lastVersion, 10);
  EXPECT_EQ(EncodeQr(std::string(300, 'x')).version, 0);
  const std::string url = QrSvgDataUrl(EncodeQr(links[0]));
  EXPECT_EQ(url.rfind("data:image/svg+xml,%3Csvg", 0), 0u);
  EXPECT_EQ(url.find_first_of("<>#\""), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hg
