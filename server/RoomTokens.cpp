// Room codes and tokens over OpenSSL's CSPRNG, HMAC-SHA256 and SHA-256.
#include "RoomTokens.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdlib>

#include "Crypto.h"

namespace hg::server {

namespace {

// A token's 32 raw bytes are the nonce followed by the MAC. In base64url that makes 43 characters:
// 42 full groups of 6 bits and one for the last 4.
constexpr size_t kNonceBytes = 16;
constexpr size_t kMacBytes = 16;
constexpr std::string_view kHostTokenLabel = "hushgrove room host v1";
constexpr std::string_view kSeatTokenLabel = "hushgrove room seat v1";
constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  // Without the CSPRNG no code or token is safe to hand out.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    abort();
  }
  return bytes;
}

// Writes no "=" padding. The single byte 255 gives "_" from its top 6 bits, then "w" from the
// remaining 2 bits shifted up to 110000, which is 48.
std::string Base64Url(std::string_view bytes) {
  std::string text;
  unsigned bits = 0;
  int held = 0;
  for (unsigned char byte : bytes) {
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text += kBase64Url[(bits >> held) & 63];
    }
  }
  if (held > 0) text += kBase64Url[(bits << (6 - held)) & 63];
  return text;
}

// Padding is refused, since "=" is not in the alphabet. Fewer than 8 bits left at the end are
// dropped, so "_w" gives back the one byte 255. On failure `bytes` may hold a partial result.
bool FromBase64Url(std::string_view text, std::string* bytes) {
  bytes->clear();
  unsigned bits = 0;
  int held = 0;
  for (char c : text) {
    const size_t value = kBase64Url.find(c);
    if (value == std::string_view::npos) return false;
    bits = (bits << 6) | static_cast<unsigned>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      *bytes += static_cast<char>((bits >> held) & 255);
    }
  }
  return true;
}

}  // namespace

std::string NewRoomCode() {
  const size_t alphabet = kRoomCodeAlphabet.size();
  // Bytes at or above the last whole multiple of the alphabet are drawn again, so every
  // character is equally likely.
  const unsigned limit = static_cast<unsigned>(256 - 256 % alphabet);
  std::string code;
  // With 31 characters the limit is 248: byte 40 gives index 9, "B", while 250 is skipped. Skipped
  // bytes can leave the code short, so another batch is drawn until it is full.
  while (code.size() < kRoomCodeLength) {
    for (unsigned char byte : RandomBytes(kRoomCodeLength)) {
      if (byte < limit && code.size() < kRoomCodeLength) code += kRoomCodeAlphabet[byte % alphabet];
    }
  }
  return code;
}

// `code` is written only on success. The length must match exactly, so surrounding spaces are
// refused too.
bool ParseRoomCode(std::string_view text, std::string* code) {
  if (text.size() != kRoomCodeLength) return false;
  std::string upper;
  for (char c : text) {
    const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (kRoomCodeAlphabet.find(u) == std::string_view::npos) return false;
    upper += u;
  }
  *code = std::move(upper);
  return true;
}

RoomKey::RoomKey(std::string_view secret)
    : key_(secret.empty() ? RandomBytes(32) : std::string(secret)) {}

std::string RoomKey::Sign(std::string_view label, std::string_view code,
                          std::string_view nonce) const {
  // The NUL ends the label, so label and code cannot run together. The nonce needs no separator
  // because both callers pass exactly kNonceBytes.
  std::string message(label);
  message += '\0';
  message += code;
  message += nonce;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
  // Only the first 16 of the 32 HMAC-SHA256 bytes are kept; Verify relies on the same cut.
  return std::string(reinterpret_cast<const char*>(mac), kMacBytes);
}

std::string RoomKey::Issue(std::string_view label, std::string_view code) const {
  const std::string nonce = RandomBytes(kNonceBytes);
  return Base64Url(nonce + Sign(label, code, nonce));
}

// The token carries its own nonce, so nothing is stored per token: the MAC is computed again from
// label, code and that nonce. A token for another code, or one issued under the other label, does
// not match. The length limit comes first, so a long text is never decoded.
bool RoomKey::Verify(std::string_view label, std::string_view code, std::string_view token) const {
  std::string bytes;
  if (token.size() > 64 || !FromBase64Url(token, &bytes) ||
      bytes.size() != kNonceBytes + kMacBytes) {
    return false;
  }
  const std::string_view nonce = std::string_view(bytes).substr(0, kNonceBytes);
  return ConstantTimeEquals(std::string_view(bytes).substr(kNonceBytes), Sign(label, code, nonce));
}

std::string RoomKey::IssueHostToken(std::string_view code) const {
  return Issue(kHostTokenLabel, code);
}

bool RoomKey::IsHostToken(std::string_view code, std::string_view token) const {
  return Verify(kHostTokenLabel, code, token);
}

std::string RoomKey::IssueSeatToken(std::string_view code) const {
  return Issue(kSeatTokenLabel, code);
}

bool RoomKey::IsSeatToken(std::string_view code, std::string_view token) const {
  return Verify(kSeatTokenLabel, code, token);
}

std::string SeatKeyOf(std::string_view seatToken) {
  return Sha256Hex(seatToken, 64);
}

// Checks the form only, not that such a seat exists. Upper-case hex is refused.
bool IsSeatKey(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace hg::server
