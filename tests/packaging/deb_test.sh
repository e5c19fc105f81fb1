#!/usr/bin/env bash
# The Debian package, built with cpack from the release build (nothing is
# compiled again): it holds what cmake --install installs, depends on the
# libraries the programs link, and lintian finds no error in it. The desktop
# entry and the AppStream metainfo pass their validators.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps file readelf lintian appstreamcli desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (bash scripts/install-deps.sh --test installs it)"
    exit 77
  fi
done

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

echo "== desktop entry and metainfo =="
desktop-file-validate "$source/data/com.kestrune.Belvane.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$source/data/com.kestrune.Belvane.metainfo.xml" || fail "appstreamcli validate"

echo "== cpack -G DEB =="
out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out") || fail "cpack"
debs=("$out"/belvane_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one package in $out: ${debs[*]}"
deb=${debs[0]}
echo "$deb"

contents=$(dpkg-deb --contents "$deb")
for path in usr/bin/belvane usr/bin/belvane-cli usr/lib/belvane/libbelvane_media.so usr/lib/belvane/libbelvane_mail.so \
  usr/lib/belvane/libbelvane_keychain.so \
  usr/share/applications/com.kestrune.Belvane.desktop \
  usr/share/mime/packages/com.kestrune.Belvane.xml \
  usr/share/icons/hicolor/scalable/apps/com.kestrune.Belvane.svg \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-belvane-alarm.svg \
  usr/share/metainfo/com.kestrune.Belvane.metainfo.xml \
  usr/share/doc/belvane/copyright usr/share/doc/belvane/changelog.gz; do
  grep -q " \./$path\$" <<<"$contents" || fail "$path is not in the package"$'\n'"$contents"
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libqt6core6 libqt6widgets6 libqt6multimedia6 libtinyxml2; do
  grep -q "\b$library" <<<"$depends" || fail "Depends does not name $library"
done

echo "== lintian =="
# Errors fail; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
echo "PASS"
