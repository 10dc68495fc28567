#!/usr/bin/env bash
# The preview's tests run from a checkout as a user may have cloned it: deep in a home folder, in
# folders whose names hold a blank and letters in and outside Windows' ANSI code page. The checkout
# is a copy of this one's files as they are now, committed or not, without its build, at a path of
# 150 characters under the temporary folder; it is configured with the windows preset, builds what
# the preview's tests need, runs them in the same Wine prefix, and is removed again.
#   DeepCheckout.sh <source folder>
set -euo pipefail
source=$1
length=150

root=$(mktemp -d "${TMPDIR:-/tmp}/tamsorrel-deep.XXXXXX")
trap 'rm -rf "$root"' EXIT
named="$root/mod tools é Дмитрий" # é is in code page 1252, Д and the others are not
last=tamsorrel
padding=$((length - ${#named} - ${#last} - 2))
if [ "$padding" -lt 1 ]; then
    echo "FAIL: the temporary folder $root leaves no room for a checkout of $length characters"
    exit 1
fi
checkout="$named/$(printf 'n%.0s' $(seq "$padding"))/$last"
[ "${#checkout}" -eq "$length" ] || { echo "FAIL: made a path of ${#checkout} characters"; exit 1; }
mkdir -p "$checkout"

# The files that git knows or would add; a source without git history, all but the build.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard --deduplicate |
        tar -C "$source" --null -T - --ignore-failed-read -cf - 2>/dev/null
else
    tar -C "$source" --exclude=./build -cf - .
fi | tar -C "$checkout" -xf -

cd "$checkout"
echo "checkout: $checkout"
log="$root/build.log"
# The archives need the DLL, the preview and the archive writer only, not all of the build.
if ! { cmake --preset windows -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON &&
    cmake --build --preset windows -j "$(nproc)" --target tamsorrel preview_test preview_reading_test \
        preview_reading_policies_test tamsorrel_preview tamsorrel_zip; } >"$log" 2>&1; then
    cat "$log"
    echo "FAIL: the checkout at $checkout does not build"
    exit 1
fi
ctest --preset windows -L preview -j "$(nproc)"
