#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake libgtest-dev libbenchmark-dev libcli11-dev
  # the second compiler the tests build with, its fuzzing and sanitizer runtimes, and
  # its linker (the sanitized programs link in a quarter of the GNU linker's time)
  clang libclang-rt-14-dev lld
  # the authors' tool: JSON diagnostics and reports, route sheets drawn with cairo (found through pkg-config)
  nlohmann-json3-dev libcairo2-dev pkg-config
  # the import of real lines: OSM XML and PBF (libosmium with protozero and its compression
  # libraries), rasters in any reference system (GDAL), the local metric frame (GeographicLib),
  # GPX (expat)
  libosmium2-dev libprotozero-dev zlib1g-dev libbz2-dev libexpat1-dev libgdal-dev libgeographiclib-dev
  # an independent SVG renderer to check the route sheets against
  librsvg2-bin
  # the SARIF output checked against its schema in the tests
  python3-jsonschema
  # peak memory for scripts/bench.sh (/usr/bin/time); the test command stops a
  # stage it runs in the background, with all that stage started, through pgrep
  time procps
  # the Debian package: man pages made from --help, its dependencies computed
  # (dpkg-shlibdeps), its man pages and completion checked once installed
  help2man dpkg-dev man-db bash-completion
  # the Linux desktop: FLTK on X11, linked in from its static library, over the
  # desktop's own X libraries (those FLTK calls need their development files to link)
  libfltk1.3-dev libx11-dev libxext-dev libxft-dev libfontconfig-dev libxrender-dev libxfixes-dev
  libxcursor-dev libxinerama-dev
  # the window tests: keys typed through XTest, screenshots as PNG
  libxtst-dev libpng-dev
  # a display for the window tests
  xvfb fonts-dejavu-core
  # a sans-serif face as narrow as the waiting window's own, so that its label fits
  fonts-liberation2
  # the Windows program: MinGW-w64 with POSIX threads (GoogleTest needs them), run under wine
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
  # the X libraries wine's display driver loads at run time (only recommended by wine)
  libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxxf86vm1
)
# The editor extension is built with Node and npm: Debian's, unless a Node is already installed.
command -v node >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
