#!/usr/bin/env bash
# Builds, tests and packages the editor extension in editors/vscode/:
# installs its npm packages exactly as package-lock.json pins them, compiles
# the client, tokenizes the format reference's examples with its grammars, and
# packages it as build/vscode/scenario-sources-VERSION.vsix.
set -euo pipefail
cd "$(dirname "$0")/../editors/vscode"

npm ci --prefer-offline --no-audit --no-fund --loglevel=error
npm run --silent compile
node --test --test-reporter=spec out/test/*.test.js
mkdir -p ../../build/vscode
# The packaging tool lists every file it packs: shown only when it fails.
if ! packed=$(npm run --silent package -- --out ../../build/vscode/ 2>&1); then
  echo "$packed"
  exit 1
fi
echo "$packed" | tail -n 1
