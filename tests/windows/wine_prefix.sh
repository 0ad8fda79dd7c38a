#!/usr/bin/env bash
# Creates (or brings up to date) the Wine prefix of the environment's
# WINEPREFIX, and waits until its server has settled, so that the case hosts
# of both widths can start in it side by side.  The first start of a new
# prefix takes about 20 s.
set -euo pipefail
mkdir -p "$WINEPREFIX"
wineboot --init
wineserver --wait
echo "Wine prefix ready: $WINEPREFIX ($(wine --version))"
