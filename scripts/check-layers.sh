#!/usr/bin/env bash
# Fails when a file includes a layer above its own, an area not declared, or when areas form a cycle.
set -euo pipefail
exec python3 "$(dirname "$0")/check-layers.py"
