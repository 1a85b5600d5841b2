/*
 * Drives the request layer the way a caller would: open a transport, session and connection, send
 * a request, then read the answer to its end. Exchange does this for one request and hands over to
 * ReceiveAll, which also serves tests that send by themselves. Failures end up in the Outcome, not
 * in exceptions or assertions.
 */
#include "layer_client.h"

#include <vector>

namespace tarnwick_test {

using namespace platform::http;

LayerClient::LayerClient(std::string_view host, std::uint16_t port, SessionSettings settings)
    : transport(CreateCurlTransport()) {
  session = transport->OpenSession(settings);
  connection = session->Connect(host, port);
}

SessionSettings LayerClient::DirectSettings() {
  SessionSettings settings;
  settings.userAgent = "Tarnwick 2.0";
  settings.timeouts = {5000, 5000, 5000};
  return settings;
}

Outcome ReceiveAll(HttpRequest& request, std::size_t blockSize) {
  Outcome outcome;
  if (!request.ReceiveResponse()) {
    // Read at once, before another call can replace the error.
    outcome.error = LastError();
    return outcome;
  }
  outcome.ok = true;
  request.QueryStatusCode(outcome.status);
  request.QueryRawHeaders(outcome.rawHeaders);
  std::vector<char> block(blockSize);
  for (;;) {
    std::size_t got = 0;
    if (!request.ReadData(block.data(), block.size(), got)) {
      // `ok` stays true and the body keeps what had arrived, so a broken read can be told from a
      // failed request.
      outcome.readOk = false;
      outcome.readError = LastError();
      break;
    }
    // Success with 0 bytes marks the end of the entity.
    if (got == 0) break;
    outcome.body.append(block.data(), got);
  }
  return outcome;
}

Outcome Exchange(HttpConnection& connection, std::string_view verb, std::string_view path,
                 std::string_view headers, std::string_view body, std::uint32_t flags) {
  Outcome outcome;
  std::unique_ptr<HttpRequest> request = connection.OpenRequest(verb, path, flags);
  if (!headers.empty()) request->AddHeaders(headers);
  if (!request->Send(body)) {
    outcome.error = LastError();
    return outcome;
  }
  return ReceiveAll(*request);
}

}  // namespace tarnwick_test
