#!/usr/bin/env bash
# The Debian package of a build: makes it (cpack -G DEB), installs it with
# apt-get as a user would, checks what it put in place, and removes it.
#
#   scripts/deb_stage.sh [BUILD]   (default build/release, already built)
#
# The installed builder writes into the folder that holds it, which for
# /usr/bin/scenario_builder is a system folder: it is tried the way the README
# tells users to run it, copied into a folder of its own and started there,
# and its files are held against those of the builder of the build.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/release}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

rm -rf "$build/packages"
mkdir -p "$build/packages"
log="$build/packages/log"
# Each step says what it did only when it fails.
quietly() { "$@" >"$log" 2>&1 || { cat "$log"; echo "FAILED: $*"; exit 1; }; }
quietly cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/packages"
deb="$(realpath "$build"/packages/scenario-builder_*.deb)"
echo "package: $(basename "$deb"), depends on: $(dpkg-deb -f "$deb" Depends)"

scratch="$(mktemp -d)"
trap '$sudo apt-get remove -y -qq scenario-builder >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
quietly env DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb"

failed=0
check() {
  if "$@"; then return; fi
  echo "FAILED: $*"
  failed=1
}
listed="$(dpkg -L scenario-builder)"
for file in /usr/bin/scenario_builder /usr/bin/scenario_tool /usr/share/man/man1/scenario_builder.1.gz \
  /usr/share/man/man1/scenario_tool.1.gz /usr/share/bash-completion/completions/scenario_tool \
  /usr/share/doc/scenario-builder/README.md /usr/share/doc/scenario-builder/line_source.md; do
  check grep -qx "$file" <<<"$listed"
done
check test "$(scenario_tool --version)" = "scenario_tool $(scenario_builder --version | cut -d' ' -f2)"
check test "$(man -w scenario_tool)" = /usr/share/man/man1/scenario_tool.1.gz
check test "$(man -w scenario_builder)" = /usr/share/man/man1/scenario_builder.1.gz
# The completion, as an interactive shell loads it, offers the commands.
check test "$(bash -c 'source /usr/share/bash-completion/bash_completion
  source /usr/share/bash-completion/completions/scenario_tool
  COMP_WORDS=(scenario_tool ch); COMP_CWORD=1; COMP_LINE="scenario_tool ch"; COMP_POINT=${#COMP_LINE}
  _scenario_tool; echo "${COMPREPLY[*]}"')" = check

# The installed builder, copied where its files should go, and the builder of the build, each alone in a folder.
mkdir "$scratch/installed" "$scratch/built"
cp /usr/bin/scenario_builder "$scratch/installed/"
cp "$build/scenario_builder" "$scratch/built/"
installed_status=0
built_status=0
(cd "$scratch/installed" && env -u DISPLAY ./scenario_builder 2>"$scratch/installed.stderr") || installed_status=$?
(cd "$scratch/built" && env -u DISPLAY ./scenario_builder 2>"$scratch/built.stderr") || built_status=$?
check test "$installed_status" = 0
check test "$installed_status" = "$built_status"
check diff -r "$scratch/installed" "$scratch/built"
check cmp "$scratch/installed.stderr" "$scratch/built.stderr"
# The installed tool compiles in a folder of the author's.
(cd "$scratch" && scenario_tool init author >/dev/null && scenario_tool compile --line author/line.txt \
  --train author/train.txt --name ValdorenaC_Morlavesa --train-number 4721 --out author 2>/dev/null)
for file in ValdorenaC_Morlavesa_4721.dat ValdorenaC_Morlavesa_4721.sim ValdorenaC_Morlavesa_linea.dat; do
  check cmp "$scratch/author/$file" "$scratch/built/$file"
done

quietly $sudo apt-get remove -y -qq scenario-builder
check test ! -e /usr/bin/scenario_tool
if [ "$failed" -ne 0 ]; then
  echo "FAILED: the Debian package"
  exit 1
fi
echo "Debian package: installed with apt-get, dpkg -L lists both programs, their man pages and the completion;" \
  "scenario_tool --version and man -w work; the installed builder, copied into a folder, builds the same files; removed"
