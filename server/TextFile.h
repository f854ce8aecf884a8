// Whole-file reads for the server's JSON inputs (config, seed lists, submitted lists).
#pragma once

#include <string>

namespace hushgrove::server {

bool ReadTextFile(const std::string& path, std::string* text);

}  // namespace hushgrove::server
