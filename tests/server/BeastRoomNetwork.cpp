// A polled WebSocket connection over Beast: reads and writes are asynchronous and advanced on
// each poll, so a test's frame loop drives them the way a browser's event loop would.
#include "BeastRoomNetwork.h"

#include "BeastConfig.h"
// BeastConfig.h first: it prepares the coroutine support the Boost headers test for.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>

namespace hg::server::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// There are no threads or locks here. The completion handlers run only while Poll or Close is
// driving io_, on the caller's thread, and they leave their results in inbox_ for Poll to hand
// out.
class BeastRoomSocket : public RoomSocket {
 public:
  // Connect and handshake block. A failure is not thrown but queued as a Closed event with code
  // 1006; open_ stays false, so Send and Close then do nothing while Poll still delivers that
  // event.
  BeastRoomSocket(int port, const std::string& target) {
    error_code error;
    beast::get_lowest_layer(ws_).connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)), error);
    if (!error) ws_.handshake("127.0.0.1:" + std::to_string(port), target, error);
    if (error) {
      Push(RoomSocketEvent::Kind::Closed, "", 1006);
      return;
    }
    open_ = true;
    Push(RoomSocketEvent::Kind::Opened);
    ReadNext();
  }
  ~BeastRoomSocket() override { Close(); }

  void Send(const std::string& text) override {
    if (!open_) return;
    outbox_.push_back(text);
    // A size of 1 means no write was under way. Beast allows one write at a time, so later texts
    // wait for the handler in WriteNext.
    if (outbox_.size() == 1) WriteNext();
  }

  void Close() override {
    if (!open_) return;
    // What was sent is written before the close, as a browser's socket does.
    io_.restart();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Ends when the outbox is empty, when a failed write or read has cleared open_, or after 2
    // seconds with a peer that does not read.
    while (!outbox_.empty() && open_ && std::chrono::steady_clock::now() < deadline)
      io_.run_one_for(std::chrono::milliseconds(100));
    // Set before the socket goes, so the handlers of the aborted operations queue no Closed event.
    closing_ = true;
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
    // Runs the aborted handlers now, while the object they captured as this still exists. The
    // restart is needed because an io_context that ran out of work stays stopped.
    io_.restart();
    io_.run();
    open_ = false;
    inbox_.clear();
  }

  bool Poll(RoomSocketEvent* event) override {
    if (open_) {
      io_.restart();
      io_.poll();
    }
    // Checked even when the connection has ended, so messages that came before the Closed event
    // are still delivered in order.
    if (inbox_.empty()) return false;
    *event = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
  }

 private:
  void Push(RoomSocketEvent::Kind kind, std::string text = "", int code = 0,
            std::string reason = "") {
    if (closing_) return;
    RoomSocketEvent event;
    event.kind = kind;
    event.text = std::move(text);
    event.closeCode = code;
    event.closeReason = std::move(reason);
    inbox_.push_back(std::move(event));
  }

  // A broken connection can fail both the read and the write; the first clears open_ and the
  // second returns here, which leaves one Closed event. Without a close code from the peer it
  // reports 1006.
  void Ended() {
    if (!open_ || closing_) return;
    open_ = false;
    const auto& reason = ws_.reason();
    if (reason.code != websocket::close_code::none)
      Push(RoomSocketEvent::Kind::Closed, "", reason.code,
           std::string(reason.reason.data(), reason.reason.size()));
    else
      Push(RoomSocketEvent::Kind::Closed, "", 1006);
  }

  // One read is always pending while the connection lives, as each handler starts the next.
  // Without the consume, the next message would be appended to this one.
  void ReadNext() {
    ws_.async_read(buffer_, [this](error_code error, size_t) {
      if (error) return Ended();
      Push(RoomSocketEvent::Kind::Message, beast::buffers_to_string(buffer_.data()));
      buffer_.consume(buffer_.size());
      ReadNext();
    });
  }

  void WriteNext() {
    ws_.text(true);
    // The buffer only points at the front string, so it is popped after the write completes. A
    // push_back on a deque leaves references to its elements valid.
    ws_.async_write(asio::buffer(outbox_.front()), [this](error_code error, size_t) {
      if (error) return Ended();
      outbox_.pop_front();
      if (!outbox_.empty()) WriteNext();
    });
  }

  // Declared before ws_, which is built on it and must be destroyed first.
  asio::io_context io_{1};
  websocket::stream<beast::tcp_stream> ws_{io_};
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  std::deque<RoomSocketEvent> inbox_;
  bool open_ = false;
  bool closing_ = false;
};

}  // namespace

// Never returns null: a failed connection shows up as the first event polled.
std::unique_ptr<RoomSocket> BeastRoomNetwork::Connect(const std::string& target) {
  return std::make_unique<BeastRoomSocket>(port_, target);
}

}  // namespace hg::server::testing
