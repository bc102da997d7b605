#!/usr/bin/env bash
# Installs what is missing, builds Corvana with its development catalogue and starts it from the build folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target corvana catalogue help_files
exec "$here/build/corvana" "$@"
