#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Nimbrel in the tray, on your data folder
# (~/.local/share/Nimbrel): the panel opens with Control+Alt+Space or a click on the icon; quit
# from the icon's menu. Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/src/shell/nimbrel "$@"
