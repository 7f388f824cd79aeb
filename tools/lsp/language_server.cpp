/*
 * Serves the editor protocol: handle takes one message body and returns every message to send
 * back, passing requests to answer and notifications to notified, while documents_ holds the open
 * sources and the diagnostics they publish. initialized_, shut_down_ and exited_ keep the
 * lifecycle: before initialize only initialize is answered, after shutdown every request is
 * refused, and outside that span notifications other than exit are dropped. Faults in a message
 * are thrown as ProtocolError with a protocol code and turned by handle into an error response for
 * a request or a log message for a notification. Positions cross between 0-based UTF-16
 * coordinates and 1-based source places through editor_position and source_place.
 */
#include "tools/lsp/language_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tools/lsp/editor_text.h"
#include "tools/lsp/source_help.h"

namespace scenario {
namespace {

using json = nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// The code travels with the message into the error response.
struct ProtocolError : std::runtime_error {
  ProtocolError(int error_code, const std::string& message) : std::runtime_error(message), code(error_code) {}
  int code;
};

// Compact output; ensure_ascii off keeps non-ASCII text as UTF-8, and the replace handler puts
// U+FFFD in place of invalid UTF-8 instead of throwing.
std::string sent(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string response(const json& id, json result) {
  return sent({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

std::string error_response(const json& id, int code, const std::string& message) {
  return sent({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

std::string notification(const std::string& method, json params) {
  return sent({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

// A member the message must have, of the kind it must be.
const json& member(const json& object, const char* name) {
  // A params value that is not an object, or lacks the member, is invalid params naming the
  // member.
  if (!object.is_object() || !object.contains(name)) {
    throw ProtocolError(kInvalidParams, std::string("\"") + name + "\" is missing");
  }
  return object[name];
}
std::string text_member(const json& object, const char* name) {
  const json& value = member(object, name);
  if (!value.is_string()) throw ProtocolError(kInvalidParams, std::string("\"") + name + "\" is not a string");
  return value.get<std::string>();
}
int whole_member(const json& object, const char* name) {
  const json& value = member(object, name);
  // A float such as 3.0 is refused as not an integer; negatives and values above INT32_MAX are
  // refused, so the result always fits an int.
  if (!value.is_number_integer()) throw ProtocolError(kInvalidParams, std::string("\"") + name + "\" is not a number");
  const auto number = value.get<int64_t>();
  if (number < 0 || number > INT32_MAX) throw ProtocolError(kInvalidParams, std::string("\"") + name + "\" is out of range");
  return static_cast<int>(number);
}

json position_json(SourcePlace place) {
  const EditorPosition position = editor_position(place);
  return {{"line", position.line}, {"character", position.character}};
}
json range_json(const SourceRange& range) { return {{"start", position_json(range.start)}, {"end", position_json(range.end)}}; }
SourcePlace place_of(const json& position) {
  return source_place({whole_member(position, "line"), whole_member(position, "character")});
}
SourceRange range_of(const json& range) {
  return {place_of(member(range, "start")), place_of(member(range, "end"))};
}

// A whole-source diagnostic stands at the start of the text.
SourceRange shown_range(const std::optional<SourceRange>& range) {
  return range.value_or(SourceRange{SourcePlace{1, 1}, SourcePlace{1, 1}});
}

// Errors go out with severity 1 and a numeric code; anything else goes out with severity 2 and the
// code's name. Related places in a source without a URI are dropped, and relatedInformation
// appears only when some remain.
json diagnostic_json(const Diagnostic& d, const SourceUris& uris) {
  json shown = {
      {"range", range_json(shown_range(d.range))},
      {"severity", d.severity == Severity::error ? 1 : 2},
      {"code", d.severity == Severity::error ? json(number_of(d.code)) : json(std::string(code_name(d)))},
      {"source", "scenario_tool"},
      {"message", d.message},
  };
  json related = json::array();
  for (const RelatedPlace& place : d.related) {
    const std::string& uri = uris[static_cast<size_t>(place.source)];
    if (uri.empty()) continue;
    related.push_back({{"location", {{"uri", uri}, {"range", range_json(place.range)}}}, {"message", place.message}});
  }
  if (!related.empty()) shown["relatedInformation"] = std::move(related);
  return shown;
}

json published_json(const Published& published) {
  json list = json::array();
  for (const Diagnostic& d : published.diagnostics) list.push_back(diagnostic_json(d, published.uris));
  json params = {{"uri", published.uri}, {"diagnostics", std::move(list)}};
  // version is sent only when the published set carries one.
  if (published.version) params["version"] = *published.version;
  return params;
}

bool overlaps(const SourceRange& a, const SourceRange& b) {
  // x is at or before y. Ranges touching at one end count as overlapping: {1,5}-{1,5} overlaps
  // {1,5}-{1,9}, so a caret at a diagnostic's edge still finds its fixes.
  const auto not_after = [](SourcePlace x, SourcePlace y) { return x.line != y.line ? x.line < y.line : x.column <= y.column; };
  return not_after(a.start, b.end) && not_after(b.start, a.end);
}

// The text of a change: the whole text, or a stretch of it replaced.
std::string changed_text(std::string text, const json& change) {
  const std::string replacement = text_member(change, "text");
  // Without a range, the change is the whole new text.
  if (!change.contains("range")) return replacement;
  // Positions count UTF-16 units; the stretch is found in the UTF-8 text by them.
  const SourceRange range = range_of(change["range"]);
  const auto offset = [&text](SourcePlace place) {
    size_t at = 0;
    // Counts line ends up to the wanted line: "\n", a lone "\r", and "\r\n" counted once at its
    // "\n".
    for (int line = 1; line < place.line && at < text.size(); ++at) {
      if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'))) ++line;
    }
    // Walks units within the line and never past its end, so a column beyond the line lands at
    // that end. In "a😀b", character 3 (column 4) stops before "b", since the emoji counts 2.
    for (int unit = 1; unit < place.column && at < text.size() && text[at] != '\r' && text[at] != '\n';) {
      const auto lead = static_cast<unsigned char>(text[at]);
      const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
      unit += length == 4 ? 2 : 1;
      // Clamped so a sequence cut short at the end of the text cannot step past it.
      at = std::min(text.size(), at + length);
    }
    return at;
  };
  const size_t from = offset(range.start);
  // An end before the start gives an empty stretch at the start: the change becomes an insertion.
  const size_t to = std::max(from, offset(range.end));
  text.replace(from, to - from, replacement);
  return text;
}

}  // namespace

// The document named by params.textDocument.uri must be open, otherwise it is invalid params.
const OpenSource& LanguageServer::source_of(const json& params) const {
  const std::string uri = text_member(member(params, "textDocument"), "uri");
  const OpenSource* source = documents_.find(uri);
  if (!source) throw ProtocolError(kInvalidParams, "the document " + uri + " is not open");
  return *source;
}

std::vector<std::string> LanguageServer::handle(std::string_view body) {
  std::vector<std::string> out;
  json message;
  try {
    // A body that does not parse is answered with a null id, as no id can be read from it.
    message = json::parse(body);
  } catch (const json::exception& e) {
    out.push_back(error_response(nullptr, kParseError, std::string("the message is not JSON: ") + e.what()));
    return out;
  }
  // A message with an id is a request; without one it is a notification, never answered except
  // with a log message.
  const bool request = message.is_object() && message.contains("id");
  const json id = request ? message["id"] : json(nullptr);
  try {
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string() ||
        (request && !id.is_string() && !id.is_number_integer())) {
      // A response to a request of ours (we make none) is passed over; anything else is answered, without an id
      // when it has none that can be answered.
      if (message.is_object() && !message.contains("method") && (message.contains("result") || message.contains("error"))) {
        // Replies the client sends back are dropped silently.
        return out;
      }
      out.push_back(error_response(request ? id : json(nullptr), kInvalidRequest, "not a request or a notification"));
      return out;
    }
    const std::string method = message["method"].get<std::string>();
    const json params = message.contains("params") ? message["params"] : json::object();
    if (!request) {
      notified(method, params, out);
      return out;
    }
    // The not-initialized check comes first, so after shutdown even initialize is refused by the
    // next check.
    if (!initialized_ && method != "initialize") throw ProtocolError(kServerNotInitialized, "initialize first");
    if (shut_down_) throw ProtocolError(kInvalidRequest, "the server is shut down: only exit is taken");
    // Whatever answer returns, null included, becomes the result.
    out.push_back(response(id, answer(method, params)));
  } catch (const ProtocolError& e) {
    if (request) {
      out.push_back(error_response(id, e.code, e.what()));
    } else {
      // Type 2 is a warning in the editor's log.
      out.push_back(notification("window/logMessage", {{"type", 2}, {"message", std::string("a notification not taken: ") + e.what()}}));
    }
  } catch (const std::exception& e) {
    // A fault of ours: answered, and told in the editor's log, never the end of the server.
    const std::string what = std::string("internal fault: ") + e.what();
    if (request) out.push_back(error_response(id, kInternalError, what));
    // Type 1 is an error; a failed notification gets only this log line.
    out.push_back(notification("window/logMessage", {{"type", 1}, {"message", what}}));
  }
  return out;
}

// For a message whose header could not be read: a parse error with a null id.
std::vector<std::string> LanguageServer::unreadable(const std::string& fault) {
  return {error_response(nullptr, kParseError, "a message whose header cannot be read: " + fault)};
}

json LanguageServer::answer(const std::string& method, const json& params) {
  if (method == "initialize") {
    initialized_ = true;
    // Change kind 1 asks for whole texts on each change, though changed_text also applies ranged
    // changes.
    return {
        {"capabilities",
         {
             {"positionEncoding", "utf-16"},
             {"textDocumentSync", {{"openClose", true}, {"change", 1}}},
             {"hoverProvider", true},
             {"completionProvider", {{"triggerCharacters", json::array({"["})}, {"resolveProvider", false}}},
             {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}},
             {"documentSymbolProvider", true},
         }},
        {"serverInfo", {{"name", "scenario_tool"}, {"version", SCENARIO_VERSION}}},
    };
  }
  if (method == "shutdown") {
    shut_down_ = true;
    // shutdown answers null and leaves documents open; only exit sets exited_.
    return nullptr;
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/codeAction") return code_actions(params);
  if (method == "textDocument/documentSymbol") return document_symbols(params);
  throw ProtocolError(kMethodNotFound, "no method " + method);
}

void LanguageServer::notified(const std::string& method, const json& params, std::vector<std::string>& out) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Before initialize, and after shutdown, notifications are dropped.
  if (!initialized_ || shut_down_) return;
  std::vector<Published> told;
  if (method == "textDocument/didOpen") {
    const json& document = member(params, "textDocument");
    // languageId is optional: empty when absent or not a string.
    const std::string language = document.contains("languageId") && document["languageId"].is_string()
                                     ? document["languageId"].get<std::string>()
                                     : "";
    told = documents_.open(text_member(document, "uri"), language, whole_member(document, "version"),
                           text_member(document, "text"));
  } else if (method == "textDocument/didChange") {
    const json& document = member(params, "textDocument");
    const std::string uri = text_member(document, "uri");
    const OpenSource* source = documents_.find(uri);
    const json& changes = member(params, "contentChanges");
    // A change to a document that is not open, or with no changes, is ignored without a reply.
    if (!source || !changes.is_array() || changes.empty()) return;
    // The editor's text, made from the last one given whole and the stretches changed after it.
    std::string text = source->text;
    // Changes are applied in order, each to the text the last one left.
    for (const json& change : changes) text = changed_text(std::move(text), change);
    told = documents_.change(uri, whole_member(document, "version"), text);
  } else if (method == "textDocument/didClose") {
    told = documents_.close(text_member(member(params, "textDocument"), "uri"));
  } else if (method == "workspace/didChangeWatchedFiles") {
    // Any other notification leaves told empty and sends nothing.
    told = documents_.files_changed();
  }
  for (const Published& published : told) {
    out.push_back(notification("textDocument/publishDiagnostics", published_json(published)));
  }
}

json LanguageServer::hover(const json& params) const {
  const OpenSource& source = source_of(params);
  const auto shown = hover_at(source.outline, place_of(member(params, "position")), source.table.get());
  // Nothing to show at the position gives a null result.
  if (!shown) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", shown->markdown}}}, {"range", range_json(shown->range)}};
}

json LanguageServer::completion(const json& params) const {
  const OpenSource& source = source_of(params);
  const ShownSource shown("", source.bytes);
  const Completions completions = completions_at(source.outline, shown, place_of(member(params, "position")));
  json items = json::array();
  // The protocol's keyword and module kinds and its snippet format; every item replaces the same
  // range, completions.replaced.
  constexpr int kKeywordItem = 14;
  constexpr int kModuleItem = 9;
  constexpr int kSnippetFormat = 2;
  for (const CompletionItem& item : completions.items) {
    json entry = {
        {"label", item.label},
        {"kind", item.header ? kModuleItem : kKeywordItem},
        {"detail", item.detail},
        {"filterText", item.label},
        {"insertTextFormat", kSnippetFormat},
        {"textEdit", {{"range", range_json(completions.replaced)}, {"newText", item.snippet}}},
    };
    if (!item.documentation.empty()) entry["documentation"] = {{"kind", "markdown"}, {"value", item.documentation}};
    items.push_back(std::move(entry));
  }
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

json LanguageServer::code_actions(const json& params) const {
  const OpenSource& source = source_of(params);
  const SourceRange asked = range_of(member(params, "range"));
  json actions = json::array();
  for (const Diagnostic& d : source.diagnostics) {
    // Only diagnostics with fixes whose range overlaps the asked one are offered, a whole-source
    // diagnostic taken at 1:1.
    if (d.fixes.empty() || !overlaps(shown_range(d.range), asked)) continue;
    for (const FixIt& fix : d.fixes) {
      json changes = json::object();
      for (const TextEdit& edit : fix.edits) {
        const std::string& uri = source.uris[static_cast<size_t>(edit.source)];
        if (uri.empty()) continue;
        changes[uri].push_back({{"range", range_json(edit.range)}, {"newText", edit.text}});
      }
      // Edits to sources without a URI are skipped, and a fix left with none is not offered.
      if (changes.empty()) continue;
      json action = {{"title", fix.title},
                     {"kind", "quickfix"},
                     {"diagnostics", json::array({diagnostic_json(d, source.uris)})},
                     {"edit", {{"changes", std::move(changes)}}}};
      // A fix is marked preferred only when it is its diagnostic's sole fix.
      if (d.fixes.size() == 1) action["isPreferred"] = true;
      actions.push_back(std::move(action));
    }
  }
  return actions;
}

json LanguageServer::document_symbols(const json& params) const {
  const OpenSource& source = source_of(params);
  // The lambda takes itself as self, since a lambda cannot name itself to recurse over children.
  const auto symbol_json = [](const auto& self, const OutlineSymbol& symbol) -> json {
    json children = json::array();
    for (const OutlineSymbol& child : symbol.children) children.push_back(self(self, child));
    return {{"name", symbol.name},
            {"detail", symbol.detail},
            {"kind", static_cast<int>(symbol.kind)},
            {"range", range_json(symbol.range)},
            {"selectionRange", range_json(symbol.selection)},
            {"children", std::move(children)}};
  };
  json symbols = json::array();
  for (const OutlineSymbol& symbol : symbols_of(source.outline)) symbols.push_back(symbol_json(symbol_json, symbol));
  return symbols;
}

}  // namespace scenario
