// The language server's answer to a keystroke: from an editor's change of a
// line source (its whole text, as the server asks for it) to the diagnostics
// published for the line source and the train source beside it, on the
// built-in route and on the 1,000,000 m route. The messages go in and come out
// as JSON text, as on the pipes, without the pipes themselves.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/long_route.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "source/windows1252.h"
#include "tools/lsp/language_server.h"

namespace scenario {
namespace {

using nlohmann::json;

// Nothing on disk: both sources are open in the editor.
class NoFolders final : public SourceFolders {
 public:
  std::vector<std::string> names_in(const std::string&) override { return {}; }
  std::optional<std::string> read(const std::string&) override { return std::nullopt; }
};

struct Sources {
  std::string line;   // UTF-8, as an editor sends it
  std::string train;
};

Sources built_in_sources() {
  return {cp1252_to_utf8(render_text_file(line_source_lines())), cp1252_to_utf8(render_text_file(train_source_lines()))};
}

Sources long_route_sources() {
  bench::LongRouteSources sources = bench::long_route_sources();
  return {cp1252_to_utf8(sources.line), cp1252_to_utf8(sources.train)};
}

using SourcesMaker = Sources (*)();

std::string opened(const std::string& uri, const std::string& language, const std::string& text) {
  return json{{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}}}}
      .dump();
}

std::string changed(const std::string& uri, int version, const std::string& text) {
  return json{{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params",
               {{"textDocument", {{"uri", uri}, {"version", version}}},
                {"contentChanges", json::array({{{"text", text}}})}}}}
      .dump();
}

void BM_ChangeToDiagnostics(benchmark::State& state, SourcesMaker make) {
  const Sources sources = make();
  NoFolders folders;
  LanguageServer server(folders);
  server.handle(R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {}})");
  server.handle(opened("file:///w/line.txt", "scenario-line", sources.line));
  server.handle(opened("file:///w/train.txt", "scenario-train", sources.train));
  // A keystroke: a letter of the last gradient's keyword deleted, which draws
  // a warning, and typed again at the next.
  std::string typed = sources.line;
  typed.erase(typed.rfind("\npendenza") + 6, 1);
  const std::string changes[] = {changed("file:///w/line.txt", 2, typed), changed("file:///w/line.txt", 3, sources.line)};
  size_t published = 0;
  int turn = 0;
  for (auto _ : state) {
    const std::vector<std::string> out = server.handle(changes[turn++ % 2]);
    // Both sources are told again, or the benchmark times the wrong thing.
    if (out.size() != 2) throw std::runtime_error("a change published " + std::to_string(out.size()) + " messages");
    published = out[0].size() + out[1].size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["published_bytes"] = static_cast<double>(published);
}

BENCHMARK_CAPTURE(BM_ChangeToDiagnostics, built_in, built_in_sources)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeToDiagnostics, long_route, long_route_sources)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario
