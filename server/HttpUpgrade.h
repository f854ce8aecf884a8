// A connection the HTTP layer hands over whole (a WebSocket upgrade): the stream, what was read
// past the request's header, the request and the client's address. The HTTP server keeps the
// connection's place in its caps until the handler's coroutine returns.
#pragma once

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <string>

#include "HttpMessage.h"

namespace hg::server {

struct HttpUpgrade {
  boost::beast::tcp_stream stream;
  boost::beast::flat_buffer buffer;
  HttpRequest request;
  std::string address;  // the same client address the HTTP caps and logs use
};

class UpgradeHandler {
 public:
  virtual ~UpgradeHandler() = default;
  // Runs on the connection's own thread for as long as the connection lives.
  virtual boost::asio::awaitable<void> Serve(HttpUpgrade& connection) = 0;
};

}  // namespace hg::server
