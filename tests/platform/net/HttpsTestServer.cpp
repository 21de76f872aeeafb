/*
 * Answers HTTPS requests on a loopback port from one background thread, one connection at a time.
 * Serve accepts a client and Answer does the handshake, reads one request, records its body and
 * sends the current reply or stays silent. The test's thread and the server's share the reply and
 * the recorded bodies under a mutex, while an atomic flag, looked at between short polls, tells
 * the thread to end. Certificates come from the openssl command and are kept for the life of the
 * program.
 */
#include "platform/net/HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace test {
namespace {

// A failed accept counts too. Once the count is used up the thread ends, and later clients get no
// answer though the port still listens.
constexpr int kMaxConnections = 16;
// Bounds how long a waiting thread takes to notice stop_.
constexpr int kPollMs = 50;

int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then tells which one it chose.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Waits for the socket, giving up when the server stops.
bool Ready(int fd, const std::atomic<bool>& stop) {
  pollfd p{fd, POLLIN, 0};
  while (!stop) {
    int n = ::poll(&p, 1, kPollMs);
    // A hang-up or socket error also counts as ready; the accept or read that follows reports it.
    if (n > 0) return true;
    if (n < 0) return false;
  }
  return false;
}

}  // namespace

const TestCertificate& TestCertificate::Get(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, TestCertificate> made;
  // Held while openssl runs, so two callers asking for one name cannot both make it.
  std::lock_guard lock(mutex);
  // A std::map does not move its entries, so references handed out earlier stay valid as more are
  // added.
  if (auto it = made.find(name); it != made.end()) return it->second;
  // Removed when the test program ends.
  static const struct Folder {
    // The process id keeps test programs that run side by side out of each other's folder.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bankshot-cert-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  const std::filesystem::path& dir = folder.path;
  TestCertificate c{dir / (name + ".pem"), dir / (name + ".key")};
  // Fixed arguments and paths of our own: nothing from outside reaches the shell.
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
      " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
      " -keyout '" +
      c.key.string() + "' -out '" + c.cert.string() + "' 2>/dev/null";
  // Throwing before the emplace keeps a failed certificate out of the map, so a later call tries
  // again.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("test server: openssl could not make a certificate");
  return made.emplace(name, c).first->second;
}

HttpsTestServer::HttpsTestServer(const TestCertificate& certificate) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-reply must not end the test
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context || SSL_CTX_use_certificate_chain_file(context, certificate.cert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, certificate.key.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("test server: cannot load the certificate");
  context_ = context;
  listener_ = Listen(port_);
  // Started last, because Serve uses the context and the listener at once.
  thread_ = std::thread(&HttpsTestServer::Serve, this);
}

HttpsTestServer::~HttpsTestServer() {
  stop_ = true;
  // The thread must be gone before the listener is closed and the context freed, as it uses both.
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string HttpsTestServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpsTestServer::SetReply(Reply reply) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(reply);
}

std::vector<std::string> HttpsTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Binds a port to learn a free number, then closes it so that a connection there is refused.
int HttpsTestServer::RefusingPort() {
  int port = 0;
  ::close(Listen(port));
  return port;
}

void HttpsTestServer::Serve() {
  for (int served = 0; served < kMaxConnections && Ready(listener_, stop_); ++served) {
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void HttpsTestServer::Answer(int client) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, client);
  std::string request;
  // A handshake that fails, as with a client speaking plain http, records no request.
  if (SSL_accept(ssl) == 1) {
    // Headers, then as much body as they announce.
    char buffer[4096];
    // wanted stays 0 without a Content-Length, and the request then ends with its headers.
    std::size_t headerEnd = std::string::npos, wanted = 0;
    while (Ready(client, stop_) || SSL_pending(ssl) > 0) {
      int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
        // Steps past the blank line to the first byte of the body.
        headerEnd += 4;
        // The position check keeps a match inside the body from counting as a header. For the form
        // pkname=a.b the header gives 10, so reading goes on until ten bytes follow the headers.
        if (auto at = request.find("Content-Length: "); at != std::string::npos && at < headerEnd)
          wanted = std::stoul(request.substr(at + 16));
      }
      if (headerEnd != std::string::npos && request.size() >= headerEnd + wanted) break;
      // Stops a request that grows past 1 MiB.
      if (request.size() > 1 << 20) break;
    }
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      // Recorded before the reply goes out, so a client that has its answer finds its body in
      // requests(). A request whose headers never ended is recorded as an empty string.
      requests_.push_back(headerEnd == std::string::npos ? std::string() : request.substr(headerEnd));
      // Copied so that the lock is not held while writing or hanging; a later SetReply affects the
      // next request.
      reply = reply_;
    }
    if (reply.hang) {
      // Reads and drops whatever comes until the client leaves or the server stops.
      while (Ready(client, stop_)) {
        if (SSL_read(ssl, buffer, sizeof buffer) <= 0) break;
      }
    } else {
      std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nContent-Type: application/json\r\n" +
                        (reply.location.empty() ? "" : "Location: " + reply.location + "\r\n") +
                        "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                        reply.body;
      for (std::size_t sent = 0; sent < out.size();) {
        int n = SSL_write(ssl, out.data() + sent, static_cast<int>(std::min<std::size_t>(out.size() - sent, 16384)));
        // A client may hang up mid-reply, as one with a size limit can; the rest is then dropped.
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      SSL_shutdown(ssl);
    }
  }
  // Does not close the socket, which SSL_set_fd leaves to its owner; Serve closes it.
  SSL_free(ssl);
  // OpenSSL keeps its error queue per thread, so leftovers would otherwise reach the next
  // connection.
  ERR_clear_error();
}

}  // namespace test
