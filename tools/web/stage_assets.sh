#!/usr/bin/env bash
# Copies the generated pictures and sounds into a folder for the browser build, with the sounds
# and the music turned into Ogg Vorbis (a tenth of the download of WAV; the game finds either).
# usage: stage_assets.sh GENERATED-DIR OUT-DIR
set -euo pipefail
gen="$1" out="$2"
rm -rf "$out"
mkdir -p "$out"
for d in "$gen"/*/; do
  name=$(basename "$d")
  case "$name" in
    Sounds|Music)
      mkdir -p "$out/$name"
      quality=2; [ "$name" = Music ] && quality=3
      for f in "$d"*.wav; do
        oggenc --quiet -q "$quality" -o "$out/$name/$(basename "${f%.wav}").ogg" "$f"
      done ;;
    *) cp -r "$d" "$out/$name" ;;
  esac
done
