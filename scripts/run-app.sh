#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Nimbrel (the panel window shows at start;
# closing it quits). Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/src/shell/nimbrel "$@"
