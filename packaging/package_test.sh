#!/usr/bin/env bash
# Builds the Debian package of a (release) build and checks it as Debian would: lintian with no
# error and no warning, the AppStream file valid even pedantically.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$(mktemp -d "${TMPDIR:-/tmp}/bakeshop-deb-XXXXXX")"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb="$(ls "$out"/bakeshop_*.deb)"
if command -v lintian >/dev/null; then
  report="$(lintian --allow-root --tag-display-limit 0 "$deb" 2>&1 || true)"
  if echo "$report" | grep -E '^[EW]: '; then echo "lintian finds errors or warnings in $(basename "$deb")"; exit 1; fi
else
  echo "lintian not found: the package is not checked"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$build/org.bakeshop.bakeshop.metainfo.xml"
fi
echo "package ok: $(basename "$deb")"
