#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No desktop on this machine: the windows are served over VNC instead.
  echo "No graphical display found: the program listens for a VNC viewer on port 5900."
  export QT_QPA_PLATFORM="vnc:size=1280x1024"
fi
exec ./build/yovra-app
