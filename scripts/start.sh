#!/usr/bin/env bash
# Sets everything up and starts the calendar.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release
exec "$root/build/release/app/vantry-calendar"
