#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Nimbrel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/src/shell/nimbrel ]; then
  exec build/src/shell/nimbrel "$@"
fi
echo "Nimbrel's core libraries, tests and benchmarks are built in build/; the tray app itself is not part of this build yet."
