#!/usr/bin/env bash
# Installs what the tests need that this Debian machine lacks (as root), then builds and
# runs every test: unit, end to end, package checks, and the Windows build under Wine.
#   bash tests/run.sh [CMAKE OPTIONS...]   (CI adds -DPLACETAB_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libgtest-dev libmpfr-dev groff-base locales g++-mingw-w64-i686
          wine wine32:i386 python3 librsvg2-bin libxml2-utils chromium tmux)
have_package() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for package in "${packages[@]}"; do
    have_package "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        echo "installing: ${missing[*]}"
        dpkg --add-architecture i386
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    else
        echo "not installed (run as root to install them): ${missing[*]}"
    fi
fi

# Wine hands the Windows build its arguments in code page 932 only in a Japanese locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    if [ "$(id -u)" = 0 ]; then
        localedef -f UTF-8 -i ja_JP ja_JP.UTF-8
    else
        echo "no ja_JP.UTF-8 locale: the Shift-JIS cases skip under Wine"
    fi
fi

# The tests expect English messages; the cases of other languages set their own.
export PLACETAB_LANG=en
cmake -S . -B build -DPLACETAB_TESTS=ON "$@"
cmake --build build -j "$(nproc)"
ctest --test-dir build -j 8 --output-on-failure
