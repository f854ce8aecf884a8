// Digests and comparisons the server needs: the content-pack authorization value, ETags, and a
// comparison of secrets that takes the same time whatever the input.
#pragma once

#include <string>
#include <string_view>

namespace hg::server {

// Standard Base64 (with fill characters) of the SHA-256 digest of the text's bytes.
std::string Sha256Base64(std::string_view text);

// The first `hexDigits` lower-case hex digits of the SHA-256 digest of the bytes.
std::string Sha256Hex(std::string_view bytes, size_t hexDigits);

// Compares without an early exit, so the time taken says nothing about where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace hg::server
