// The debug log's sink.
#include "platform/Log.h"

#include <utility>

namespace hg {

// Passes log lines to one replaceable sink and gives the levels printable names.
const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

namespace log {
namespace {
// A function-local static is built on first use, so even static initializers can log or install a
// sink.
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
}  // namespace

Sink SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Write(LogLevel level, const std::string& text) {
  if (CurrentSink()) CurrentSink()(level, text);
}
}  // namespace log

}  // namespace hg
