#!/bin/sh
# Renders the demo project's pictures from the SVG sources next to this script with hearthly-icons:
#   demo/art/fone/*.svg -> demo/house.hrp/fone/*.png   (backgrounds)
#   demo/art/img/*.svg  -> demo/house.hrp/img/*.png    (home tiles, floor and room tiles)
# Each folder's icons.txt names the PNGs and their pixel sizes.
#
#   demo/art/render.sh <build dir> [SHEET_DIR]
# With SHEET_DIR, contact sheets of both sets are written there as well.
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 <build dir> [sheet dir]" >&2
    exit 2
fi
tool="$1/tools/icons/hearthly-icons"
[ -x "$tool" ] || { echo "$tool not built (cmake --build $1 --target hearthly-icons)" >&2; exit 1; }
art=$(cd "$(dirname "$0")" && pwd)
project="$art/../house.hrp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# hearthly-icons works on a resources layout (svg/ -> images/, img-defaults/svg/ -> img-defaults/);
# each set is staged into one with an empty second set, and the rendered PNGs are copied out.
for set in fone img; do
    stage="$work/$set"
    mkdir -p "$stage/img-defaults/svg" "$stage/images" "$project/$set"
    : > "$stage/img-defaults/svg/icons.txt"
    ln -s "$art/$set" "$stage/svg"
    QT_QPA_PLATFORM=offscreen "$tool" render --resources "$stage"
    cp "$stage"/images/*.png "$project/$set/"
    if [ $# -eq 2 ]; then
        mkdir -p "$2"
        QT_QPA_PLATFORM=offscreen "$tool" sheet "$work/sheet-$set" --resources "$stage" --zoom 1 >/dev/null
        cp "$work/sheet-$set/icons-sheet.png" "$2/demo-$set-sheet.png"
    fi
done
echo "rendered into $project/fone and $project/img"
