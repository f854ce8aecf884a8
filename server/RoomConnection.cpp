// The WebSocket side of a room connection: the handshake, whole messages read frame by frame
// within the size cap, one writer at a time draining the queue, and the close.
#include "RoomConnection.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace hg::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using boost::system::error_code;

namespace {

auto Awaitable(error_code& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

// Read buffers grown by a large message are given back above this.
constexpr size_t kKeptBufferBytes = 2048;

}  // namespace

RoomConnection::RoomConnection(HttpUpgrade& upgrade, const RoomLimits& limits)
    : ws_(std::move(upgrade.stream)),
      executor_(ws_.get_executor()),
      request_(std::move(upgrade.request)),
      address_(std::move(upgrade.address)),
      limits_(limits),
      helloTimer_(executor_),
      tokens_(limits.messagesPerSecond),
      refilled_(std::chrono::steady_clock::now()) {
  // A client sends nothing before the handshake's answer; what the header read left is freed
  // (thousands of open rooms' connections would each hold it).
  upgrade.buffer.clear();
  upgrade.buffer.shrink_to_fit();
}

asio::awaitable<void> RoomConnection::Run(std::shared_ptr<RoomConnection> self, Events events) {
  RoomConnection& connection = *self;
  auto& ws = connection.ws_;
  // The WebSocket keeps its own times from here on.
  beast::get_lowest_layer(ws).expires_never();
  websocket::stream_base::timeout times{};
  times.handshake_timeout = std::chrono::seconds(10);
  times.idle_timeout = connection.limits_.silenceTimeout;
  times.keep_alive_pings = true;
  ws.set_option(times);
  // The size cap is kept below, message by message, so that its close carries a reason.
  ws.read_message_max(0);
  // The handshake's answers (101, or 400 with the reason) name this server, not its library.
  ws.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
    response.set(http::field::server, "hushgrove-server");
  }));

  http::request<http::empty_body> upgrade;
  upgrade.method_string(connection.request_.method);
  upgrade.target(connection.request_.target);
  upgrade.version(11);
  for (const auto& [name, value] : connection.request_.headers) upgrade.insert(name, value);
  error_code error;
  co_await ws.async_accept(upgrade, Awaitable(error));
  if (error) co_return;
  // A close asked for during the handshake (the server going away) could not be sent then.
  if (connection.closing_ && !connection.writing_) {
    connection.writing_ = true;
    asio::co_spawn(connection.executor_, Flush(self), asio::detached);
  }
  // Only the query (the room's code) is needed from here on.
  connection.request_.headers = {};
  connection.request_.target = {};

  connection.helloTimer_.expires_after(connection.limits_.helloTimeout);
  connection.helloTimer_.async_wait([weak = std::weak_ptr(self)](error_code waited) {
    auto alive = weak.lock();
    if (!waited && alive && !alive->helloDone_) alive->StartClose(room_close::kNoHello);
  });

  const size_t max = connection.limits_.maxMessageBytes;
  beast::flat_buffer buffer;
  for (;;) {
    buffer.clear();
    if (buffer.capacity() > kKeptBufferBytes) buffer.shrink_to_fit();
    bool tooLarge = false;
    do {
      // Never more than one byte past the cap is held.
      co_await ws.async_read_some(buffer, max + 1 - buffer.size(), Awaitable(error));
      if (!error && buffer.size() > max) tooLarge = true;
    } while (!error && !tooLarge && !ws.is_message_done());
    if (error) break;
    // Once closing, frames are read only to see the other side's close.
    if (connection.closing_) continue;
    const RoomClose* refusal = tooLarge                  ? &room_close::kTooLarge
                               : !ws.got_text()          ? &room_close::kMalformed
                               : !connection.TakeToken() ? &room_close::kTooMany
                                                         : nullptr;
    if (refusal) {
      events.refused(connection, *refusal);
      connection.StartClose(*refusal);
    } else {
      const auto data = buffer.cdata();
      events.message(connection,
                     std::string_view(static_cast<const char*>(data.data()), data.size()));
    }
  }
  connection.closing_ = true;
  connection.helloTimer_.cancel();
  events.gone(connection);
}

void RoomConnection::HelloDone() {
  helloDone_ = true;
  helloTimer_.cancel();
}

bool RoomConnection::TakeToken() {
  const int rate = limits_.messagesPerSecond;
  if (rate <= 0) return true;
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - refilled_).count();
  refilled_ = now;
  tokens_ = std::min<double>(rate, tokens_ + seconds * rate);
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

void RoomConnection::Send(Text text) {
  if (aborted_) return;
  const size_t size = text->size();
  if (queued_.fetch_add(size) + size > limits_.maxQueuedBytes) {
    // A reader this far behind is not reading: it would hold the sender's messages forever.
    queued_ -= size;
    aborted_ = true;
    asio::post(executor_, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->Abort();
    });
    return;
  }
  asio::post(executor_, [weak = weak_from_this(), text = std::move(text)] {
    if (auto self = weak.lock()) self->Enqueue(text);
  });
}

void RoomConnection::Close(RoomClose close) {
  asio::post(executor_, [weak = weak_from_this(), close] {
    if (auto self = weak.lock()) self->StartClose(close);
  });
}

void RoomConnection::Enqueue(Text text) {
  if (closing_) {
    queued_ -= text->size();
    return;
  }
  outbox_.push_back(std::move(text));
  if (!writing_) {
    writing_ = true;
    asio::co_spawn(executor_, Flush(shared_from_this()), asio::detached);
  }
}

void RoomConnection::StartClose(RoomClose close) {
  if (closing_) return;
  closing_ = true;
  close_ = close;
  if (!writing_) {
    writing_ = true;
    asio::co_spawn(executor_, Flush(shared_from_this()), asio::detached);
  }
}

void RoomConnection::Abort() {
  closing_ = true;
  error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
}

asio::awaitable<void> RoomConnection::Flush(std::shared_ptr<RoomConnection> self) {
  error_code error;
  while (!self->outbox_.empty() && !error) {
    const Text text = self->outbox_.front();
    self->ws_.text(true);
    co_await self->ws_.async_write(asio::buffer(*text), Awaitable(error));
    self->outbox_.pop_front();
    self->queued_ -= text->size();
  }
  if (error) {
    for (const Text& text : self->outbox_) self->queued_ -= text->size();
    self->outbox_.clear();
    self->closing_ = true;
  } else if (self->closing_) {
    websocket::close_reason reason(self->close_.code);
    reason.reason.assign(self->close_.reason.data(), self->close_.reason.size());
    co_await self->ws_.async_close(reason, Awaitable(error));
  }
  self->writing_ = false;
}

}  // namespace hg::server
