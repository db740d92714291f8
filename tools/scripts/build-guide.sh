#!/usr/bin/env bash
# Builds "Modara User Guide.pdf" from docs/guide/guide.md: the pictures are drawn fresh by
# modara-shots (every skin, the window as it is now), pandoc turns the text into HTML and
# WeasyPrint lays that out on A4 pages.
#   build-guide.sh MODARA_SHOTS OUT.pdf
set -euo pipefail
source "$(dirname "$0")/common.sh"
shots_tool=$1
out=$2
guide="$root/docs/guide"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$shots_tool" --guide "$work/shots" >/dev/null
pandoc "$guide/guide.md" --from markdown --to html5 --standalone --toc --toc-depth=2 \
  --css guide.css --output "$work/guide.html"
cp "$guide/guide.css" "$work/"
# WeasyPrint warns about CSS of pandoc's own template that it does not know; errors still stop.
weasyprint --base-url "$work/" "$work/guide.html" "$out" 2> >(grep -v 'WARNING: Ignored' >&2 || true)
echo "build-guide: $out ($(pdfinfo "$out" | awk '/^Pages:/{print $2}') pages)"
