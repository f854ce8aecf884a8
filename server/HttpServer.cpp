// Accepting, reading, limiting and writing with Boost.Beast and Asio coroutines. Every
// operation takes an error code instead of throwing; a connection ends by returning from its
// coroutine, which closes the socket and gives its place back to the caps.
#include "HttpServer.h"

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>
#include <ctime>
#include <list>
#include <thread>
#include <unordered_set>
#include <vector>

#include "ConnectionCaps.h"
#include "HttpText.h"
#include "HttpUpgrade.h"
#include "Log.h"
#include "RefusalLog.h"
#include "RequestParser.h"

namespace hg::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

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
// How often each loop looks for writes that stalled, and how long a write must wait to count.
constexpr std::chrono::milliseconds kStallCheck{250};
// The send buffer a connection gets while the writes in progress already hold the budget: it
// still makes progress, pinning little.
constexpr int kFloorSendBuffer = 4096;

// What the kernel lets the socket queue (it doubles what was set).
int64_t KernelSendBuffer(int fd) {
  int size = 0;
  socklen_t length = sizeof size;
  if (getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0) return 0;
  return size;
}

auto Awaitable(error_code& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

HttpReply PlainReply(int status) {
  HttpReply reply;
  reply.status = status;
  reply.SetText("", "text/plain; charset=utf-8");
  return reply;
}

// The Date header, made once a second per thread.
const std::string& DateNow() {
  thread_local std::time_t second = 0;
  thread_local std::string text;
  const std::time_t now = std::time(nullptr);
  if (now != second) {
    second = now;
    text = HttpDateNow();
  }
  return text;
}

int CountHeader(const HttpRequest& request, std::string_view name) {
  int count = 0;
  for (const auto& [key, value] : request.headers) count += EqualsIgnoringCase(key, name);
  return count;
}

// The address in `text` in its standard form, or empty when it is none.
std::string NormalAddress(std::string_view text) {
  error_code error;
  const asio::ip::address address = asio::ip::make_address(std::string(TrimSpace(text)), error);
  return error ? std::string() : address.to_string();
}

}  // namespace

struct HttpServer::State {
  // A connection whose reply is being written: the loop's stall check may close it.
  struct Writer {
    beast::tcp_stream* stream;
    std::string_view peer;
    Clock::time_point since;
    int64_t charge;  // the kernel memory it can pin: its send buffer
    bool closed = false;
  };
  struct Loop {
    asio::io_context context{1};
    std::unique_ptr<tcp::acceptor> acceptor;
    // Oldest first; touched only on this loop's thread.
    std::list<Writer> writers;
    std::atomic<int64_t> stalledBytes{0};
  };

  State(const HttpLimits& limitsIn, HttpHandler handlerIn, HttpObserver observerIn)
      : limits(limitsIn),
        handler(std::move(handlerIn)),
        observer(std::move(observerIn)),
        caps(limitsIn.maxConnections, limitsIn.maxConnectionsPerAddress) {
    for (const std::string& proxy : limits.trustedProxies) {
      const std::string normal = NormalAddress(proxy);
      if (!normal.empty()) proxies.push_back(normal);
    }
  }

  asio::awaitable<void> Accept(Loop& loop);
  asio::awaitable<void> Serve(Loop& loop, tcp::socket socket);
  asio::awaitable<void> Refuse(beast::tcp_stream& stream, int status, std::string_view reason,
                               const std::string& address);
  // With `loop`, the write may be closed by the loop's stall check.
  asio::awaitable<bool> Send(Loop* loop, std::string_view peer, beast::tcp_stream& stream,
                             const HttpReply& reply, unsigned version, bool keepAlive,
                             bool headOnly);
  asio::awaitable<void> LingerClose(beast::tcp_stream& stream);
  asio::awaitable<void> RunDeferred(HttpReply& reply);
  asio::awaitable<void> WatchStalls(Loop& loop);
  bool TrustedProxy(const std::string& address) const;

  const HttpLimits limits;
  const HttpHandler handler;
  const HttpObserver observer;
  std::string upgradePath;
  UpgradeHandler* upgrade = nullptr;
  std::vector<std::string> proxies;
  ConnectionCaps caps;
  RefusalLog log;
  ThrottledLog acceptLog;
  std::atomic<int> queuedWork{0};
  // The send buffers of every connection with a write in progress, in all loops.
  std::atomic<int64_t> writingBytes{0};
  // One event loop per thread, each accepting and running its own connections: no loop is
  // shared between threads, so nothing in a connection needs a lock or a strand. Destroyed
  // before the caps and the log: pending connections give their places back on the way.
  std::vector<std::unique_ptr<Loop>> loops;
  std::unique_ptr<asio::thread_pool> work;
  std::vector<std::thread> threads;
  // Set by Stop: no connection is kept alive any more, idle ones close.
  std::atomic<bool> draining{false};
  std::atomic<int> live{0};  // connections being served
};

bool HttpServer::State::TrustedProxy(const std::string& address) const {
  for (const std::string& proxy : proxies) {
    if (proxy == address) return true;
  }
  return false;
}

asio::awaitable<void> HttpServer::State::Accept(Loop& loop) {
  for (;;) {
    error_code error;
    tcp::socket socket = co_await loop.acceptor->async_accept(Awaitable(error));
    if (error == asio::error::operation_aborted || !loop.acceptor->is_open()) co_return;
    if (error) {
      if (error == asio::error::no_descriptors || error.value() == ENFILE ||
          error == asio::error::no_buffer_space || error == asio::error::no_memory) {
        acceptLog.Report("descriptors", "cannot accept connections: " + error.message() +
                                            " (raise the open files limit or lower "
                                            "--max-connections)");
      }
      // Out of descriptors or a connection reset before it was accepted: try again shortly.
      asio::steady_timer pause(loop.context, kAcceptRetry);
      co_await pause.async_wait(Awaitable(error));
      continue;
    }
    asio::co_spawn(loop.context, Serve(loop, std::move(socket)), asio::detached);
  }
}

asio::awaitable<void> HttpServer::State::WatchStalls(Loop& loop) {
  asio::steady_timer timer(loop.context);
  for (;;) {
    timer.expires_after(kStallCheck);
    error_code error;
    co_await timer.async_wait(Awaitable(error));
    if (error) co_return;
    const Clock::time_point stalledBefore = Clock::now() - kStallCheck;
    int64_t mine = 0;
    for (const Writer& writer : loop.writers) {
      if (writer.since > stalledBefore) break;
      if (!writer.closed) mine += writer.charge;
    }
    loop.stalledBytes = mine;
    if (limits.sendBudgetBytes <= 0 || mine == 0) continue;
    int64_t total = 0;
    for (const auto& other : loops) total += other->stalledBytes.load();
    if (total <= limits.sendBudgetBytes) continue;
    // Each loop gives back its share of the excess, slowest (longest stalled) first.
    int64_t release = (total - limits.sendBudgetBytes) * mine / total + 1;
    for (Writer& writer : loop.writers) {
      if (release <= 0 || writer.since > stalledBefore) break;
      if (writer.closed) continue;
      writer.closed = true;
      release -= writer.charge;
      loop.stalledBytes -= writer.charge;
      log.Refused(0, "stopped reading past the send budget", writer.peer);
      writer.stream->socket().close(error);
    }
  }
}

asio::awaitable<bool> HttpServer::State::Send(Loop* loop, std::string_view peer,
                                              beast::tcp_stream& stream, const HttpReply& reply,
                                              unsigned version, bool keepAlive, bool headOnly) {
  http::response<http::span_body<const char>> response;
  response.version(version);
  response.result(static_cast<unsigned>(reply.status));
  for (const auto& [name, value] : reply.headers) response.set(name, value);
  response.set(http::field::date, DateNow());
  response.keep_alive(keepAlive);
  const std::string_view body = reply.Body();
  const bool noBody = reply.status == 304 || reply.status == 204 || reply.status < 200;
  if (!noBody) response.content_length(body.size());
  if (!noBody && !headOnly && !reply.headersOnly) {
    response.body() = beast::span<const char>(body.data(), body.size());
  }
  http::response_serializer<http::span_body<const char>> serializer(response);
  serializer.limit(kWritePiece);
  int64_t charge = 0;
  bool floored = false;
  while (!serializer.is_done()) {
    stream.expires_after(limits.sendTimeout);
    error_code error;
    std::list<Writer>::iterator entry;
    if (loop) {
      const int fd = stream.socket().native_handle();
      if (charge == 0) charge = KernelSendBuffer(fd);
      // Past the budget, a new write gets a small buffer instead of adding a full one.
      if (limits.sendBudgetBytes > 0 && !floored &&
          writingBytes.load() + charge > limits.sendBudgetBytes) {
        stream.socket().set_option(asio::socket_base::send_buffer_size(kFloorSendBuffer), error);
        charge = KernelSendBuffer(fd);
        floored = true;
      }
      writingBytes += charge;
      entry =
          loop->writers.insert(loop->writers.end(), Writer{&stream, peer, Clock::now(), charge});
    }
    co_await http::async_write_some(stream, serializer, Awaitable(error));
    if (loop) {
      writingBytes -= charge;
      if (entry->closed && !error) error = asio::error::operation_aborted;
      loop->writers.erase(entry);
    }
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
  if (co_await Send(nullptr, "", stream, reply, 11, false, false)) co_await LingerClose(stream);
}

asio::awaitable<void> HttpServer::State::RunDeferred(HttpReply& reply) {
  if (queuedWork.fetch_add(1) >= limits.maxQueuedWork) {
    --queuedWork;
    log.Refused(503, "work queue full", "the server");
    reply = PlainReply(503);
    reply.SetHeader("Retry-After", "5");
    reply.SetHeader("Cache-Control", "no-store");
    co_return;
  }
  std::function<void(HttpReply&)> job = std::move(reply.deferred);
  reply.deferred = nullptr;
  // Runs on a work thread; this coroutine resumes on its own loop when the job is done.
  co_await asio::co_spawn(
      *work,
      [&]() -> asio::awaitable<void> {
        job(reply);
        co_return;
      },
      asio::use_awaitable);
  --queuedWork;
}

asio::awaitable<void> HttpServer::State::Serve(Loop& loop, tcp::socket socket) {
  error_code error;
  const tcp::endpoint peerEndpoint = socket.remote_endpoint(error);
  const std::string peer = error ? std::string("unknown") : peerEndpoint.address().to_string();
  socket.set_option(tcp::no_delay(true), error);
  // A capped send buffer bounds what a client that stops reading pins in the kernel.
  if (limits.sendBufferBytes > 0) {
    socket.set_option(asio::socket_base::send_buffer_size(limits.sendBufferBytes), error);
  }
  beast::tcp_stream stream(std::move(socket));

  // A trusted proxy carries many clients on its connections: they count one by one, per request.
  const bool fromProxy = TrustedProxy(peer);
  const char* capReason = nullptr;
  if (fromProxy ? !caps.TryOpenTotal(&capReason) : !caps.TryOpen(peer, &capReason)) {
    co_await Refuse(stream, 503, capReason, peer);
    co_return;
  }
  struct Place {
    ConnectionCaps& caps;
    const std::string& address;
    bool total;
    std::atomic<int>& live;
    bool serving = true;
    ~Place() {
      if (total) {
        caps.CloseTotal();
      } else {
        caps.Close(address);
      }
      if (serving) --live;
    }
  } place{caps, peer, fromProxy, live};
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
      log.Refused(408, "header not complete in time", peer);
      co_return;
    }
    if (error == http::error::end_of_stream || error == asio::error::eof ||
        error == asio::error::connection_reset) {
      co_return;
    }
    if (error == http::error::header_limit || parser.TooManyFields()) {
      co_await Refuse(stream, 431,
                      parser.TooManyFields() ? "too many header fields" : "header too large", peer);
      co_return;
    }
    if (error == http::error::body_limit) {
      // Beast compares a declared length with its own body limit while reading the header.
      co_await Refuse(stream, 413, "request with a body", peer);
      co_return;
    }
    if (error == http::error::buffer_overflow) {
      co_await Refuse(stream, 431, "header too large", peer);
      co_return;
    }
    if (error) {
      co_await Refuse(stream, 400, "malformed request", peer);
      co_return;
    }
    const auto started = Clock::now();
    HttpRequest request = parser.TakeRequest();
    // A coding the server does not know leaves the body's end unknown: the request cannot be
    // framed (RFC 9112 6.1). No endpoint takes a body: refuse one before reading it.
    if (request.HasHeader("Transfer-Encoding") && !parser.chunked()) {
      co_await Refuse(stream, 400, "unknown transfer coding", peer);
      co_return;
    }
    if (parser.chunked() || parser.content_length().value_or(0) > 0) {
      co_await Refuse(stream, 413, "request with a body", peer);
      co_return;
    }
    // HTTP/1.1 names its host exactly once (RFC 9112 3.2).
    const int hosts = CountHeader(request, "Host");
    if (hosts > 1 || (hosts == 0 && parser.get_version() >= 11)) {
      co_await Refuse(stream, 400, hosts > 1 ? "repeated Host" : "missing Host", peer);
      co_return;
    }
    const std::string_view target = request.target;
    const size_t question = target.find('?');
    if (target.empty() || target.front() != '/' ||
        !PercentDecode(target.substr(0, question), false, &request.path)) {
      co_await Refuse(stream, 400, "bad request target", peer);
      co_return;
    }
    if (question != std::string_view::npos)
      request.query = std::string(target.substr(question + 1));
    request.peer = peer;
    request.client = peer;
    // A trusted proxy names the client in X-Real-IP; any other forwarding header leaves the
    // client unknown (a proxy on the peer's host that does not say whom it forwards).
    const std::string forwarded = fromProxy ? NormalAddress(request.Header("X-Real-IP")) : "";
    if (!forwarded.empty()) {
      request.client = forwarded;
    } else {
      request.clientUnknown = request.HasHeader("X-Real-IP") ||
                              request.HasHeader("X-Forwarded-For") ||
                              request.HasHeader("Forwarded");
    }
    // A stopping server answers this request and closes, so the client sends the next elsewhere.
    const bool keepAlive = parser.keep_alive() && !draining;
    if (fromProxy && !caps.TryOpenAddress(request.client, &capReason)) {
      log.Refused(503, capReason, request.client);
      HttpReply busy = PlainReply(503);
      busy.SetHeader("Retry-After", "5");
      if (!co_await Send(&loop, peer, stream, busy, parser.get_version(), keepAlive,
                         request.IsHead()))
        co_return;
      if (!keepAlive) break;
      continue;
    }
    const std::string client = request.client;
    struct RequestPlace {
      ConnectionCaps& caps;
      const std::string& address;
      bool counted;
      ~RequestPlace() {
        if (counted) caps.CloseAddress(address);
      }
    } requestPlace{caps, client, fromProxy};
    if (upgrade && request.path == upgradePath) {
      // A room's connection lasts as long as its table: a stop does not wait for it.
      place.serving = false;
      --live;
      HttpUpgrade taken{std::move(stream), std::move(buffer), std::move(request), client};
      co_await upgrade->Serve(taken);
      co_return;
    }

    HttpReply reply;
    handler(request, reply);
    if (reply.deferred) co_await RunDeferred(reply);
    if (reply.status == 405) log.Refused(405, "method not served", peer);
    if (!co_await Send(&loop, peer, stream, reply, parser.get_version(), keepAlive,
                       request.IsHead())) {
      co_return;
    }
    if (observer) {
      const bool sentBody = !request.IsHead() && !reply.headersOnly && reply.status != 304 &&
                            reply.status != 204 && reply.status >= 200;
      observer(request, reply, sentBody ? reply.Body().size() : 0, Clock::now() - started);
    }
    if (!keepAlive) break;
  }
  stream.socket().shutdown(tcp::socket::shutdown_send, error);
}

HttpServer::HttpServer(const HttpLimits& limits, HttpHandler handler, HttpObserver observer)
    : state_(std::make_unique<State>(limits, std::move(handler), std::move(observer))) {}

HttpServer::~HttpServer() {
  Stop();
}

void HttpServer::SetUpgrade(std::string path, UpgradeHandler* handler) {
  upgradePath_ = std::move(path);
  upgrade_ = handler;
  state_->upgradePath = upgradePath_;
  state_->upgrade = handler;
}

int HttpServer::Threads() const {
  return static_cast<int>(state_->loops.size());
}

HttpStats HttpServer::Stats() {
  HttpStats stats;
  stats.openConnections = state_->caps.Open();
  stats.refusals = state_->log.Counts();
  return stats;
}

bool HttpServer::Start(const std::string& host, int port, int threads, std::string* error) {
  int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
  if (count < 1) count = 1;
  State& state = *state_;
  for (int i = 0; i < count; ++i) state.loops.push_back(std::make_unique<State::Loop>());
  state.loops[0]->acceptor = std::make_unique<tcp::acceptor>(state.loops[0]->context);
  tcp::acceptor& acceptor = *state.loops[0]->acceptor;
  error_code failure;
  const asio::ip::address address = asio::ip::make_address(host, failure);
  const tcp protocol = !failure && address.is_v6() ? tcp::v6() : tcp::v4();
  if (!failure) acceptor.open(protocol, failure);
  if (!failure) acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
  if (!failure) acceptor.bind(tcp::endpoint(address, static_cast<uint16_t>(port)), failure);
  if (!failure) acceptor.listen(asio::socket_base::max_listen_connections, failure);
  // Every loop accepts from the same listening socket, so a busy loop never holds new
  // connections back: whichever loop is free takes them.
  for (size_t i = 1; i < state.loops.size() && !failure; ++i) {
    const int copy = dup(acceptor.native_handle());
    if (copy < 0) {
      failure = error_code(errno, boost::system::system_category());
      break;
    }
    state.loops[i]->acceptor = std::make_unique<tcp::acceptor>(state.loops[i]->context);
    state.loops[i]->acceptor->assign(protocol, copy, failure);
    if (failure) close(copy);
  }
  if (failure) {
    *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + failure.message();
    state_ = std::make_unique<State>(state.limits, state.handler, state.observer);
    SetUpgrade(upgradePath_, upgrade_);
    return false;
  }
  port_ = acceptor.local_endpoint(failure).port();
  state.work = std::make_unique<asio::thread_pool>(
      static_cast<size_t>(std::max(1, state.limits.workThreads)));
  for (auto& loop : state.loops) {
    asio::co_spawn(loop->context, state.Accept(*loop), asio::detached);
    asio::co_spawn(loop->context, state.WatchStalls(*loop), asio::detached);
    state.threads.emplace_back([loop = loop.get()] {
      // Loops without connections yet keep running until Stop.
      auto busy = asio::make_work_guard(loop->context);
      loop->context.run();
    });
  }
  return true;
}

void HttpServer::StopAccepting() {
  if (state_->threads.empty()) return;
  for (auto& loop : state_->loops) {
    asio::post(loop->context, [loop = loop.get()] {
      error_code ignored;
      loop->acceptor->close(ignored);
    });
  }
}

void HttpServer::Stop() {
  if (state_->threads.empty()) return;
  // Drain: stop accepting (a connection in the backlog is refused, and a proxy retries it
  // elsewhere), close the idle connections, let the requests under way be answered.
  State& state = *state_;
  state.draining = true;
  StopAccepting();
  for (auto& loop : state.loops) {
    asio::post(loop->context, [loop = loop.get()] {
      error_code ignored;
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
  for (auto& loop : state_->loops) loop->context.stop();
  for (std::thread& thread : state_->threads) thread.join();
  state_->threads.clear();
  // Work still queued is dropped; work running finishes before the connections it fills go.
  state_->work->stop();
  state_->work->join();
  for (auto& loop : state_->loops) loop->acceptor.reset();
  // A fresh state releases the dropped connections and leaves the object ready to start again.
  state_ = std::make_unique<State>(state_->limits, state_->handler, state_->observer);
  SetUpgrade(upgradePath_, upgrade_);
}

}  // namespace hg::server
