#!/usr/bin/env bash
# Builds the Debian package with Debian's hardening flags, checks it with lintian, installs it on
# this machine, checks what it installed and how the program was built, and starts the installed
# program once as a new user would: offscreen, with a fresh home folder. It must make and seed its
# data folder there, and wait at its window until it is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
failures=0
check() { # check <description> <command...>
    local what=$1
    shift
    if "$@"; then echo "  ok    $what"; else echo "  FAIL  $what"; failures=$((failures + 1)); fi
}
not_found() { # not_found <pattern>: true when no line of the standard input matches
    ! grep -q -E "$1"
}

# lintian checks the package, hardening-check (from devscripts) the installed program.
scripts/install-deps.sh lintian devscripts

echo "== Building the package"
# Debian's hardening flags: stack protector, fortified libc calls, read-only relocations bound at
# start-up; the program is a PIE through CMake.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
echo "  CXXFLAGS: $cxxflags"
echo "  LDFLAGS:  $ldflags"
# Only the program and its documents: the package holds nothing else, so installing need not
# build the tests.
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-package --parallel "$(nproc)" --target quillfen quillfen_docs
rm -f build-package/quillfen_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/quillfen_*.deb)
echo "$deb: $(du -h "$deb" | cut -f1)"
dpkg-deb --field "$deb" Package Version Architecture Maintainer Installed-Size Depends

echo "== Checking the package with lintian"
lintian_report=$(lintian --pedantic --display-info --fail-on none "$deb")
[ -z "$lintian_report" ] || sed 's/^/  /' <<<"$lintian_report"
check "lintian reports no error and no warning" not_found '^[EW]: ' <<<"$lintian_report"
version=$(dpkg-deb --field "$deb" Version)
check "the changelog's latest entry is this version, $version" \
    test "$(dpkg-parsechangelog -l resources/debian/changelog -S Version)" = "$version"

echo "== Installing it"
"${sudo_cmd[@]}" apt-get install -y --reinstall "$PWD/$deb" >/dev/null
dpkg-query -W -f='${Package} ${Version} ${db:Status-Status}\n' quillfen

echo "== Checking the installed files"
dpkg -L quillfen | while read -r path; do [ -d "$path" ] || echo "  $path"; done
share=/usr/share
menu_command=$(sed -n 's/^Exec=//p' $share/applications/quillfen.desktop)
check "the menu entry's command \"$menu_command\" is the installed program" \
    test "$(command -v "$menu_command")" = /usr/bin/quillfen
check "the program is executable" test -x /usr/bin/quillfen
# hardening-check fails on any protection it answers "no" for. Control flow protection is left
# out: Debian 12's C library start-up files are built without it, so no program linked on
# Debian 12 has it (/usr/bin/ls is told "no" too), and hardening=+all does not ask for it there.
hardening=$(hardening-check --nocfprotection /usr/bin/quillfen) && hardening_status=0 || hardening_status=$?
sed 's/^/  /' <<<"$hardening"
check "hardening-check finds every protection in the program (exit status $hardening_status)" \
    test $hardening_status -eq 0
# Live Results' server and printing are modules the program loads when Live Results is switched on
# and when something is first printed: the program itself links none of their libraries, and each
# module finds every one of them.
check "the program links no network, HTTP, QR code or print library" \
    not_found 'libQt6Network|libQt6HttpServer|libQt6WebSockets|libqrencode|libQt6PrintSupport' < <(ldd /usr/bin/quillfen)
for name in quillfen_live quillfen_print; do
    module=$(dpkg -L quillfen | grep "/$name\.so\$" || true)
    check "the module $name is installed ($module)" test -n "$module"
    [ -n "$module" ] || continue
    check "the module $name finds every library it needs" not_found 'not found' < <(ldd "$module")
    # Their few C library calls copy buffers whose sizes are known only when they run, which
    # fortifying cannot guard: hardening-check finds no fortified call in them however they are built.
    module_hardening=$(hardening-check --nocfprotection --nofortify "$module") && module_status=0 ||
        module_status=$?
    sed 's/^/  /' <<<"$module_hardening"
    check "hardening-check finds every protection in the module $name (exit status $module_status)" \
        test $module_status -eq 0
done
# PostgreSQL's client library, PulseAudio's simple API and libxml2 are loaded by name at their
# first use: the program links none of them, and the package brings them.
check "the program links no PostgreSQL, PulseAudio or XML library" \
    not_found 'libpq|libpulse|libxml2' < <(ldd /usr/bin/quillfen)
for library in libpq.so.5 libpulse-simple.so.0 libxml2.so.2; do
    check "the library the program loads when first needed, $library, is installed" \
        grep -q "$library" < <(/sbin/ldconfig -p)
done
check "the menu entry" test -f $share/applications/quillfen.desktop
check "the menu entry passes desktop-file-validate" desktop-file-validate $share/applications/quillfen.desktop
check "the scalable icon" test -s $share/icons/hicolor/scalable/apps/quillfen.svg
check "the 256x256 icon" test -s $share/icons/hicolor/256x256/apps/quillfen.png
for sample in resources/sample/*; do
    check "the sample $(basename "$sample")" cmp -s "$sample" "$share/quillfen/sample/$(basename "$sample")"
done

echo "== Starting the installed program as its menu entry does, offscreen, in a fresh home folder"
home=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
log=$(mktemp)
run_as=()
# Root may write in /usr/bin, where the program would then keep its files; start it as an
# ordinary user does from the menu.
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$home" "$runtime"
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
set +e
(cd "$home" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    QT_QPA_PLATFORM=offscreen "${run_as[@]}" timeout 5 "$menu_command" >"$log" 2>&1)
status=$?
set -e
# timeout's 124: still running at its window after five seconds, and stopped.
check "the program ran until it was stopped (exit status $status, 124 expected)" test $status -eq 124
if [ -s "$log" ]; then
    echo "  its output:"
    sed 's/^/    /' "$log"
fi
data=$home/.local/share/Quillfen
for sample in resources/sample/*; do
    check "~/.local/share/Quillfen/$(basename "$sample") seeded from the sample" \
        cmp -s "$share/quillfen/sample/$(basename "$sample")" "$data/$(basename "$sample")"
done
check "~/.local/share/Quillfen/Result Files made" test -d "$data/Result Files"
check "~/.local/share/Quillfen/Backup Files made" test -d "$data/Backup Files"
echo "  the data folder holds:"
(cd "$home" && find .local/share -mindepth 1 | sort | sed 's/^/    ~\//')
rm -rf "$home" "$runtime" "$log"

if [ $failures -ne 0 ]; then
    echo "== $failures check(s) failed"
    exit 1
fi
echo "== The package installs, and the installed program starts and makes its data folder"
