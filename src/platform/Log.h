// The debug log: information, warning and error lines. A backend installs a sink; without one the
// lines go nowhere. Texts are the system's own fixed English lines.
#pragma once

#include <functional>
#include <string>

namespace hg {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

namespace log {
using Sink = std::function<void(LogLevel, const std::string&)>;
// Installs the sink and returns the previous one.
Sink SetSink(Sink sink);
void Write(LogLevel level, const std::string& text);
inline void Info(const std::string& text) {
  Write(LogLevel::Info, text);
}
inline void Warning(const std::string& text) {
  Write(LogLevel::Warning, text);
}
inline void Error(const std::string& text) {
  Write(LogLevel::Error, text);
}
}  // namespace log

}  // namespace hg
