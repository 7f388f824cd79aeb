/*
 * Drives the language server with one fuzz input, entirely in memory, in one of two ways. Either
 * raw framed bytes are handed to a MessageReader a few at a time, or a source text is opened
 * beside a fixed partner, then queried, changed and closed. Session wraps the server, checks that
 * every outgoing body is a JSON-RPC object, and counts the answers to each request by id. It also
 * keeps every published diagnostics notification for later range checks. The first failure found
 * ends the run and is returned as text.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "fuzz/fuzz_inputs.h"
#include "source/windows1252.h"
#include "tools/lsp/language_server.h"
#include "tools/lsp/message_stream.h"

namespace scenario::fuzzing {
namespace {

using nlohmann::json;

// Nothing on disk: what a fuzz input reaches stays in memory.
class NoFolders final : public SourceFolders {
 public:
  // No folder lists any name and no read finds a file, so any lookup the server makes through
  // these folders comes back empty.
  std::vector<std::string> names_in(const std::string&) override { return {}; }
  std::optional<std::string> read(const std::string&) override { return std::nullopt; }
};

// A small clean pair, the partner of the source an input holds.
constexpr std::string_view kLine =
    "[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 0, 0\r\n[cartelli]\r\n"
    "cartello_indicatore, 2950, (A)\r\n[fine]\r\n";
// The two texts have 7 and 5 lines. The limit of 10 that serve_text allows for the partner's
// diagnostics covers both.
constexpr std::string_view kTrain =
    "[generale]\r\naderenza, 0, 100\r\nvelocita, 0, 80\r\nstazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A\r\n"
    "segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n[fine]\r\n";

// Every message the server sends is JSON-RPC, and every request is answered once.
class Session {
 public:
  // Every reply the server gives to one message goes through take before the next message is sent.
  std::string send(const json& message) { return take(server_.handle(message.dump())); }
  std::string send_body(std::string_view body) { return take(server_.handle(body)); }
  std::string unreadable(const std::string& fault) { return take(server_.unreadable(fault)); }
  // Ids count up from 100, so each request has its own. Clearing last_results_ means only the
  // replies to this one message are counted. Exactly one reply must carry the id. If the answer
  // has no "result" (an error answer, say), the caller gets null.
  std::string request(const std::string& method, const json& params, json* result = nullptr) {
    const int id = next_id_++;
    last_results_.clear();
    if (std::string failure = send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        !failure.empty()) {
      return failure;
    }
    const auto answered = std::count_if(last_results_.begin(), last_results_.end(),
                                        [id](const json& m) { return m.contains("id") && m["id"] == id; });
    if (answered != 1) return method + " answered " + std::to_string(answered) + " times";
    if (result) {
      for (const json& m : last_results_) {
        if (m.contains("id") && m["id"] == id) *result = m.contains("result") ? m["result"] : json();
      }
    }
    return {};
  }
  const std::vector<json>& published() const { return published_; }

 private:
  // Each body must parse as JSON and be an object whose "jsonrpc" is "2.0". The first bad body
  // returns at once, and the bodies after it are not looked at. Diagnostics notifications are also
  // kept in published_ for the whole session, while last_results_ is reset per request.
  std::string take(const std::vector<std::string>& out) {
    for (const std::string& body : out) {
      json message;
      try {
        message = json::parse(body);
      } catch (const json::exception& e) {
        return std::string("the server sent what is not JSON: ") + e.what();
      }
      if (!message.is_object() || message.value("jsonrpc", "") != "2.0") return "not a JSON-RPC message: " + body;
      if (message.value("method", "") == "textDocument/publishDiagnostics") published_.push_back(message["params"]);
      last_results_.push_back(std::move(message));
    }
    return {};
  }

  NoFolders folders_;
  // folders_ is declared above server_, so it is built first. Swapping the two would hand the
  // server an object not yet constructed.
  LanguageServer server_{folders_};
  std::vector<json> last_results_;
  std::vector<json> published_;
  int next_id_ = 100;
};

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

// A range lies within a text of `lines` lines (one past the last is where a text that ends too soon is told).
std::string check_range(const json& range, int lines, const std::string& what) {
  for (const char* end : {"start", "end"}) {
    const int line = range[end]["line"];
    if (line < 0 || line > lines || range[end]["character"].get<int>() < 0) {
      return what + " names line " + std::to_string(line) + " of a text of " + std::to_string(lines) + " lines";
    }
  }
  return {};
}

// The rest of the input as a stream of framed messages, read a few bytes at a time.
std::string serve_stream(std::string_view stream) {
  Session session;
  size_t at = 0;
  MessageReader reader([&](char* bytes, size_t size) {
    // At most 7 bytes are given per read, so headers and bodies are split across reads. For
    // example, a 20-byte stream arrives as 7, 7, 6, then 0, which marks the end.
    const size_t given = std::min({size, stream.size() - at, size_t{7}});
    std::copy_n(stream.data() + at, given, bytes);
    at += given;
    return given;
  });
  while (const std::optional<ReadMessage> message = reader.next()) {
    // A framing fault found by the reader goes to the server's unreadable path instead of being
    // handled as a body.
    const std::string failure = message->fault.empty() ? session.send_body(message->body) : session.unreadable(message->fault);
    if (!failure.empty()) return failure;
  }
  return {};
}

// The rest of the input as the text of a source, opened beside a clean partner,
// then asked about at places all through it, changed, and closed.
std::string serve_text(std::string_view bytes, bool as_train) {
  Session session;
  // The input bytes are taken as Windows-1252 and sent as UTF-8 inside the JSON. Line counts come
  // from the raw bytes through ShownSource.
  const std::string text = cp1252_to_utf8(bytes);
  const std::string uri = as_train ? "file:///w/train.txt" : "file:///w/line.txt";
  // Each later step runs only while no failure has been found, starting with the answer to
  // initialize.
  std::string failure = session.request("initialize", json::object());
  const auto open = [&](const std::string& at, const char* language, const std::string& body) {
    return session.send({{"jsonrpc", "2.0"},
                         {"method", "textDocument/didOpen"},
                         {"params", {{"textDocument", {{"uri", at}, {"languageId", language}, {"version", 1}, {"text", body}}}}}});
  };
  if (failure.empty()) {
    // The partner is opened first and is of the other kind, so the input's source always has a
    // clean counterpart beside it.
    failure = as_train ? open("file:///w/line.txt", "scenario-line", std::string(kLine))
                       : open("file:///w/train.txt", "scenario-train", std::string(kTrain));
  }
  if (failure.empty()) failure = open(uri, as_train ? "scenario-train" : "scenario-line", text);
  if (!failure.empty()) return failure;

  const ShownSource shown("", bytes);
  const int lines = shown.line_count();
  for (const json& published : session.published()) {
    // Diagnostics for the partner are checked against 10 lines, not against the input's line
    // count.
    const int published_lines = published["uri"] == uri ? lines : 10;
    for (const json& d : published["diagnostics"]) {
      if (failure = check_range(d["range"], published_lines, "a diagnostic"); !failure.empty()) return failure;
    }
  }
  const json document = {{"uri", uri}};
  // A few places on lines all through it: the start, the middle and past the end.
  const int step = std::max(1, (lines + 1) / 12);
  for (int line = 0; line <= lines; line += step) {
    // ShownSource lines count from 1. A line past the end has no value and gives length 0.
    const auto length = static_cast<int>(shown.line(line + 1).value_or("").size());
    // Three places per line: the start, the middle, and 3 characters past the end.
    for (const int character : {0, length / 2, length + 3}) {
      json hover;
      if (failure = session.request("textDocument/hover", {{"textDocument", document}, {"position", position(line, character)}}, &hover);
          !failure.empty()) {
        return failure;
      }
      // A hover answered with null (nothing to show) passes. Only an object answer has its range
      // checked.
      if (hover.is_object() && !(failure = check_range(hover["range"], lines, "a hover")).empty()) return failure;
    }
    // Completion where a keyword belongs, its answer the largest.
    if (failure = session.request("textDocument/completion", {{"textDocument", document}, {"position", position(line, 1)}});
        !failure.empty()) {
      return failure;
    }
    // The code action asks about the whole line, with no diagnostics in its context.
    if (failure = session.request("textDocument/codeAction",
                                  {{"textDocument", document},
                                   {"range", {{"start", position(line, 0)}, {"end", position(line, length)}}},
                                   {"context", {{"diagnostics", json::array()}}}});
        !failure.empty()) {
      return failure;
    }
  }
  if (failure = session.request("textDocument/documentSymbol", {{"textDocument", document}}); !failure.empty()) {
    return failure;
  }
  // Half of it taken away, then closed.
  failure = session.send({{"jsonrpc", "2.0"},
                          {"method", "textDocument/didChange"},
                          {"params",
                           {{"textDocument", {{"uri", uri}, {"version", 2}}},
                            {"contentChanges", json::array({{{"text", cp1252_to_utf8(bytes.substr(0, bytes.size() / 2))}}})}}}});
  if (failure.empty()) {
    failure = session.send({{"jsonrpc", "2.0"}, {"method", "textDocument/didClose"}, {"params", {{"textDocument", document}}}});
  }
  // A shutdown request with null params ends the session.
  if (failure.empty()) failure = session.request("shutdown", nullptr);
  return failure;
}

}  // namespace

std::string editor_session(std::string_view input) {
  // An empty input carries no mode byte and passes.
  if (input.empty()) return {};
  const auto mode = static_cast<unsigned char>(input.front());
  const std::string_view rest = input.substr(1);
  // An even byte such as 2 sends a stream. An odd byte sends a text: 3 opens it as a train source,
  // 1 as a line source.
  if ((mode & 1) == 0) return serve_stream(rest);
  return serve_text(rest, (mode & 2) != 0);
}

}  // namespace scenario::fuzzing
