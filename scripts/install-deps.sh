#!/usr/bin/env bash
# Installs the Debian packages one group of tasks needs:
#   scripts/install-deps.sh build     build and run the viewer and the dump tool (make run)
#   scripts/install-deps.sh test      build, plus every test, the sanitizers, fuzzing and the
#                                     benchmarks (make test)
#   scripts/install-deps.sh web       the browser's build (make web): emscripten, and the
#                                     page's tests in headless Chromium through Selenium
#   scripts/install-deps.sh package   build, plus what cpack needs for the .deb and the tools
#                                     that check it (make package, make package-check)
# Does nothing when every package of the group is already there; otherwise runs apt-get
# update once and installs the missing ones with their recommended packages (through sudo
# when not root).
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
updated=""
apt_update() {
  if [ -z "$updated" ]; then
    $sudo apt-get update -qq
    updated=yes
  fi
}

# The release's default clang is the package clang-N that the package clang depends on
# (14 on Debian 12, 19 on Debian 13); its sanitizer runtime is libclang-rt-N-dev. Read from
# the installed clang when there is one, else from apt's lists (fetched once when empty).
clang_major() {
  local n
  n=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null | grep -o 'clang-[0-9]\+' | head -n 1 | cut -d- -f2 || true)
  if [ -z "$n" ]; then
    n=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9]\+\)$/\1/p' | head -n 1 || true)
  fi
  echo "$n"
}
clang_major=""
if [ "${1:-}" = test ]; then
  clang_major=$(clang_major)
  if [ -z "$clang_major" ]; then
    apt_update
    clang_major=$(clang_major)
  fi
  [ -n "$clang_major" ] || { echo "install-deps: apt knows no package clang" >&2; exit 1; }
fi

build=(
  # compiler and build tools
  build-essential cmake pkg-config
  # the dump tool's option parser, the core's reading of decimal numbers, the packing of
  # the replay into the report's page
  libcli11-dev libfast-float-dev libdeflate-dev
  # viewer, its fonts and Qt's Czech translation it loads
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-comic-neue fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n
)
test=(
  "${build[@]}"
  # unit tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # end-to-end test of the real window, also in a session bus of its own, as GNOME (whose
  # GTK platform theme Qt loads when it is there) and with no bus where dbus-launch could
  # start one
  xvfb xauth xdotool x11-apps x11-utils imagemagick dbus-daemon dbus-x11 qt6-gtk-platformtheme
  # and once as a Wayland client: weston as the compositor, Qt's Wayland plugin
  weston qt6-wayland
  # and its accessibility tree read over AT-SPI as a screen reader reads it
  at-spi2-core python3-pyatspi
  # and on an X server set to 144 dots per inch (xrdb sets Xft.dpi)
  x11-xserver-utils
  # fuzzing and sanitizers: clang and the sanitizer runtime of the same major version
  clang "libclang-rt-${clang_major}-dev"
  # measurements from outside the viewer, the tests' process and schema checks
  time bc strace procps python3 python3-jsonschema
  # the README's "Results of many games", run as written
  jq
  # checks of the installed files and the man pages
  desktop-file-utils appstream man-db
  # the package test: cpack's DEB tools, readelf and objdump (binutils, with
  # build-essential), lintian, hardening-check (devscripts)
  dpkg-dev file lintian devscripts
  # the report's page: two HTML validators, a browser to open it and print it, an SVG
  # renderer for its pixels, pdfinfo and pdftoppm to read the printed pages
  python3-html5lib tidy chromium librsvg2-bin poppler-utils
)
web=(
  # emscripten compiles the core through CMake; its optimizer runs on Debian's node with
  # node-acorn; the page is put together by a Python script; Debian's header-only libraries
  build-essential cmake emscripten nodejs node-acorn python3 libcli11-dev libfast-float-dev
  # the page's tests and benchmark: Chromium driven through Selenium
  chromium chromium-driver python3-selenium
)
test=(
  "${test[@]}"
  "${web[@]}"
)
package=(
  "${build[@]}"
  # the page and the report's player, from the web build of the same tree
  emscripten nodejs node-acorn python3
  # cpack's DEB generator: dpkg-shlibdeps for the dependencies, file to find the executables
  dpkg-dev file
  # checks of the package: lintian, hardening-check (devscripts), and the minimal Debian 12
  # that make package-check installs it into, with convert to read its screen
  lintian devscripts mmdebstrap imagemagick
)

group=${1:-}
case "$group" in
  build) packages=("${build[@]}") ;;
  test) packages=("${test[@]}") ;;
  web) packages=("${web[@]}") ;;
  package) packages=("${package[@]}") ;;
  *) echo "usage: $0 build|test|web|package" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_update
$sudo apt-get install -y -qq "${missing[@]}"
