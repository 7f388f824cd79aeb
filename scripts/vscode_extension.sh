#!/usr/bin/env bash
# Builds, tests and packages the editor extension in editors/vscode/:
# installs its npm packages exactly as package-lock.json pins them, compiles
# the client, tokenizes the format reference's examples with its grammars,
# runs the client against a stand-in server and, when build/release has made
# it (or SCENARIO_TOOL names one), against scenario_tool lsp itself, and
# packages it as build/vscode/scenario-sources-VERSION.vsix.
set -euo pipefail
cd "$(dirname "$0")/../editors/vscode"

npm ci --prefer-offline --no-audit --no-fund --loglevel=error
npm run --silent compile
# The client is also tested against the real language server, where the Release build made it.
tool=${SCENARIO_TOOL:-../../build/release/tools/scenario_tool}
[ -x "$tool" ] && export SCENARIO_TOOL="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
node --test --test-reporter=tap out/test/*.test.js
mkdir -p ../../build/vscode
# The packaging tool lists every file it packs: shown only when it fails.
if ! packed=$(npm run --silent package -- --out ../../build/vscode/ 2>&1); then
  echo "$packed"
  exit 1
fi
echo "$packed" | tail -n 1
