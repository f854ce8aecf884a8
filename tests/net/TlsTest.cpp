// TLS is verified: a loopback HTTPS server with a self-signed certificate is refused.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <thread>

#include "LoopbackServer.h"
#include "backends/native/CurlHttp.h"

namespace hg::test {
namespace {

// A throw-away key and a certificate for 127.0.0.1 signed by itself.
struct SelfSigned {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  SelfSigned() {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

TEST(Tls, SelfSignedCertificateIsRefused) {
  SelfSigned identity;
  httplib::SSLServer server(identity.cert, identity.key);
  ASSERT_TRUE(server.is_valid());
  server.set_keep_alive_max_count(1);
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  CurlHttp http;
  HttpRequest request;
  request.url = "https://127.0.0.1:" + std::to_string(port) + "/";
  auto op = http.Send(request);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!op->isDone && std::chrono::steady_clock::now() < end) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server.stop();
  thread.join();
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(op->result, HttpResult::ConnectionError);
  EXPECT_TRUE(op->body.empty());
  EXPECT_NE(op->error.find("certificate"), std::string::npos) << op->error;
}

}  // namespace
}  // namespace hg::test
