// The app's word rule for a list's words, applied to lists before the service stores them so
// that every list it offers can be saved on a device.
// The app keeps the same rule with its word list record; this copy lives here until the
// server links it from there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hushgrove::server {

// Splits at commas and line feeds, trims each piece, drops empty pieces and pieces longer than
// 20 characters, and drops repeats (exact comparison), keeping the first occurrence's place.
std::vector<std::string> CleanWords(std::string_view input);

// At least five distinct words remain after cleaning.
bool IsWordListValid(std::string_view input);

// At least two characters, not trimmed.
bool IsListNameValid(std::string_view listName);

// Characters (code points) of UTF-8 text.
size_t CharacterCount(std::string_view utf8);

}  // namespace hushgrove::server
