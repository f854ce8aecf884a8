// Whole-file reads for the server's JSON inputs (config, seed lists, submitted lists).
#pragma once

#include <string>

namespace hg::server {

bool ReadTextFile(const std::string& path, std::string* text);

}  // namespace hg::server
