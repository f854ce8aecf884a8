// The table room's test client over Beast's WebSocket client.
#include "RoomClient.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>

namespace hg::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Turns Beast's asynchronous WebSocket calls into blocking ones with a time limit, and builds the
// room's opening steps on them. Connecting, sending, reading and closing all pass through Await,
// which runs the event loop until the operation ends or its time is up and keeps open_, timedOut_
// and the close code up to date. The loop runs only inside these calls, so nothing is received
// between them. CreateRoom and JoinRoom play the protocol's first messages over such clients,
// using TypeOf to tell the answers apart.
std::string TypeOf(const Json& message) {
  if (!message.is_object()) return "";
  const auto type = message.find("type");
  return type != message.end() && type->is_string() ? type->get<std::string>() : "";
}

template <class Start>
bool RoomClient::Await(Start start, std::chrono::milliseconds wait) {
  bool done = false;
  error_code result;
  // The trailing `auto...` lets one handler serve operations that also report a byte count. It
  // writes to this function's locals, so Await must not return before it has run.
  start([&](error_code error, auto...) {
    done = true;
    result = error;
  });
  // A loop that has run out of work stays stopped, and run_for would return at once without this.
  io_.restart();
  io_.run_for(wait);
  if (!done) {
    timedOut_ = true;
    error_code ignored;
    // Closing the socket makes the pending operation finish with an error; the run below then
    // calls its handler while `done` and `result` still exist. The connection cannot be used
    // afterwards.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    io_.restart();
    io_.run();
    open_ = false;
    return false;
  }
  if (result) {
    NoteClose();
    open_ = false;
  }
  return !result;
}

void RoomClient::NoteClose() {
  // The code stays none unless a close frame came, so a connection that merely broke off leaves
  // closeCode_ at 0.
  if (ws_.reason().code != websocket::close_code::none) {
    closeCode_ = ws_.reason().code;
    closeReason_ = std::string(ws_.reason().reason.data(), ws_.reason().reason.size());
  }
}

bool RoomClient::Connect(int port, const std::string& target, const std::string& source) {
  tcp::socket& socket = beast::get_lowest_layer(ws_).socket();
  error_code error;
  // Opened by hand because the source address must be bound before connecting; port 0 lets the
  // system choose one.
  socket.open(tcp::v4(), error);
  if (!source.empty()) socket.bind(tcp::endpoint(asio::ip::make_address(source), 0), error);
  if (error) return false;
  const tcp::endpoint server(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port));
  if (!Await([&](auto handler) { socket.async_connect(server, handler); }, kWait)) return false;
  ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
  // The decorator runs on the upgrade request and holds a copy of headers_, so headers set after
  // this point are not sent.
  ws_.set_option(websocket::stream_base::decorator([headers = headers_](auto& request) {
    for (const auto& [name, value] : headers) request.set(name, value);
  }));
  const std::string host = "127.0.0.1:" + std::to_string(port);
  open_ = Await([&](auto handler) { ws_.async_handshake(host, target, handler); }, kWait);
  return open_;
}

void RoomClient::SetHeader(const std::string& name, const std::string& value) {
  headers_.emplace_back(name, value);
}

bool RoomClient::SendText(const std::string& text) {
  // The stream keeps its message type between writes, so each send sets its own.
  ws_.text(true);
  return Await([&](auto handler) { ws_.async_write(asio::buffer(text), handler); }, kWait);
}

bool RoomClient::SendBinary(const std::string& bytes) {
  ws_.binary(true);
  return Await([&](auto handler) { ws_.async_write(asio::buffer(bytes), handler); }, kWait);
}

bool RoomClient::ReadText(std::string* text, std::chrono::milliseconds wait) {
  beast::flat_buffer buffer;
  if (!Await([&](auto handler) { ws_.async_read(buffer, handler); }, wait)) return false;
  *text = beast::buffers_to_string(buffer.data());
  return true;
}

Json RoomClient::Read(std::chrono::milliseconds wait) {
  std::string text;
  if (!ReadText(&text, wait)) return Json();
  Json message = Json::parse(text, nullptr, false);
  // Text that is not JSON comes back as a JSON string, so TypeOf gives "" and a failed check
  // prints what arrived.
  return message.is_discarded() ? Json("unparsable: " + text) : message;
}

bool RoomClient::WaitClosed(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::string ignored;
  // All reads share one deadline: with 5000 ms, a message after 1200 ms leaves 3800 ms for the
  // next. timedOut_ is never reset, so a timeout in an earlier operation also makes the result
  // false.
  while (ReadText(&ignored, std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now()))) {
  }
  return !timedOut_;
}

void RoomClient::Close() {
  if (open_) {
    Await([&](auto handler) { ws_.async_close(websocket::close_code::normal, handler); }, kWait);
  }
  open_ = false;
}

bool CreateRoom(int port, HostedRoom* room, const std::string& source) {
  // The code is issued on a connection of its own, which the server then closes with 1000; hosting
  // needs a second connection with the token.
  RoomClient issuer;
  EXPECT_TRUE(issuer.Connect(port, "/room", source));
  EXPECT_TRUE(issuer.Send({{"v", 1}, {"type", "create"}}));
  const Json created = issuer.Read();
  EXPECT_EQ(TypeOf(created), "created") << created;
  // EXPECT_EQ does not end the function, and the members read next exist only in a `created`
  // message.
  if (TypeOf(created) != "created") return false;
  room->code = created["code"];
  room->hostToken = created["hostToken"];
  EXPECT_TRUE(issuer.WaitClosed());
  EXPECT_EQ(issuer.closeCode(), 1000);
  EXPECT_TRUE(room->host.Connect(port, "/room?code=" + room->code, source));
  EXPECT_TRUE(room->host.Send({{"v", 1}, {"type", "host"}, {"hostToken", room->hostToken}}));
  const Json hosted = room->host.Read();
  EXPECT_EQ(TypeOf(hosted), "hosted") << hosted;
  return TypeOf(hosted) == "hosted";
}

Json JoinRoom(int port, const std::string& code, RoomClient* seat, const Json& extra,
              const std::string& source) {
  if (!seat->Connect(port, "/room?code=" + code, source)) return Json();
  Json join = {{"v", 1}, {"type", "join"}};
  // The default `extra` is null, which update would reject by throwing. Members given in `extra`
  // replace those of the same name.
  if (extra.is_object()) join.update(extra);
  if (!seat->Send(join)) return Json();
  return seat->Read();
}

}  // namespace hg::server::testing
