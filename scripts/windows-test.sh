#!/usr/bin/env bash
# Builds and tests the Windows side with mingw-w64 and Wine: the windows preset's configure and
# build, the zip and the installer, then every Windows test (the Win32 layer, the shared
# analysis tests, the real window on a virtual screen, the packages). Prints the targets: the
# exe's size (at most 1 MB), the DLLs it imports (the system's KnownDLLs only), the warm start
# under Wine (at most 1 s) against a bare window's, whether a second build of the commit gives
# the same packages, how long a press takes to be answered, and the window's client area at 96,
# 144 and 192 DPI.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "${JOBS:-2}"
cmake --build --preset windows --target packages

status=0
ctest --preset windows || status=$?

build=build/windows
exe=$build/AnalyzaZnaku.exe
size=$(stat -c %s "$exe")
echo "Windows targets:"
echo "  AnalyzaZnaku.exe: $((size / 1024)) KiB (at most 1024 KiB)$([ "$size" -le 1048576 ] || echo '  OVER')"
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -f | tr '\n' ' ')
echo "  imports: $dlls"
# Only the system's KnownDLLs, which Windows loads from System32 whatever lies beside the exe.
for dll in $dlls; do
    case ${dll,,} in
    gdi32.dll | kernel32.dll | msvcrt.dll | user32.dll | shell32.dll | ole32.dll | oleaut32.dll) ;;
    *)
        echo "  not a KnownDLL: $dll"
        status=1
        ;;
    esac
done
# In the window test's prefix, which is free once the tests are done.
WINEPREFIX=$PWD/$build/wine-prefix-window tests/win32/start_time.sh "$exe" "$build/tests/win32/bare_window.exe" \
    "$build/tests/win32/e2e_driver.exe" texts >"$build/start-time.txt" || status=$?
sed 's/^/  /' "$build/start-time.txt"
# Two builds of one commit give the same bytes: the commit, cloned into another folder, is built
# again and its exe, zip and installer compared with these, when the working tree is that commit.
if [ -z "$(git status --porcelain --untracked-files=no)" ]; then
    clone=$(mktemp -d)
    trap 'rm -rf "$clone"' EXIT
    git clone -q --no-checkout . "$clone/source"
    git -C "$clone/source" checkout -q "$(git rev-parse HEAD)"
    if (cd "$clone/source" && cmake --preset windows >/dev/null &&
        cmake --build --preset windows --parallel "${JOBS:-2}" --target packages >/dev/null); then
        differ=0
        for file in AnalyzaZnaku.exe AnalyzaZnaku-1.0-win64.zip AnalyzaZnaku-1.0-win64-install.exe; do
            if ! cmp -s "$build/$file" "$clone/source/$build/$file"; then
                echo "  not reproducible: $file differs in a second build of the commit"
                differ=1
            fi
        done
        if [ "$differ" = 0 ]; then
            echo "  reproducible: the exe, the zip and the installer the same in a second build of the commit"
        else
            status=1
        fi
    else
        echo "  reproducibility not checked: the second build of the commit failed"
        status=1
    fi
else
    echo "  reproducibility not checked: the working tree differs from its commit"
fi
press=$(sed -n 's/^press answered in \([0-9]*\) us$/\1/p' "$build/Testing/Temporary/LastTest.log" | tail -1)
echo "  a press answered under Wine (sent from another process): ${press:-?} us"
clients=$(sed -n 's/^client area at \([0-9]*\) DPI: \([0-9x]*\)$/\2 at \1 DPI/p' "$build/Testing/Temporary/LastTest.log" |
    paste -sd, - | sed 's/,/, /g')
echo "  the window's client area under Wine: ${clients:-?}"
exit "$status"
