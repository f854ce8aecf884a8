#!/usr/bin/env bash
# Synthesises the game's audio with sox and encodes it with lame:
#   background1.mp3 … background12.mp3  the twelve night tracks (short seamless loops)
#   daytime.mp3                          the daytime music
#   click.mp3                            the button click
# Usage: generate.sh <output dir>
# Deterministic: sox runs in repeatable mode (-R, fixed noise seed, no dither) and lame writes no
# tags that carry a time.
set -euo pipefail

out=${1:?usage: generate.sh <output dir>}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=22050
LOOP=16  # seconds of one background loop

# synth <file> <sox synth arguments and effects...>
synth() {
  local file=$1
  shift
  sox -R -D -n -r "$RATE" -c 1 -b 16 "$work/$file" synth "$@"
}
# mix <file> <inputs...>: sums the inputs (sox scales each by 1/n).
mix() {
  local file=$1
  shift
  sox -R -D -m "${@/#/$work/}" "$work/$file"
}
# encode <wav> <mp3 name> [bitrate] [fade seconds]: levels the clip to -3 dBFS peak, fades its
# edges (so a loop restarts without a click) and encodes.
encode() {
  local wav=$1 name=$2 rate=${3:-32} edge=${4:-0.02}
  sox -R -D "$work/$wav" "$work/final.wav" gain -n -3 fade t "$edge" -0 "$edge"
  lame --quiet --noreplaygain -m m -b "$rate" "$work/final.wav" "$out/$name"
}
# beat <file> <pattern seconds> <repeats> <clip> <offset>...: places <clip> at each offset of a
# pattern and repeats the pattern.
beat() {
  local file=$1 len=$2 repeats=$3 clip=$4
  shift 4
  local parts=() i=0 offset
  for offset in "$@"; do
    # -V1: sox warns about the end pad of a short clip although it applies it.
    sox -V1 -R -D "$work/$clip" "$work/part$i.wav" pad "$offset" "$len" trim 0 "$len"
    parts+=("part$i.wav")
    i=$((i + 1))
  done
  if [ ${#parts[@]} -gt 1 ]; then mix pattern.wav "${parts[@]}"; else cp "$work/${parts[0]}" "$work/pattern.wav"; fi
  sox -R -D "$work/pattern.wav" "$work/$file" repeat "$((repeats - 1))"
}

# 1 crickets over a soft night hiss
synth a.wav "$LOOP" sine 4400 tremolo 30 95 tremolo 0.5 90
synth b.wav "$LOOP" pinknoise lowpass 700 vol 0.5
mix t.wav a.wav b.wav
encode t.wav background1.mp3

# 2 wind, swelling every eight seconds
synth t.wav "$LOOP" brownnoise band 420 300 tremolo 0.125 70
encode t.wav background2.mp3

# 3 rain
synth t.wav "$LOOP" pinknoise highpass 900 lowpass 6000 tremolo 7 12
encode t.wav background3.mp3

# 4 sea waves, one every eight seconds
synth t.wav "$LOOP" brownnoise lowpass 1000 tremolo 0.125 85
encode t.wav background4.mp3

# 5 deep drone
synth a.wav "$LOOP" sine 55 tremolo 0.25 30
synth b.wav "$LOOP" sine 82.5 tremolo 0.1875 40
mix t.wav a.wav b.wav
encode t.wav background5.mp3

# 6 eerie minor pad
synth a.wav "$LOOP" sine 220 tremolo 0.125 40
synth b.wav "$LOOP" sine 261.63 tremolo 0.25 50
synth c.wav "$LOOP" sine 329.63 tremolo 0.0625 60
mix t.wav a.wav b.wav c.wav
sox -R -D "$work/t.wav" "$work/u.wav" gain -6 reverb 60
encode u.wav background6.mp3

# 7 slow heartbeat
synth thump.wav 0.15 sine 70:40 fade q 0.005 0.15 0.12
beat t.wav 1.2 "$((LOOP * 10 / 12))" thump.wav 0 0.28
encode t.wav background7.mp3

# 8 clock ticking
synth tick.wav 0.03 pinknoise highpass 2500 fade q 0.001 0.03 0.025
synth tock.wav 0.03 pinknoise bandpass 1200 400 fade q 0.001 0.03 0.025
beat t.wav 2 "$((LOOP / 2))" tick.wav 0
cp "$work/t.wav" "$work/ticks.wav"
beat t.wav 2 "$((LOOP / 2))" tock.wav 1
mix u.wav ticks.wav t.wav
encode u.wav background8.mp3

# 9 owls in the wind
synth hoot.wav 0.45 sine 430:360 fade q 0.05 0.45 0.2
beat t.wav 4 "$((LOOP / 4))" hoot.wav 0.5 1.1
cp "$work/t.wav" "$work/hoots.wav"
synth w.wav "$LOOP" brownnoise band 300 200 tremolo 0.0625 50 vol 0.4
mix t.wav hoots.wav w.wav
encode t.wav background9.mp3

# 10 forest birds
synth chirp.wav 0.09 sine 3200:4600 fade q 0.01 0.09 0.04
beat t.wav 4 "$((LOOP / 4))" chirp.wav 0.3 0.45 2.1 2.25 2.4 3.3
cp "$work/t.wav" "$work/chirps.wav"
synth w.wav "$LOOP" pinknoise lowpass 1500 vol 0.3
mix t.wav chirps.wav w.wav
encode t.wav background10.mp3

# 11 campfire: a low roar with irregular crackles
synth a.wav "$LOOP" brownnoise lowpass 400
synth b.wav "$LOOP" whitenoise vol 0.5 highpass 2500 tremolo 13 100 tremolo 3.7 100 tremolo 1.3 100
mix t.wav a.wav b.wav
encode t.wav background11.mp3

# 12 music box: a slow minor phrase of plucked notes
notes=(A4 C5 E5 A5 G5 E5 D5 E5)
i=0
for n in "${notes[@]}"; do
  synth "note$i.wav" 2 pluck "$n" fade q 0.005 2 1.6
  i=$((i + 1))
done
parts=()
for j in 0 1 2 3 4 5 6 7; do
  sox -V1 -R -D "$work/note$j.wav" "$work/mbp$j.wav" pad "$((j * 2))" "$LOOP" trim 0 "$LOOP"
  parts+=("mbp$j.wav")
done
mix t.wav "${parts[@]}"
sox -R -D "$work/t.wav" "$work/u.wav" gain -6 reverb 40
encode u.wav background12.mp3

# 13 daytime music: a bright plucked bass line with hi-hats at 120 beats a minute, a minute long
synth hat.wav 0.05 whitenoise highpass 6000 fade q 0.001 0.05 0.04
bass=(A2 A2 E3 A2 C3 C3 G2 C3 D3 D3 A2 D3 E3 E3 B2 E3)
parts=()
for j in "${!bass[@]}"; do
  synth "b$j.wav" 0.5 pluck "${bass[$j]}" fade q 0.005 0.5 0.3
  sox -V1 -R -D "$work/b$j.wav" "$work/bp$j.wav" pad "$(awk "BEGIN{print $j * 0.5}")" 8 trim 0 8
  parts+=("bp$j.wav")
done
mix bassline.wav "${parts[@]}"
beat hats.wav 8 1 hat.wav 0.25 0.75 1.25 1.75 2.25 2.75 3.25 3.75 4.25 4.75 5.25 5.75 6.25 6.75 7.25 7.75
mix bar.wav bassline.wav hats.wav
sox -R -D "$work/bar.wav" "$work/t.wav" repeat 7 trim 0 60
encode t.wav daytime.mp3

# click
synth c.wav 0.03 sine 1800 fade q 0.001 0.03 0.025
encode c.wav click.mp3 32 0.002
