// Accepting, reading, limiting and writing with Boost.Beast and Asio coroutines. Every
// operation takes an error code instead of throwing; a connection ends by returning from its
// coroutine, which closes the socket and gives its place back to the caps.
#include "HttpServer.h"

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>
#include <thread>
#include <unordered_set>
#include <vector>

#include "ConnectionCaps.h"
#include "HttpUpgrade.h"
#include "RefusalLog.h"
#include "RequestParser.h"

namespace hg::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// A reply is written in pieces of at most this size, each within the send time-out.
constexpr size_t kWritePiece = 64 * 1024;
// What is read and thrown away after an error reply, so that the reply is not lost to a reset.
constexpr size_t kLingerBytes = 256 * 1024;
constexpr std::chrono::milliseconds kLingerTime{1000};
// An accept that fails for want of descriptors is retried after this pause.
constexpr std::chrono::milliseconds kAcceptRetry{50};
// On Stop, replies under way get this long to finish before the rest is dropped.
constexpr std::chrono::milliseconds kDrainTime{800};

// The connections of this thread's loop waiting for their next request, which a stop closes at
// once. One loop per thread, so the set needs no lock.
thread_local std::unordered_set<beast::tcp_stream*> idleConnections;

auto Awaitable(error_code& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

HttpReply PlainReply(int status) {
  HttpReply reply;
  reply.status = status;
  reply.SetText("", "text/plain; charset=utf-8");
  return reply;
}

}  // namespace

struct HttpServer::State {
  State(const HttpLimits& limitsIn, HttpHandler handlerIn)
      : limits(limitsIn),
        handler(std::move(handlerIn)),
        caps(limitsIn.maxConnections, limitsIn.maxConnectionsPerAddress) {}

  asio::awaitable<void> Accept();
  asio::awaitable<void> Serve(tcp::socket socket);
  asio::awaitable<void> Refuse(beast::tcp_stream& stream, int status, std::string_view reason,
                               const std::string& address);
  asio::awaitable<bool> Send(beast::tcp_stream& stream, const HttpReply& reply, unsigned version,
                             bool keepAlive, bool headOnly);
  asio::awaitable<void> LingerClose(beast::tcp_stream& stream);

  const HttpLimits limits;
  const HttpHandler handler;
  std::string upgradePath;
  UpgradeHandler* upgrade = nullptr;
  ConnectionCaps caps;
  RefusalLog log;
  // One event loop per thread, each running the connections handed to it: no loop is shared
  // between threads, so nothing in a connection needs a lock or a strand. Destroyed before the
  // caps and the log: pending connections give their places back on the way.
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::vector<std::thread> threads;
  size_t nextLoop = 0;
  // Set by Stop: no connection is kept alive any more, idle ones close.
  std::atomic<bool> draining{false};
  std::atomic<int> live{0};  // connections being served
};

asio::awaitable<void> HttpServer::State::Accept() {
  for (;;) {
    error_code error;
    // Connections go to the loops in turn.
    asio::io_context& loop = *loops[nextLoop++ % loops.size()];
    tcp::socket socket = co_await acceptor->async_accept(loop, Awaitable(error));
    if (error == asio::error::operation_aborted || !acceptor->is_open()) co_return;
    if (error) {
      // Out of descriptors or a connection reset before it was accepted: try again shortly.
      asio::steady_timer pause(*loops[0], kAcceptRetry);
      co_await pause.async_wait(Awaitable(error));
      continue;
    }
    auto executor = socket.get_executor();
    asio::co_spawn(executor, Serve(std::move(socket)), asio::detached);
  }
}

asio::awaitable<bool> HttpServer::State::Send(beast::tcp_stream& stream, const HttpReply& reply,
                                              unsigned version, bool keepAlive, bool headOnly) {
  http::response<http::span_body<const char>> response;
  response.version(version);
  response.result(static_cast<unsigned>(reply.status));
  for (const auto& [name, value] : reply.headers) response.set(name, value);
  response.keep_alive(keepAlive);
  const std::string_view body = reply.Body();
  const bool noBody = reply.status == 304 || reply.status == 204 || reply.status < 200;
  if (!noBody) response.content_length(body.size());
  if (!noBody && !headOnly && !reply.headersOnly) {
    response.body() = beast::span<const char>(body.data(), body.size());
  }
  http::response_serializer<http::span_body<const char>> serializer(response);
  serializer.limit(kWritePiece);
  while (!serializer.is_done()) {
    stream.expires_after(limits.sendTimeout);
    error_code error;
    co_await http::async_write_some(stream, serializer, Awaitable(error));
    if (error) co_return false;
  }
  co_return true;
}

asio::awaitable<void> HttpServer::State::LingerClose(beast::tcp_stream& stream) {
  error_code error;
  stream.socket().shutdown(tcp::socket::shutdown_send, error);
  stream.expires_after(kLingerTime);
  char scratch[4096];
  size_t drained = 0;
  while (!error && drained < kLingerBytes) {
    drained += co_await stream.async_read_some(asio::buffer(scratch), Awaitable(error));
  }
}

asio::awaitable<void> HttpServer::State::Refuse(beast::tcp_stream& stream, int status,
                                                std::string_view reason,
                                                const std::string& address) {
  log.Refused(status, reason, address);
  HttpReply reply = PlainReply(status);
  if (status == 503) reply.SetHeader("Retry-After", "5");
  if (co_await Send(stream, reply, 11, false, false)) co_await LingerClose(stream);
}

asio::awaitable<void> HttpServer::State::Serve(tcp::socket socket) {
  error_code error;
  const tcp::endpoint peer = socket.remote_endpoint(error);
  const std::string address = error ? std::string("unknown") : peer.address().to_string();
  socket.set_option(tcp::no_delay(true), error);
  beast::tcp_stream stream(std::move(socket));

  const char* capReason = nullptr;
  if (!caps.TryOpen(address, &capReason)) {
    co_await Refuse(stream, 503, capReason, address);
    co_return;
  }
  struct Place {
    ConnectionCaps& caps;
    const std::string& address;
    std::atomic<int>& live;
    bool serving = true;
    ~Place() {
      caps.Close(address);
      if (serving) --live;
    }
  } place{caps, address, live};
  ++live;

  // Room for one full header and whatever a client pipelines behind it.
  beast::flat_buffer buffer(limits.maxHeaderBytes * 2 + 4096);
  bool first = true;
  for (;;) {
    if (buffer.size() == 0) {
      // Waiting for a request: a connection that sends nothing is idle, and idle ones close
      // (at once when the server stops).
      if (draining && stream.socket().available(error) == 0) co_return;
      stream.expires_after(first ? limits.headerTimeout : limits.idleTimeout);
      idleConnections.insert(&stream);
      const size_t got = co_await stream.async_read_some(buffer.prepare(4096), Awaitable(error));
      idleConnections.erase(&stream);
      if (error) co_return;
      buffer.commit(got);
      if (!first) stream.expires_after(limits.headerTimeout);
    } else if (!first) {
      stream.expires_after(limits.headerTimeout);
    }
    first = false;

    RequestParser parser(limits.maxHeaderFields);
    parser.header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    co_await http::async_read_header(stream, buffer, parser, Awaitable(error));
    if (error == beast::error::timeout) {
      // The stream closed itself when the time ran out; nothing can be sent any more.
      log.Refused(408, "header not complete in time", address);
      co_return;
    }
    if (error == http::error::end_of_stream || error == asio::error::eof ||
        error == asio::error::connection_reset) {
      co_return;
    }
    if (error == http::error::header_limit || parser.TooManyFields()) {
      co_await Refuse(stream, 431,
                      parser.TooManyFields() ? "too many header fields" : "header too large",
                      address);
      co_return;
    }
    if (error == http::error::body_limit) {
      // Beast compares a declared length with its own body limit while reading the header.
      co_await Refuse(stream, 413, "request with a body", address);
      co_return;
    }
    if (error == http::error::buffer_overflow) {
      co_await Refuse(stream, 431, "header too large", address);
      co_return;
    }
    if (error) {
      co_await Refuse(stream, 400, "malformed request", address);
      co_return;
    }
    // No endpoint takes a body: refuse one before reading it, whatever its size.
    if (parser.chunked() || parser.content_length().value_or(0) > 0) {
      co_await Refuse(stream, 413, "request with a body", address);
      co_return;
    }
    HttpRequest request = parser.TakeRequest();
    const std::string_view target = request.target;
    const size_t question = target.find('?');
    if (target.empty() || target.front() != '/' ||
        !PercentDecode(target.substr(0, question), false, &request.path)) {
      co_await Refuse(stream, 400, "bad request target", address);
      co_return;
    }
    if (question != std::string_view::npos)
      request.query = std::string(target.substr(question + 1));
    if (upgrade && request.path == upgradePath) {
      // A room's connection lasts as long as its table: a stop does not wait for it.
      place.serving = false;
      --live;
      HttpUpgrade taken{std::move(stream), std::move(buffer), std::move(request), address};
      co_await upgrade->Serve(taken);
      co_return;
    }

    HttpReply reply;
    handler(request, reply);
    if (reply.status == 405) log.Refused(405, "method not served", address);
    // A stopping server answers this request and closes, so the client sends the next elsewhere.
    const bool keepAlive = parser.keep_alive() && !draining;
    if (!co_await Send(stream, reply, parser.get_version(), keepAlive, request.IsHead())) {
      co_return;
    }
    if (!keepAlive) {
      stream.socket().shutdown(tcp::socket::shutdown_send, error);
      co_return;
    }
  }
}

HttpServer::HttpServer(const HttpLimits& limits, HttpHandler handler)
    : state_(std::make_unique<State>(limits, std::move(handler))) {}

HttpServer::~HttpServer() {
  Stop();
}

void HttpServer::SetUpgrade(std::string path, UpgradeHandler* handler) {
  upgradePath_ = std::move(path);
  upgrade_ = handler;
  state_->upgradePath = upgradePath_;
  state_->upgrade = handler;
}

bool HttpServer::Start(const std::string& host, int port, int threads, std::string* error) {
  int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
  if (count < 1) count = 1;
  State& state = *state_;
  for (int i = 0; i < count; ++i) state.loops.push_back(std::make_unique<asio::io_context>(1));
  state.acceptor = std::make_unique<tcp::acceptor>(*state.loops[0]);
  tcp::acceptor& acceptor = *state.acceptor;
  error_code failure;
  const asio::ip::address address = asio::ip::make_address(host, failure);
  if (!failure) acceptor.open(address.is_v6() ? tcp::v6() : tcp::v4(), failure);
  if (!failure) acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
  if (!failure) acceptor.bind(tcp::endpoint(address, static_cast<uint16_t>(port)), failure);
  if (!failure) acceptor.listen(asio::socket_base::max_listen_connections, failure);
  if (failure) {
    *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + failure.message();
    state_ = std::make_unique<State>(state.limits, state.handler);
    SetUpgrade(upgradePath_, upgrade_);
    return false;
  }
  port_ = acceptor.local_endpoint(failure).port();
  asio::co_spawn(*state.loops[0], state.Accept(), asio::detached);
  for (auto& loop : state.loops) {
    state.threads.emplace_back([loop = loop.get()] {
      // Loops without connections yet keep running until Stop.
      auto busy = asio::make_work_guard(*loop);
      loop->run();
    });
  }
  return true;
}

void HttpServer::Stop() {
  if (state_->threads.empty()) return;
  // Drain: stop accepting (a connection in the backlog is refused, and a proxy retries it
  // elsewhere), close the idle connections, let the requests under way be answered.
  State& state = *state_;
  state.draining = true;
  for (size_t i = 0; i < state.loops.size(); ++i) {
    asio::post(*state.loops[i], [&state, i] {
      error_code ignored;
      if (i == 0) state.acceptor->close(ignored);
      // A connection whose next request has arrived is answered, not dropped.
      for (beast::tcp_stream* stream : idleConnections) {
        if (stream->socket().available(ignored) == 0) stream->socket().cancel(ignored);
      }
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + kDrainTime;
  while (state.live > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Stopping the loops drops every suspended connection; their sockets close when the state
  // that owns the loops is replaced below.
  for (auto& loop : state_->loops) loop->stop();
  for (std::thread& thread : state_->threads) thread.join();
  state_->threads.clear();
  state_->acceptor.reset();
  // A fresh state releases the dropped connections and leaves the object ready to start again.
  state_ = std::make_unique<State>(state_->limits, state_->handler);
  SetUpgrade(upgradePath_, upgrade_);
}

}  // namespace hg::server
