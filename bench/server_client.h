// A small keep-alive HTTP/1.1 client for the server benchmarks (Beast, blocking, error codes).
#pragma once

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <string>
#include <utility>
#include <vector>

namespace hg::bench {

class KeepAliveClient {
 public:
  explicit KeepAliveClient(int port) : port_(port) {}

  // The status of GET `target`, or -1 when the connection failed; reconnects when needed.
  int Get(const std::string& target,
          const std::vector<std::pair<std::string, std::string>>& headers, size_t* bodyBytes) {
    namespace http = boost::beast::http;
    boost::system::error_code error;
    if (!connected_) {
      stream_.socket().close(error);
      const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                                    static_cast<uint16_t>(port_));
      stream_.connect(endpoint, error);
      if (error) return -1;
      stream_.socket().set_option(boost::asio::ip::tcp::no_delay(true), error);
      connected_ = true;
    }
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, "127.0.0.1");
    for (const auto& [name, value] : headers) request.set(name, value);
    http::write(stream_, request, error);
    http::response<http::string_body> response;
    if (!error) http::read(stream_, buffer_, response, error);
    if (error) {
      connected_ = false;
      return -1;
    }
    if (!response.keep_alive()) connected_ = false;
    *bodyBytes = response.body().size();
    return static_cast<int>(response.result_int());
  }

 private:
  int port_;
  boost::asio::io_context io_;
  boost::beast::tcp_stream stream_{io_};
  boost::beast::flat_buffer buffer_;
  bool connected_ = false;
};

}  // namespace hg::bench
