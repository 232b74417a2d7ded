#!/usr/bin/env bash
# Brings translations/zephrane_*.ts up to date with the texts of the sources:
# new texts are added unfinished, texts gone from the sources are marked
# obsolete and dropped. Run after changing a text; translate what it reports.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)"
"$LUPDATE" -no-obsolete -locations none -extensions cpp,h src -ts translations/zephrane_*.ts
