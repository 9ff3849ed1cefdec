#!/usr/bin/env bash
# -DBUILD_TESTING=OFF is a product-only build: it configures with the test, simulator, benchmark and
# developer-tool dependencies made unfindable, and offers exactly the product's programs and the package.
#   productonly_test.sh SOURCE_DIR
set -euo pipefail

SRC="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake -S "$SRC" -B "$WORK/build" -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt5SerialBus=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt5Test=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt5Svg=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; fail "product-only configure failed"; }

cmake --build "$WORK/build" --target help >"$WORK/targets" 2>&1
for target in hearthly hearthly-unzip hearthly-pages package; do
    grep -Eq "^\.\.\. $target( |$)" "$WORK/targets" || fail "no target $target"
done
if grep -E '^\.\.\. (hearthly-sim|hearthly-gen|hearthly-gallery|hearthly-icons|tst_|bench_|fuzz_)' "$WORK/targets"; then
    fail "a product-only build offers test, simulator, benchmark or developer targets"
fi
# What the product links: nothing of Qt Test, SerialBus or Svg, nor the benchmark libraries.
if grep -Rl -E 'Qt5(Test|SerialBus|Svg)|libbenchmark|libmodbus' "$WORK/build/app" "$WORK/build/tools" \
    --include=link.txt; then
    fail "a product program links a test-only library"
fi
if [[ -f "$WORK/build/CTestTestfile.cmake" ]] && grep -q "add_test" "$WORK/build/CTestTestfile.cmake"; then
    fail "tests registered in a product-only build"
fi
echo "product-only configure: $(grep -cE '^\.\.\. ' "$WORK/targets") targets, none for tests"
echo PASS
