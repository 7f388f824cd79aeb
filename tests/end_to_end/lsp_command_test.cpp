// `scenario_tool lsp` driven over pipes as an editor drives it: the
// protocol's framing, the diagnostics published for a line and a train source
// as they change, hover, completion, code actions and the outline, and the
// exit status after shutdown and exit.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "source/windows1252.h"
#include "support/piped_child.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// An editor at the other end of the pipes. Its framing is written here, apart
// from the server's, so that a fault in one does not hide in the other.
class Editor {
 public:
  explicit Editor(const testing::TempFolder& folder)
      : server_(SCENARIO_TOOL_PATH, {"lsp"}, (folder.path() / "server_errors.txt").string()) {}

  json request(const std::string& method, const json& params) {
    const int id = next_id_++;
    send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    for (;;) {
      const json message = next();
      if (message.is_null()) return json{{"error", "no answer to " + method}};
      if (message.contains("id") && message["id"] == id) return message;
    }
  }

  void notify(const std::string& method, const json& params) {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }

  // The diagnostics published for each of `uris`, the last for each, once every one of them has been published.
  std::map<std::string, json> published(const std::set<std::string>& uris) {
    std::map<std::string, json> found;
    while (found.size() < uris.size()) {
      const json message = next();
      if (message.is_null()) break;
      if (message.value("method", "") != "textDocument/publishDiagnostics") continue;
      const std::string uri = message["params"]["uri"];
      if (uris.count(uri) != 0) found[uri] = message["params"]["diagnostics"];
    }
    return found;
  }

  testing::PipedChild& server() { return server_; }

 private:
  void send(const json& message) {
    const std::string body = message.dump();
    server_.write("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  }

  // The next message the server sends; null when none comes within 20 s.
  json next() {
    const auto end = std::chrono::steady_clock::now() + 20s;
    for (;;) {
      const size_t header_end = pending_.find("\r\n\r\n");
      if (header_end != std::string::npos) {
        const size_t named = pending_.find("Content-Length: ");
        EXPECT_EQ(named, 0u) << pending_.substr(0, header_end);
        const size_t length = std::stoul(pending_.substr(named + 16, header_end - named - 16));
        if (pending_.size() >= header_end + 4 + length) {
          const json message = json::parse(pending_.substr(header_end + 4, length));
          pending_.erase(0, header_end + 4 + length);
          return message;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left <= 0ms) return nullptr;
      pending_ += server_.read(left);
    }
  }

  testing::PipedChild server_;
  std::string pending_;
  int next_id_ = 1;
};

json position(int line, int character) { return {{"line", line}, {"character", character}}; }
json range(int line, int character, int end_line, int end_character) {
  return {{"start", position(line, character)}, {"end", position(end_line, end_character)}};
}

// The 0-based number of the line that begins with `row`.
int line_of(const std::string& text, const std::string& row) {
  const size_t at = text.find("\n" + row);
  EXPECT_NE(at, std::string::npos) << row;
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find("\n" + from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at + 1, from.size(), to);
}

// Applies an edit of one line to the text.
std::string edited(std::string text, const json& edit) {
  const int line = edit["range"]["start"]["line"];
  size_t start = 0;
  for (int i = 0; i < line; ++i) start = text.find('\n', start) + 1;
  const size_t from = start + edit["range"]["start"]["character"].get<size_t>();
  const size_t to = start + edit["range"]["end"]["character"].get<size_t>();
  return text.replace(from, to - from, edit["newText"].get<std::string>());
}

TEST(LanguageServer, AsAnEditorDrivesIt) {
  const testing::TempFolder folder;
  Editor editor(folder);
  const std::string folder_uri = "file://" + folder.path().string();
  const std::string line_uri = folder_uri + "/line.txt";
  const std::string train_uri = folder_uri + "/train.txt";
  const std::string line = cp1252_to_utf8(render_text_file(line_source_lines()));
  const std::string train = cp1252_to_utf8(render_text_file(train_source_lines()));

  const json initialized = editor.request("initialize", {{"processId", nullptr}, {"rootUri", folder_uri}, {"capabilities", json::object()}});
  ASSERT_TRUE(initialized.contains("result")) << initialized.dump();
  EXPECT_EQ(initialized["result"]["capabilities"]["textDocumentSync"]["change"], 1);
  editor.notify("initialized", json::object());

  // The builder's own sources draw nothing, the line alone and with its train.
  editor.notify("textDocument/didOpen",
                {{"textDocument", {{"uri", line_uri}, {"languageId", "scenario-line"}, {"version", 1}, {"text", line}}}});
  EXPECT_EQ(editor.published({line_uri})[line_uri], json::array());
  editor.notify("textDocument/didOpen",
                {{"textDocument", {{"uri", train_uri}, {"languageId", "scenario-train"}, {"version", 1}, {"text", train}}}});
  auto told = editor.published({line_uri, train_uri});
  EXPECT_EQ(told[line_uri], json::array());
  EXPECT_EQ(told[train_uri], json::array());

  // A misspelt keyword and a gradient shifted off the cells: both sources are told again.
  const int misspelt = line_of(line, "pendenza,  1900,   -18");
  const int shifted = line_of(line, "pendenza,  5150,   27");
  const std::string changed_line = replaced(replaced(line, "pendenza,  1900,   -18", "pendeza,  1900,   -18"),
                                            "pendenza,  5150,   27", "pendenza,  5158,   27");
  editor.notify("textDocument/didChange", {{"textDocument", {{"uri", line_uri}, {"version", 2}}},
                                           {"contentChanges", json::array({{{"text", changed_line}}})}});
  told = editor.published({line_uri, train_uri});
  ASSERT_EQ(told[line_uri].size(), 2u) << told[line_uri].dump(1);
  EXPECT_EQ(told[line_uri][0]["code"], "unknown-keyword");
  EXPECT_EQ(told[line_uri][0]["severity"], 2);
  EXPECT_EQ(told[line_uri][0]["range"], range(misspelt, 0, misspelt, 7));
  EXPECT_EQ(told[line_uri][1]["code"], "off-grid");
  EXPECT_EQ(told[line_uri][1]["range"], range(shifted, 0, shifted, 8));
  EXPECT_EQ(told[train_uri], json::array());

  // A signal moved onto the cell of a sign board of the line source: error 16, pointing at the board.
  const int signal = line_of(train, "segnale,    2350,");
  const int board = line_of(line, "cartello_indicatore,  3450,");
  const std::string changed_train = replaced(train, "segnale,    2350,", "segnale,    3450,");
  editor.notify("textDocument/didChange", {{"textDocument", {{"uri", train_uri}, {"version", 2}}},
                                           {"contentChanges", json::array({{{"text", changed_train}}})}});
  told = editor.published({line_uri, train_uri});
  ASSERT_EQ(told[train_uri].size(), 1u) << told[train_uri].dump(1);
  const json& error = told[train_uri][0];
  EXPECT_EQ(error["code"], 16);
  EXPECT_EQ(error["severity"], 1);
  EXPECT_EQ(error["range"], range(signal, 0, signal, 7));
  EXPECT_EQ(error["relatedInformation"],
            json::array({{{"location", {{"uri", line_uri}, {"range", range(board, 0, board, 19)}}},
                          {"message", "the record that put a sign board into cell 70"}}}));
  EXPECT_EQ(told[line_uri].size(), 2u);

  // Hover on the value after the signal's position names its field.
  const json hover = editor.request("textDocument/hover", {{"textDocument", {{"uri", train_uri}}},
                                                           {"position", position(signal, 20)}});
  ASSERT_TRUE(hover["result"].is_object()) << hover.dump();
  EXPECT_NE(hover["result"]["contents"]["value"].get<std::string>().find("**sx**"), std::string::npos)
      << hover.dump();
  EXPECT_EQ(hover["result"]["range"], range(signal, 20, signal, 21));

  // Completion where a keyword belongs in the line's body offers its keywords, not the train's.
  const json completion = editor.request("textDocument/completion", {{"textDocument", {{"uri", line_uri}}},
                                                                     {"position", position(misspelt, 3)}});
  std::set<std::string> labels;
  for (const json& item : completion["result"]["items"]) labels.insert(item["label"].get<std::string>());
  EXPECT_EQ(labels.count("pendenza"), 1u) << completion.dump();
  EXPECT_EQ(labels.count("velocita"), 0u);

  // The code action for the misspelt keyword writes the keyword as it was.
  const json actions = editor.request(
      "textDocument/codeAction",
      {{"textDocument", {{"uri", line_uri}}}, {"range", range(misspelt, 2, misspelt, 2)}, {"context", {{"diagnostics", json::array()}}}});
  ASSERT_EQ(actions["result"].size(), 1u) << actions.dump();
  const json& action = actions["result"][0];
  EXPECT_EQ(action["title"], "replace \"pendeza\" with \"pendenza\"");
  const json& edits = action["edit"]["changes"][line_uri];
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edited(changed_line, edits[0]), replaced(line, "pendenza,  5150,   27", "pendenza,  5158,   27"));

  // The outline names the stations.
  const json symbols = editor.request("textDocument/documentSymbol", {{"textDocument", {{"uri", train_uri}}}});
  EXPECT_NE(symbols.dump().find("\"name\":\"PIANVERDE\""), std::string::npos);

  EXPECT_EQ(editor.request("shutdown", nullptr)["result"], nullptr);
  editor.notify("exit", nullptr);
  EXPECT_EQ(editor.server().wait_for(10s), 0);
}

// Only the train source is open: the line source is read from its folder on disk.
TEST(LanguageServer, ATrainSourceAloneIsCheckedWithTheLineSourceOnDisk) {
  const testing::TempFolder folder;
  testing::write_file(folder.path() / "line.txt", render_text_file(line_source_lines()));
  Editor editor(folder);
  const std::string train_uri = "file://" + folder.path().string() + "/train.txt";
  const std::string train =
      replaced(cp1252_to_utf8(render_text_file(train_source_lines())), "segnale,    2350,", "segnale,    3450,");
  editor.request("initialize", {{"capabilities", json::object()}});
  editor.notify("textDocument/didOpen",
                {{"textDocument", {{"uri", train_uri}, {"languageId", "scenario-train"}, {"version", 1}, {"text", train}}}});
  const json told = editor.published({train_uri})[train_uri];
  ASSERT_EQ(told.size(), 1u) << told.dump(1);
  EXPECT_EQ(told[0]["code"], 16);
  EXPECT_EQ(told[0]["relatedInformation"][0]["location"]["uri"], "file://" + folder.path().string() + "/line.txt");
  EXPECT_EQ(editor.request("shutdown", nullptr)["result"], nullptr);
  editor.notify("exit", nullptr);
  EXPECT_EQ(editor.server().wait_for(10s), 0);
}

TEST(LanguageServer, ExitWithoutShutdownOrAtTheEndOfItsInput) {
  const testing::TempFolder folder;
  {
    Editor editor(folder);
    editor.request("initialize", {{"capabilities", json::object()}});
    editor.notify("exit", nullptr);
    EXPECT_EQ(editor.server().wait_for(10s), 1);
  }
  Editor editor(folder);
  editor.server().close_input();
  EXPECT_EQ(editor.server().wait_for(10s), 1);
}

}  // namespace
}  // namespace scenario
