#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpsTestServer.h"

namespace {

using bs::net::HttpRequest;
using bs::net::HttpResult;
using test::HttpsTestServer;
using test::TestCertificate;

struct HttpRequestTest : ::testing::Test {
  HttpsTestServer server{TestCertificate::Get("trusted")};
  // The test certificate is self-signed, so the same file serves as the authority the client
  // trusts. The reply limit of 64 * 1024 is the 65536 that the error texts below name.
  bs::net::HttpSettings settings{.connectTimeoutSeconds = 2,
                                 .timeoutSeconds = 2,
                                 .maxReplyBytes = 64 * 1024,
                                 .caFile = TestCertificate::Get("trusted").cert.string()};

  // The switch outlives a test, so it is set again here rather than left as the last test had it.
  void SetUp() override { HttpRequest::SetWaitWhenPolled(true); }
};

TEST_F(HttpRequestTest, AFormFieldIsPercentEncoded) {
  EXPECT_EQ(HttpRequest::FormField("pkname", "com.example.bankshot"), "pkname=com.example.bankshot");
  // Encoding works on UTF-8 bytes: é is two bytes and becomes %C3%A9.
  EXPECT_EQ(HttpRequest::FormField("pkname", "a b&c=d/é"), "pkname=a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(HttpRequestTest, EachWayAnExchangeEndsHasItsResult) {
  struct Case {
    const char* name;
    HttpsTestServer::Reply reply;
    std::string url;  // empty: the server's
    bool untrusted = false;
    HttpResult result;
    std::string text;
    std::string error;  // a fragment of the reason
  };
  // Its certificate is not in caFile, so the client must refuse the connection.
  HttpsTestServer stranger{TestCertificate::Get("untrusted")};
  // The redirect row points here. The server would give a good answer, so a followed redirect
  // would show up as Success and as a recorded request.
  HttpsTestServer answering{TestCertificate::Get("trusted")};
  answering.SetReply({200, R"({"server_version": 2})"});
  const std::string big(10 * 1024 * 1024, 'x');
  const std::string limit(64 * 1024, 'y');
  // Seven rows leave url empty and so reach server; the count of recorded bodies checked after the
  // loop has to change with them.
  const Case cases[] = {
      {"an answer", {200, R"({"server_version": 2})"}, "", false, HttpResult::Success, R"({"server_version": 2})", ""},
      {"an error status", {500, "oops"}, "", false, HttpResult::ProtocolError, "oops", "HTTP status 500"},
      // Not followed: the answer is the server's own.
      {"a redirect to an answer",
       {302, "moved", false, answering.url()},
       "",
       false,
       HttpResult::ProtocolError,
       "moved",
       "HTTP status 302"},
      {"a reply too large", {200, big}, "", false, HttpResult::DataProcessingError, "", "larger than 65536 bytes"},
      {"a reply of exactly the limit", {200, limit}, "", false, HttpResult::Success, limit, ""},
      {"a reply a byte over the limit",
       {200, limit + "x"},
       "",
       false,
       HttpResult::DataProcessingError,
       "",
       "larger than 65536 bytes"},
      {"no answer", {200, "", true}, "", false, HttpResult::ConnectionError, "", "timed out"},
      {"refused",
       {},
       "https://127.0.0.1:" + std::to_string(HttpsTestServer::RefusingPort()) + "/",
       false,
       HttpResult::ConnectionError,
       "",
       "onnect"},
      {"a certificate not trusted", {200, "{}"}, stranger.url(), false, HttpResult::ConnectionError, "", "certificate"},
      {"plain http",
       {200, "{}"},
       "http://127.0.0.1:" + std::to_string(server.port()) + "/",
       false,
       HttpResult::ConnectionError,
       "",
       "http"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetReply(c.reply);
    stranger.SetReply(c.reply);
    auto request = HttpRequest::PostForm(c.url.empty() ? server.url() : c.url, "pkname=a.b", settings);
    ASSERT_TRUE(request->isDone());  // a poll that waits: the exchange is over
    EXPECT_EQ(request->result(), c.result) << bs::net::HttpResultName(request->result());
    EXPECT_EQ(request->text(), c.text);
    // An empty fragment is found at position 0, so the rows that expect Success put no demand on
    // the error text.
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
  }
  // Only the https requests to this server reached it, each with the form as its body.
  EXPECT_EQ(server.requests(), std::vector<std::string>(7, "pkname=a.b"));
  EXPECT_TRUE(answering.requests().empty());
}

// A server that never answers is given up on after the time-out set, not
// sooner: a slow network must get the whole time the settings allow.
TEST_F(HttpRequestTest, AServerThatNeverAnswersIsGivenUpOnWhenTheTimeOutSetHasPassed) {
  server.SetReply({200, "", true});
  // Neither value is a whole number of seconds: cut to whole seconds, 1.5 would become 1 and fall
  // below the 1.45 demanded here.
  for (double timeout : {0.6, 1.5}) {
    SCOPED_TRACE(timeout);
    settings.timeoutSeconds = timeout;
    const auto started = std::chrono::steady_clock::now();
    auto request = HttpRequest::PostForm(server.url(), "pkname=a.b", settings);
    ASSERT_TRUE(request->isDone());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    // The slack of 0.05 s allows for timer differences; only giving up too early fails, not taking
    // longer.
    EXPECT_GE(waited, timeout - 0.05);
  }
}

TEST_F(HttpRequestTest, AWindowedGameNeverWaitsForTheNetwork) {
  HttpRequest::SetWaitWhenPolled(false);
  server.SetReply({200, "", true});
  auto request = HttpRequest::PostForm(server.url(), "pkname=a.b", settings);
  EXPECT_FALSE(request->isDone());
  // The server hangs, so a poll that does not wait can find nothing but an exchange under way.
  EXPECT_EQ(request->result(), HttpResult::InProgress);
  HttpRequest::SetWaitWhenPolled(true);
  // The switch is read at the poll, not at the start: the same request now waits until its 2 s
  // time-out ends it.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), HttpResult::ConnectionError);
}

}  // namespace
