#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what TALVEK needs, builds it and runs every test twice: in the
# normal build and in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run. A third build
# leaves the GUI out and must not need Qt at all: it builds and tests every
# lower layer on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The trees' flags are the presets' (CMakePresets.json), written once.
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

cmake --preset noqt >/dev/null
cmake --build --preset noqt
ctest --preset noqt

cmake --preset asan >/dev/null
cmake --build --preset asan
# The preset sets the sanitizers' options (any report fails the test).
ctest --preset asan

# The Release build and its Debian package, checked as a packager would.
scripts/check-package.sh
