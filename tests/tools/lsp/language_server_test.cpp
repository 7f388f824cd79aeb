// The language server in one process: its answers to what an editor may send,
// well formed or not, and how it pairs the sources of a folder, open or on disk.

#include "tools/lsp/language_server.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "source/windows1252.h"
#include "support/source_rows.h"
#include "tools/lsp/editor_text.h"

namespace scenario {
namespace {

using nlohmann::json;
using testing::lines;

// Folders held in memory: path -> bytes.
class FoldersInMemory final : public SourceFolders {
 public:
  // Lists only the direct children of `folder`: the key must start with folder + "/" and hold no
  // further '/'. For folder "/w", the keys "/w/line.txt" and "/w/sub/x.txt" give just "line.txt".
  std::vector<std::string> names_in(const std::string& folder) override {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : files) {
      if (path.rfind(folder + "/", 0) == 0 && path.find('/', folder.size() + 1) == std::string::npos) {
        names.push_back(path.substr(folder.size() + 1));
      }
    }
    return names;
  }
  // A path missing from `files` reads as std::nullopt, the same as a file absent on disk.
  std::optional<std::string> read(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  // Keys are full paths such as "/w/line.txt". Tests change an entry between messages to stand for
  // an edit made on disk while the server runs.
  std::map<std::string, std::string> files;
};

const std::string kLineWithABoard = lines({"[generale]", "lunghezza percorso, 5000", "[pendenze]", "pendenza, 0, 0",
                                 "[cartelli]", "cartello_indicatore, 2950, (A)", "[fine]"});
// One station and no signal, so nothing in it falls on a board of any line.
const std::string kPlainTrain =
    lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80", "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A",
           "[fine]"});
const std::string kSignalOnTheBoard = lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80",
                                             "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A",
                                             "segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "[fine]"});

// Drives one LanguageServer in process. Each string it answers with is parsed back to JSON, so
// tests compare structured messages, not text.
class ServerSession {
 public:
  explicit ServerSession(FoldersInMemory& folders) : server_(folders) {}

  std::vector<json> send(const json& message) { return sent(message.dump()); }
  // Takes the raw body, so tests can send text that is not valid JSON. handle() may give no
  // message, an answer, or an answer together with notifications such as published diagnostics.
  std::vector<json> sent(std::string_view body) {
    std::vector<json> out;
    for (const std::string& answer : server_.handle(body)) out.push_back(json::parse(answer));
    return out;
  }
  // Requests sent before this are refused with -32002 (see the first test). The answer is dropped.
  void initialize() { send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}}); }
  // Returns every message the server sends back, so callers can pick out the diagnostics published
  // for this or any other document.
  std::vector<json> open(const std::string& uri, const std::string& language, const std::string& text) {
    return send({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params", {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}}}});
  }
  // Every request uses id 7, and the first message back is taken as the answer. An empty result
  // becomes a null json, so indexing it fails the expectation instead of crashing.
  json request(const std::string& method, const json& params) {
    const std::vector<json> out = send({{"jsonrpc", "2.0"}, {"id", 7}, {"method", method}, {"params", params}});
    return out.empty() ? json() : out.front();
  }
  LanguageServer& server() { return server_; }

 private:
  LanguageServer server_;
};

// The diagnostics published for `uri` among the messages.
json published_for(const std::vector<json>& messages, const std::string& uri) {
  // Returns the first diagnostics published for `uri`, or null when none were. An explicit empty
  // array therefore means the diagnostics were cleared, which is different from nothing being
  // published.
  for (const json& message : messages) {
    if (message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri) {
      return message["params"]["diagnostics"];
    }
  }
  return nullptr;
}

// A code can be a number such as 16 or a string such as "unknown-keyword", so the codes stay json
// values.
std::vector<json> codes_of(const json& diagnostics) {
  std::vector<json> codes;
  for (const json& d : diagnostics) codes.push_back(d["code"]);
  return codes;
}

TEST(LanguageServerProtocol, WhatCannotBeTakenIsAnsweredAndTheServerGoesOn) {
  FoldersInMemory folders;
  ServerSession session(folders);
  struct Case {
    const char* what;
    std::string body;
    int code;  // of the error answered; 0 for no answer
  };
  // Before initialize, JSON that cannot be parsed or decoded gets -32700 and a message of the
  // wrong shape gets -32600. A request gets -32002. A notification, or a response to a server
  // request, gets no message at all.
  const Case before_initialize[] = {
      {"not JSON", "{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": ", -32700},
      {"not UTF-8", "{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": \"\xff\"}", -32700},
      {"an array", "[1, 2]", -32600},
      {"an id that is neither a number nor a string", R"({"jsonrpc": "2.0", "id": [1], "method": "shutdown"})", -32600},
      {"a request before initialize", R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover"})", -32002},
      {"a notification before initialize", R"({"jsonrpc": "2.0", "method": "textDocument/didOpen"})", 0},
      {"a response to a request of the server's", R"({"jsonrpc": "2.0", "id": 4, "result": null})", 0},
  };
  for (const Case& c : before_initialize) {
    SCOPED_TRACE(c.what);
    const std::vector<json> out = session.sent(c.body);
    // A code of 0 means the server must stay silent.
    if (c.code == 0) {
      EXPECT_TRUE(out.empty());
    } else {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0]["error"]["code"], c.code) << out[0].dump();
    }
  }
  // From here on, requests pass the initialize gate and reach method dispatch and parameter
  // checks.
  session.initialize();
  // -32601 is for an unknown method and -32602 for parameters that do not fit. A hover on a URI
  // that was never opened counts as bad parameters.
  const Case after_initialize[] = {
      {"a method nobody knows", R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/rename", "params": {}})", -32601},
      {"hover on a document not open",
       R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///x"}, "position": {"line": 0, "character": 0}}})",
       -32602},
      {"hover without a position",
       R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///x"}}})",
       -32602},
      {"a negative position",
       R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///x"}, "position": {"line": -1, "character": 0}}})",
       -32602},
  };
  for (const Case& c : after_initialize) {
    SCOPED_TRACE(c.what);
    const std::vector<json> out = session.sent(c.body);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["error"]["code"], c.code) << out[0].dump();
  }
  // A notification that cannot be taken is logged, not answered.
  const std::vector<json> logged = session.sent(R"({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {}})");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["method"], "window/logMessage");

  // After shutdown, any further request gets -32600, yet the server keeps running until "exit"
  // arrives. Exit after shutdown gives status 0.
  EXPECT_EQ(session.request("shutdown", nullptr)["result"], nullptr);
  EXPECT_EQ(session.request("textDocument/hover", json::object())["error"]["code"], -32600);
  EXPECT_FALSE(session.server().exited());
  session.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
  EXPECT_TRUE(session.server().exited());
  EXPECT_EQ(session.server().exit_status(), 0);
}

TEST(LanguageServerProtocol, ExitBeforeShutdownEndsWithStatus1) {
  FoldersInMemory folders;
  ServerSession session(folders);
  // An exit without a prior shutdown still ends the server, but with status 1.
  session.initialize();
  session.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
  EXPECT_TRUE(session.server().exited());
  EXPECT_EQ(session.server().exit_status(), 1);
}

TEST(LanguageServerSources, ATrainSourceIsCheckedWithTheLineSourceOfItsFolder) {
  FoldersInMemory folders;
  // Only the line is on disk. The train is opened in the editor, and the server finds the line
  // beside it in the same folder.
  folders.files["/w/line.txt"] = kLineWithABoard;
  ServerSession session(folders);
  session.initialize();
  // The line source on disk holds the board the signal falls on.
  const json train = published_for(session.open("file:///w/train.txt", "scenario-train", kSignalOnTheBoard),
                                   "file:///w/train.txt");
  ASSERT_EQ(train.size(), 1u) << train.dump(1);
  EXPECT_EQ(train[0]["code"], 16);
  EXPECT_EQ(train[0]["relatedInformation"][0]["location"]["uri"], "file:///w/line.txt");
  EXPECT_EQ(train[0]["relatedInformation"][0]["location"]["range"]["start"]["line"], 5);

  // The line source opened in the editor, without its board: both are told, from the editor's text.
  const std::string without_board = lines({"[generale]", "lunghezza percorso, 5000", "[pendenze]", "pendenza, 0, 0", "[fine]"});
  // Text open in the editor takes the place of the file on disk. Without the board, both documents
  // are published with empty arrays, the train included, although only the line changed.
  const std::vector<json> opened = session.open("file:///w/line.txt", "scenario-line", without_board);
  EXPECT_EQ(published_for(opened, "file:///w/line.txt"), json::array());
  EXPECT_EQ(published_for(opened, "file:///w/train.txt"), json::array());

  // Closed again: the line's diagnostics are cleared, the train is checked with the file on disk.
  const std::vector<json> closed = session.send({{"jsonrpc", "2.0"},
                                                 {"method", "textDocument/didClose"},
                                                 {"params", {{"textDocument", {{"uri", "file:///w/line.txt"}}}}}});
  // After close, the line gets an empty array and the train is checked against the disk file
  // again, which still holds the board.
  EXPECT_EQ(published_for(closed, "file:///w/line.txt"), json::array());
  EXPECT_EQ(codes_of(published_for(closed, "file:///w/train.txt")), std::vector<json>{16});

  // The file changed on disk, as the editor's file watcher reports.
  folders.files["/w/line.txt"] = without_board;
  const std::vector<json> watched = session.send({{"jsonrpc", "2.0"},
                                                  {"method", "workspace/didChangeWatchedFiles"},
                                                  {"params", {{"changes", json::array()}}}});
  EXPECT_EQ(published_for(watched, "file:///w/train.txt"), json::array());
}

// The railway checks reach the editor as the tool tells them: a warning's code
// and the record it names, and the positions where a refused record fits as
// code actions on its position.
TEST(LanguageServerSources, TheRailwayChecksArePublishedWithTheirPlacesAndFixes) {
  FoldersInMemory folders;
  folders.files["/w/line.txt"] = kLineWithABoard;
  ServerSession session(folders);
  session.initialize();
  // An exit signal 100 m past station B writes over two of its approach codes.
  const std::string exit_signal = lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80",
                                         "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, A",
                                         "stazione, 2000, 11, 400, 0,0,0, 0,0,0,0,0,0,60, 0,0,0, B",
                                         "segnale, 2300, 1,4,1, 0,0, 0,0,0,0, 0", "[fine]"});
  const json told =
      published_for(session.open("file:///w/train.txt", "scenario-train", exit_signal), "file:///w/train.txt");
  ASSERT_EQ(told.size(), 1u) << told.dump(1);
  EXPECT_EQ(told[0]["code"], "approach-codes-replaced");
  EXPECT_EQ(told[0]["severity"], 2);
  EXPECT_EQ(told[0]["range"]["start"], (json{{"line", 5}, {"character", 0}}));
  EXPECT_EQ(told[0]["relatedInformation"], json::parse(R"([{"location": {"uri": "file:///w/train.txt",
      "range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 8}}},
      "message": "the station whose approach codes are replaced"}])"));

  // The signal moved onto the line's board: error 16, and a code action for each free position beside it.
  const std::vector<json> changed =
      session.send({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didChange"},
                    {"params",
                     {{"textDocument", {{"uri", "file:///w/train.txt"}, {"version", 2}}},
                      {"contentChanges", json::array({{{"text", kSignalOnTheBoard}}})}}}});
  EXPECT_EQ(codes_of(published_for(changed, "file:///w/train.txt")), std::vector<json>{16});
  const json actions = session.request(
      "textDocument/codeAction",
      {{"textDocument", {{"uri", "file:///w/train.txt"}}},
       {"range", {{"start", {{"line", 4}, {"character", 0}}}, {"end", {{"line", 4}, {"character", 0}}}}},
       {"context", {{"diagnostics", json::array()}}}})["result"];
  ASSERT_EQ(actions.size(), 2u) << actions.dump(1);
  // The position field "2950" runs from column 9 to 13, right after "segnale, ".
  const json position = {{"start", {{"line", 4}, {"character", 9}}}, {"end", {{"line", 4}, {"character", 13}}}};
  // The two actions offer 2900 and 3000, 50 m before and after the board, and each rewrites only
  // the position field.
  EXPECT_EQ(actions[0]["title"], "replace \"2950\" with \"2900\"");
  EXPECT_EQ(actions[0]["edit"]["changes"]["file:///w/train.txt"],
            json::array({{{"range", position}, {"newText", "2900"}}}));
  EXPECT_EQ(actions[1]["edit"]["changes"]["file:///w/train.txt"],
            json::array({{{"range", position}, {"newText", "3000"}}}));
}

TEST(LanguageServerSources, PartnersByTheBuildersNamesAndAloneWhenThereIsNone) {
  FoldersInMemory folders;
  // Two scenarios in one folder: each train goes with its own line.
  folders.files["/w/Alto_linea.txt"] = kLineWithABoard;
  folders.files["/w/Basso_linea.txt"] =
      lines({"[generale]", "lunghezza percorso, 5000", "[pendenze]", "pendenza, 0, 0", "[fine]"});
  ServerSession session(folders);
  session.initialize();
  EXPECT_EQ(codes_of(published_for(session.open("file:///w/Alto_4721-.txt", "scenario-train", kSignalOnTheBoard),
                                   "file:///w/Alto_4721-.txt")),
            std::vector<json>{16});
  EXPECT_EQ(published_for(session.open("file:///w/Basso_4721-.txt", "scenario-train", kSignalOnTheBoard),
                          "file:///w/Basso_4721-.txt"),
            json::array());

  // A train without a line source beside it is told so, naming the file it looks for.
  const json alone =
      published_for(session.open("file:///v/Solo_12-.txt", "scenario-train", kPlainTrain), "file:///v/Solo_12-.txt");
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0]["code"], "no-line-source");
  EXPECT_NE(alone[0]["message"].get<std::string>().find("\"Solo_linea.txt\""), std::string::npos);

  // A line alone is checked as it is, and tells nothing of a train it does not have.
  const json line = published_for(session.open("untitled:Untitled-1", "scenario-line", kLineWithABoard + "pendeza, 5, 5\r\n"),
                                  "untitled:Untitled-1");
  EXPECT_EQ(codes_of(line), (std::vector<json>{"missing-end-header", "unknown-keyword"}));
}

// Positions count UTF-16 units: a character Windows-1252 lacks, even one
// beyond the basic plane, keeps the columns after it where the editor has them.
TEST(LanguageServerSources, PositionsCountTheEditorsCharacters) {
  EXPECT_EQ(editor_text_to_source("A\xF0\x9F\x98\x80" "B\xE2\x82\xAC\xC2\x81\xC3\x80\xE2\x88\x9E"),
            "A??B\x80\x81\xC0?");
  FoldersInMemory folders;
  ServerSession session(folders);
  session.initialize();
  // "5" stands at UTF-16 unit 32 of its line: the emoji takes two.
  const std::string line = lines({"[generale]", "lunghezza percorso, 5000", "[cartelli]",
                                  "cartello_indicatore, 350, (\xF0\x9F\x98\x80), 5", "[fine]"});
  const json told = published_for(session.open("file:///w/line.txt", "scenario-line", line), "file:///w/line.txt");
  ASSERT_EQ(told.size(), 1u) << told.dump(1);
  EXPECT_EQ(told[0]["code"], "extra-value");
  // Counted in bytes the "5" would stand at 34, and counted in code points at 31. Only UTF-16
  // units give 32.
  EXPECT_EQ(told[0]["range"]["start"], (json{{"line", 3}, {"character", 32}}));
}

TEST(LanguageServerSources, IncrementalChangesAreTakenToo) {
  FoldersInMemory folders;
  ServerSession session(folders);
  session.initialize();
  session.open("file:///w/line.txt", "scenario-line", kLineWithABoard);
  // "pendenza, 0, 0" on line 3 becomes "pendeza, 0, 0".
  const std::vector<json> changed = session.send(
      {{"jsonrpc", "2.0"},
       {"method", "textDocument/didChange"},
       {"params",
        {{"textDocument", {{"uri", "file:///w/line.txt"}, {"version", 2}}},
         {"contentChanges",
          json::array({{{"range", {{"start", {{"line", 3}, {"character", 5}}}, {"end", {{"line", 3}, {"character", 6}}}}},
                        {"text", ""}}})}}}});
  EXPECT_EQ(codes_of(published_for(changed, "file:///w/line.txt")), std::vector<json>{"unknown-keyword"});
}

TEST(LanguageServerHelp, HoverTellsWhereAPositionLands) {
  FoldersInMemory folders;
  ServerSession session(folders);
  session.initialize();
  // The built-in line source is rendered as Windows-1252 and sent as UTF-8, as an editor holds it.
  const std::string line = cp1252_to_utf8(render_text_file(line_source_lines()));
  session.open("file:///w/line.txt", "scenario-line", line);
  session.open("file:///w/train.txt", "scenario-train", cp1252_to_utf8(render_text_file(train_source_lines())));
  // "pendenza,  1000,   -25": the position, then the keyword.
  const size_t at = line.find("\npendenza,  1000,");
  const int row = static_cast<int>(std::count(line.begin(), line.begin() + static_cast<long>(at), '\n')) + 1;
  const auto hover = [&](int character) {
    return session.request("textDocument/hover",
                           {{"textDocument", {{"uri", "file:///w/line.txt"}}}, {"position", {{"line", row}, {"character", character}}}})["result"];
  };
  // Column 12 falls inside "1000", which runs from column 11 to 14 after "pendenza," and two
  // spaces.
  const std::string position = hover(12)["contents"]["value"];
  EXPECT_NE(position.find("**position** (m): value 1 of the pendenza record"), std::string::npos) << position;
  // The builder's line reads km 137+350 at its start, falling.
  EXPECT_NE(position.find("At 1000 m, in cell 20 (metres 1000 to 1049); kilometre reading km 136+350."),
            std::string::npos)
      << position;
  const std::string keyword = hover(2)["contents"]["value"];
  EXPECT_NE(keyword.find("**pendenza**: a gradient"), std::string::npos) << keyword;
  EXPECT_NE(keyword.find("`pendenza, position, gradient`"), std::string::npos) << keyword;
  // Column 9 is the first space after the comma, which belongs to no field, so the hover is null.
  EXPECT_TRUE(hover(9).is_null()) << "between two fields";
}

TEST(LanguageServerHelp, CompletionOffersWhatBelongsWhereTheCursorIs) {
  FoldersInMemory folders;
  ServerSession session(folders);
  session.initialize();
  // Zero-based lines: 1 is blank after the title and before any section, 3 is inside [generale], 5
  // is after [pendenze], and 6 holds "pendenza, 1".
  session.open("file:///w/line.txt", "scenario-line", "Title\r\n\r\n[generale]\r\n\r\n[pendenze]\r\n\r\npendenza, 1\r\n");
  session.open("file:///w/train.txt", "scenario-train", "[generale]\r\nseg\r\n");
  const auto labels = [&](const std::string& uri, int line, int character) {
    const json items = session.request("textDocument/completion", {{"textDocument", {{"uri", uri}}},
                                                                   {"position", {{"line", line}, {"character", character}}}})["result"]["items"];
    std::vector<std::string> found;
    for (const json& item : items) found.push_back(item["label"]);
    return found;
  };
  // Before any section, only the opening header is offered.
  EXPECT_EQ(labels("file:///w/line.txt", 1, 0), std::vector<std::string>{"[generale]"});
  const std::vector<std::string> general = labels("file:///w/line.txt", 3, 0);
  EXPECT_NE(std::find(general.begin(), general.end(), "lunghezza percorso"), general.end());
  // Inside [generale], only its own keywords are offered; a gradient record belongs in [pendenze].
  EXPECT_EQ(std::find(general.begin(), general.end(), "pendenza"), general.end());
  const std::vector<std::string> body = labels("file:///w/line.txt", 5, 0);
  EXPECT_NE(std::find(body.begin(), body.end(), "pendenza"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "[montagne]"), body.end());
  // Column 10 is after "pendenza, ", among the values, where no keyword fits.
  EXPECT_TRUE(labels("file:///w/line.txt", 6, 10).empty()) << "among a record's values";

  const json items = session.request("textDocument/completion", {{"textDocument", {{"uri", "file:///w/train.txt"}}},
                                                                 {"position", {{"line", 1}, {"character", 3}}}})["result"]["items"];
  const auto signal = std::find_if(items.begin(), items.end(), [](const json& item) { return item["label"] == "segnale"; });
  ASSERT_NE(signal, items.end());
  // The snippet gives each field a numbered tab stop. Its range covers the typed "seg" (columns 0
  // to 3), so accepting it replaces the prefix rather than appending after it.
  EXPECT_EQ((*signal)["textEdit"]["newText"],
            "segnale, ${1:posizione}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, ${8:d1}, ${9:d2}, "
            "${10:d3}, ${11:tempo}");
  EXPECT_EQ((*signal)["textEdit"]["range"], (json{{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 1}, {"character", 3}}}}));
}

TEST(LanguageServerHelp, TheOutlineListsSectionsAndTheirRecords) {
  FoldersInMemory folders;
  ServerSession session(folders);
  session.initialize();
  // The outline is built from the built-in train source, rendered and converted to UTF-8 as in the
  // hover test.
  session.open("file:///w/train.txt", "scenario-train", cp1252_to_utf8(render_text_file(train_source_lines())));
  const json symbols =
      session.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///w/train.txt"}}}})["result"];
  std::map<std::string, std::vector<std::string>> sections;
  for (const json& section : symbols) {
    for (const json& child : section["children"]) sections[section["name"]].push_back(child["name"]);
  }
  // Sections map to their children's names. Stations are named by their text, and signals as
  // "segnale <position> m".
  ASSERT_EQ(sections["[stazioni]"].size(), 8u);
  EXPECT_EQ(sections["[stazioni]"][1], "PIANVERDE");
  EXPECT_EQ(sections["[segnali]"].front(), "segnale 950 m");
}

}  // namespace
}  // namespace scenario
