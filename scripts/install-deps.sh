#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run the program.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
    # build
    cmake ninja-build ccache g++ lld pkg-config clang-format git
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev
    libqt6sql6-ibase qt6-translations-l10n
    firebird-dev libsodium-dev qtkeychain-qt6-dev
    # zip archives (the SUS unified procedure table)
    libminizip-dev
    # run
    firebird3.0-server-core firebird3.0-utils fonts-dejavu-core
    # tests: a real Firebird server on loopback, screenshots and PDF checks
    firebird3.0-server xvfb xauth imagemagick poppler-utils
    # reports: bar codes, spreadsheets, and a bar-code reader and a spreadsheet
    # reader (python3's zipfile) for the tests
    libzint-dev libxlsxwriter-dev zbar-tools python3
    # HL7: a peer system's MLLP server for the delivery tests
    python3-hl7
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: root or sudo is needed to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
# The server package tries to start a service; without an init system that
# start fails harmlessly, so its exit status is checked by the package list.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || true

still=()
for p in "${missing[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || still+=("$p")
done
if ((${#still[@]})); then
    echo "install-deps: could not install: ${still[*]}" >&2
    exit 1
fi
