#pragma once

// `scenario_tool lsp`'s protocol: the Language Server Protocol's requests and
// notifications for the sources open in an editor, one message in and the
// messages it gives out, so that it can be driven without a stream. No text
// an editor sends ends it: what it cannot take is answered with an error.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "tools/lsp/source_documents.h"

namespace scenario {

class LanguageServer {
 public:
  explicit LanguageServer(SourceFolders& folders) : documents_(folders) {}

  // The JSON bodies to send in answer to one message body, in order.
  std::vector<std::string> handle(std::string_view body);
  // A message whose header could not be read.
  std::vector<std::string> unreadable(const std::string& fault);

  // After the exit notification: the server ends with exit_status().
  bool exited() const { return exited_; }
  // 0 when shutdown came before exit (or before the input ended), 1 otherwise.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  // The answer to a request; throws ProtocolError for one that cannot be answered.
  nlohmann::json answer(const std::string& method, const nlohmann::json& params);
  // A notification: what it has the server tell.
  void notified(const std::string& method, const nlohmann::json& params, std::vector<std::string>& out);

  nlohmann::json hover(const nlohmann::json& params) const;
  nlohmann::json completion(const nlohmann::json& params) const;
  nlohmann::json code_actions(const nlohmann::json& params) const;
  nlohmann::json document_symbols(const nlohmann::json& params) const;
  const OpenSource& source_of(const nlohmann::json& params) const;

  SourceDocuments documents_;
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
};

}  // namespace scenario
