#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A certificate and its key, made with openssl for 127.0.0.1.
struct TestCertificate {
  std::filesystem::path cert;
  std::filesystem::path key;

  // Made once per test program, in a temporary folder, named by `name`.
  static const TestCertificate& Get(const std::string& name);
};

// A real HTTPS server on 127.0.0.1, on a port of its own, that answers every
// request with the reply set last. It serves at most a handful of
// connections and stops with the object.
class HttpsTestServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;     // read the request, then never answer
    std::string location;  // sent as the Location header when set
  };

  explicit HttpsTestServer(const TestCertificate& certificate);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path = "/mandatory-update.php") const;
  void SetReply(Reply reply);
  // The bodies of the requests read so far.
  std::vector<std::string> requests() const;

  // A port on 127.0.0.1 where nothing listens.
  static int RefusingPort();

 private:
  void Serve();
  void Answer(int client);

  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Reply reply_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace test
