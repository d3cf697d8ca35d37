#!/usr/bin/env bash
# Draws the demo game's menu and loading pictures into resources/images/ with ImageMagick and the
# DejaVu fonts (scripts/setup.sh installs both). The pictures are committed: run this only to change
# them. Every side is a power of two, as textures require; each picture is stretched to its place.
set -euo pipefail
cd "$(dirname "$0")/.."

out=resources/images
mkdir -p "$out"

fonts=/usr/share/fonts/truetype/dejavu
serif_bold=$fonts/DejaVuSerif-Bold.ttf
sans=$fonts/DejaVuSans.ttf
sans_bold=$fonts/DejaVuSans-Bold.ttf

# One palette for everything: night ink, two slates, teal lines, amber accents, parchment text.
ink='#0b1620'
slate='#16293a'
slate_light='#23405a'
teal='#3a7d8c'
amber='#e3a33b'
parchment='#f2e8d2'
muted='#9fb0bd'

# Plain 24-bit RGB files with no time stamps, so that regenerating them changes nothing.
png() {
  local name=$1
  shift
  convert "$@" -strip -define png:exclude-chunks=date,time -depth 8 -type TrueColor "PNG24:$out/$name"
}

# Title banner, shown at 400 x 100.
png title.png -size 512x128 "xc:$ink" \
  -fill "$amber" -draw "rectangle 32,18 480,20" -draw "rectangle 32,108 480,110" \
  -fill "$amber" -draw "polygon 256,12 262,19 256,26 250,19" -draw "polygon 256,102 262,109 256,116 250,109" \
  -font "$serif_bold" -pointsize 66 -kerning 10 -fill "$parchment" -gravity center -annotate +0+2 'KORVANE'

# The panel behind the buttons, shown at 404 x 296.
png menu-backdrop.png -size 512x512 "xc:$slate" \
  -fill none -stroke "$teal" -strokewidth 8 -draw "rectangle 4,4 507,507" \
  -stroke "$amber" -strokewidth 2 -draw "rectangle 18,18 493,493" \
  -stroke none -fill "$amber" \
  -draw "polygon 18,8 28,18 18,28 8,18" -draw "polygon 493,8 503,18 493,28 483,18" \
  -draw "polygon 18,483 28,493 18,503 8,493" -draw "polygon 493,483 503,493 493,503 483,493"

# A sentinel with a spear, facing right; the other side of the menu shows it mirrored. Shown at
# 114 x 228.
sentinel=(-size 128x256 "xc:$ink"
  -fill none -stroke "$teal" -strokewidth 3 -draw "rectangle 1,1 126,254" -stroke none
  -fill "$slate" -draw "rectangle 10,236 118,244"
  -fill "$slate_light" -draw "polygon 44,76 84,76 102,234 24,234"
  -draw "circle 62,52 62,32"
  -fill "$ink" -draw "polygon 66,44 82,48 82,60 66,62"
  -fill "$amber" -draw "rectangle 36,150 92,156"
  -fill "$teal" -draw "polygon 80,86 106,118 100,126 74,100"
  -fill "$amber" -draw "rectangle 101,22 105,238" -draw "polygon 103,4 111,24 95,24"
  -fill "$teal" -draw "polygon 30,96 54,96 54,140 42,152 30,140")
png menu-figureright.png "${sentinel[@]}"
png menu-figureleft.png "${sentinel[@]}" -flop

# The crest on either side of the title, shown at 100 x 100.
png menu-crest.png -size 128x128 "xc:$ink" \
  -fill "$slate_light" -stroke "$amber" -strokewidth 5 -draw "polygon 22,14 106,14 106,62 64,116 22,62" \
  -stroke none -fill "$amber" -font "$serif_bold" -pointsize 58 -gravity center -annotate +0-8 'K'

# Credits strip along the bottom of the menu, shown at 800 x 50.
png fmod-copyright.png -size 1024x64 "xc:$ink" \
  -fill "$teal" -draw "rectangle 0,0 1023,2" \
  -font "$sans" -pointsize 19 -fill "$muted" -gravity center \
  -annotate +0+2 'Korvane demo  ·  pictures and music made for this game  ·  sound played through SDL_mixer'

# Button faces, shown at 320 x 85: slate when idle, amber under the pointer.
button() {
  local name=$1 caption=$2
  png "buttons-$name-inactive.png" -size 256x64 "xc:$slate_light" \
    -fill none -stroke "$teal" -strokewidth 4 -draw "rectangle 2,2 253,61" -stroke none \
    -font "$sans_bold" -pointsize 28 -fill "$parchment" -gravity center -annotate +0+0 "$caption"
  png "buttons-$name-active.png" -size 256x64 "xc:$amber" \
    -fill none -stroke "$parchment" -strokewidth 4 -draw "rectangle 2,2 253,61" -stroke none \
    -font "$sans_bold" -pointsize 28 -fill "$ink" -gravity center -annotate +0+0 "$caption"
}
button newgame 'New Game'
button exitgame 'Exit'

# Loading banner, shown at 400 x 100 where the title was.
png loading.png -size 512x128 "xc:$ink" \
  -fill "$teal" -draw "rectangle 32,18 480,20" -draw "rectangle 32,108 480,110" \
  -font "$serif_bold" -pointsize 56 -fill "$amber" -gravity center -annotate +0+2 'Loading...'

# Shown in place of a level's own picture when it has none, at 700 x 450.
png load-missing.png -size 512x256 "xc:$slate" \
  -fill none -stroke "$teal" -strokewidth 6 -draw "rectangle 3,3 508,252" \
  -stroke "$amber" -strokewidth 2 -draw "rectangle 14,14 497,241" -stroke none \
  -fill "$amber" -draw "polygon 256,58 276,78 256,98 236,78" \
  -font "$serif_bold" -pointsize 34 -fill "$parchment" -gravity center -annotate +0+30 'Preparing the level'
