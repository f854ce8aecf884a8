// A Beast request parser that fills our HttpRequest directly and stops at the field-count cap
// (Beast itself caps only the header's size).
#pragma once

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <boost/beast/http/basic_parser.hpp>

#include "HttpMessage.h"

namespace hg::server {

class RequestParser : public boost::beast::http::basic_parser<true> {
 public:
  explicit RequestParser(size_t maxFields) : maxFields_(maxFields) {}

  bool TooManyFields() const { return tooManyFields_; }
  unsigned get_version() const { return version_; }
  HttpRequest TakeRequest() { return std::move(request_); }

 private:
  using error_code = boost::system::error_code;
  using string_view = boost::beast::string_view;
  using field = boost::beast::http::field;
  using verb = boost::beast::http::verb;

  void on_request_impl(verb, string_view method, string_view target, int version,
                       error_code&) override {
    request_.method.assign(method.data(), method.size());
    request_.target.assign(target.data(), target.size());
    version_ = static_cast<unsigned>(version);
  }
  void on_response_impl(int, string_view, int, error_code&) override {}
  void on_field_impl(field, string_view name, string_view value, error_code& ec) override {
    if (request_.headers.size() >= maxFields_) {
      tooManyFields_ = true;
      ec = boost::beast::http::error::header_limit;
      return;
    }
    request_.headers.emplace_back(std::string(name.data(), name.size()),
                                  std::string(value.data(), value.size()));
  }
  void on_header_impl(error_code&) override {}
  // Bodies are refused before they are read; these run only if a caller reads one anyway.
  void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code& ec) override {
    ec = boost::beast::http::error::body_limit;
  }
  std::size_t on_body_impl(string_view, error_code& ec) override {
    ec = boost::beast::http::error::body_limit;
    return 0;
  }
  void on_chunk_header_impl(std::uint64_t, string_view, error_code& ec) override {
    ec = boost::beast::http::error::body_limit;
  }
  std::size_t on_chunk_body_impl(std::uint64_t, string_view, error_code& ec) override {
    ec = boost::beast::http::error::body_limit;
    return 0;
  }
  void on_finish_impl(error_code&) override {}

  const size_t maxFields_;
  bool tooManyFields_ = false;
  unsigned version_ = 11;
  HttpRequest request_;
};

}  // namespace hg::server
