#!/usr/bin/env bash
# Builds the Debian package from the `ci` build, checks it with lintian (any error or warning
# fails) and its AppStream metainfo, desktop entry and icons with appstreamcli, installs it
# with its dependencies (apt-get install ./file.deb), and starts the installed program once through its desktop
# entry under Xvfb, checking its window, the names of its controls and the assignment in
# the memo over the accessibility bus. A package that was not installed before is removed
# again at the end. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
package=analyza-znaku

cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)" --target AnalyzaZnaku
rm -rf build/ci/package
# The files' times in the package are the last commit's: two builds of one commit give the same
# package.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
(cd build/ci && cpack -G DEB -B package)
# The folder was emptied above, so the glob finds the one package that cpack built.
debs=(build/ci/package/"${package}"_*.deb)
deb=${debs[0]}
echo "== ${deb}"
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Depends):'

echo "== lintian"
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "== appstreamcli"
tree=$(mktemp -d)
dpkg-deb -x "$deb" "$tree"
# Without the network: the screenshot's address is checked for its form only.
status=0
appstreamcli validate-tree --no-net "$tree" || status=$?
rm -rf "$tree"
[ "$status" -eq 0 ] || { echo "FAIL: the package's AppStream metadata" >&2; exit 1; }

installed_before=false
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && installed_before=true
remove_package() {
    if ! $installed_before; then
        $sudo apt-get remove -y -q "$package" >/dev/null || true
    fi
}
trap remove_package EXIT

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -q --no-install-recommends "./$deb"
entry=/usr/share/applications/${package}.desktop
grep -qx 'Exec=/usr/bin/AnalyzaZnaku' "$entry" || { echo "FAIL: $(grep ^Exec "$entry")" >&2; exit 1; }
bash tests/e2e/e2e_accessible.sh --desktop-entry "$entry"
