#!/usr/bin/env bash
# Generates every sound clip of the game with sox and espeak-ng.
#
#   tools/make_sounds.sh [data-dir]      (default: data/ next to this script)
#
# Writes 16-bit PCM mono 22050 Hz WAV files:
#   <data>/Music/   the clips looked up by SoundType / MusicType name (the folder is loaded whole)
#   <data>/Sounds/  impacts, guns, enemies, ambience and other per-object sounds
#
# Output is byte-identical from run to run: sox runs with -R (repeatable noise) and -D (no dither),
# and espeak-ng is deterministic for a given voice and text.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data="${1:-$here/../data}"
music="$data/Music"
sounds="$data/Sounds"
mkdir -p "$music" "$sounds"

for tool in sox espeak-ng; do
    command -v "$tool" >/dev/null || { echo "make_sounds: '$tool' is not installed" >&2; exit 1; }
done

T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

RATE=22050
SOX=(sox -R -D -V1)
WORK=(-r "$RATE" -c 1 -b 32 -e signed-integer)   # intermediate files: 32-bit

# gen OUT SYNTH-ARGS... [EFFECTS...]   synthesise a mono clip from nothing. synth writes at full
#                                      scale, so the effects that follow run on a copy 6 dB down.
gen() {
    local out="$1"; shift
    local synth=()
    while (($#)); do
        case "$1" in lowpass | highpass | bandpass | fade | tremolo | gain | trim | pad | bend | reverb) break ;; esac
        synth+=("$1"); shift
    done
    "${SOX[@]}" -n "${WORK[@]}" "$T/raw.wav" "${synth[@]}"
    fx "$T/raw.wav" "$out" "$@"
}
# gen_voices OUT CHANNELS WEIGHTS SYNTH-ARGS...   synthesise several voices, one per channel, mixed to mono
gen_voices() {
    local out="$1" ch="$2" weights="$3"; shift 3
    "${SOX[@]}" -n -r "$RATE" -c "$ch" -b 32 -e signed-integer "$T/voices.wav" "$@"
    "${SOX[@]}" "$T/voices.wav" "${WORK[@]}" "$out" remix "$weights"
}
# fx IN OUT EFFECTS...          run effects on a clip, 6 dB down first so that filters, drive and
#                               reverb cannot clip (compand and overdrive do not work with -G)
fx() { local in="$1" out="$2"; shift 2; "${SOX[@]}" "$in" "${WORK[@]}" "$out" gain -6 "$@"; }
# mix OUT IN...                 sum clips, each scaled by 1/count (the final step normalises)
mix() { local out="$1"; shift; "${SOX[@]}" -m "$@" "${WORK[@]}" "$out"; }
# join OUT IN...                clips one after another
join() { local out="$1"; shift; "${SOX[@]}" "$@" "${WORK[@]}" "$out"; }
# silence OUT SECONDS
silence() { "${SOX[@]}" -n "${WORK[@]}" "$1" trim 0 "$2"; }
# speak OUT SPEED PITCH TEXT    espeak-ng voice, leading and trailing silence removed
speak() {
    espeak-ng -v en-us -s "$2" -p "$3" -a 180 -w "$T/speech.wav" "$4"
    fx "$T/speech.wav" "$1" silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse
}
# finish IN DIR NAME PEAK-DB [EFFECTS...]   final 16-bit clip, normalised to PEAK-DB
finish() {
    local in="$1" dir="$2" name="$3" peak="$4"; shift 4
    "${SOX[@]}" "$in" -r "$RATE" -c 1 -b 16 -e signed-integer "$dir/$name.wav" gain -6 "$@" norm "$peak"
}

# ---------------------------------------------------------------------------------------------
# Shared building blocks

# tone OUT DUR NOTE        soft bell-like note: sine, a quiet octave and a triangle, with a plucked decay
tone() {
    gen_voices "$T/tone_raw.wav" 3 1v0.6,2v0.15,3v0.25 synth "$2" sine "$3" sine "$(note_octave "$3")" triangle "$3"
    fx "$T/tone_raw.wav" "$1" fade l 0.004 "$2" "$(awk "BEGIN{print $2 - 0.004}")"
}
# note_octave NOTE -> the same note one octave up (scientific notation, e.g. C5 -> C6)
note_octave() { local n="$1"; echo "${n%?}$(( ${n: -1} + 1 ))"; }

# click OUT CENTRE-HZ DUR  short mechanical click: band-passed noise with a resonant ping
click() {
    gen "$T/click_n.wav" synth "$3" whitenoise bandpass "$2" 1.2q fade l 0.0005 "$3" "$(awk "BEGIN{print $3 - 0.0005}")"
    gen "$T/click_s.wav" synth "$3" sine "$2" fade l 0.0005 "$3" "$(awk "BEGIN{print $3 - 0.0005}")" gain -8
    mix "$1" "$T/click_n.wav" "$T/click_s.wav"
}

# gunshot OUT CRACK-S BODY-S BODY-LOWPASS THUMP-S THUMP-SWEEP DRIVE [TAIL-EFFECTS...]
#   crack: the muzzle blast's first few ms of white noise; body: decaying pink noise;
#   thump: a falling low sine that gives the shot its weight.
gunshot() {
    local out="$1" crack="$2" body="$3" lp="$4" thump="$5" sweep="$6" drive="$7"; shift 7
    gen "$T/g_crack.wav" synth "$crack" whitenoise fade l 0.0003 "$crack" "$crack"
    gen "$T/g_body.wav" synth "$body" pinknoise lowpass "$lp" fade l 0.001 "$body" "$(awk "BEGIN{print $body - 0.001}")"
    gen "$T/g_thump.wav" synth "$thump" sine "$sweep" fade l 0.001 "$thump" "$(awk "BEGIN{print $thump - 0.001}")"
    mix "$T/g_mix.wav" "$T/g_crack.wav" "$T/g_body.wav" "$T/g_thump.wav"
    fx "$T/g_mix.wav" "$out" overdrive "$drive" 20 compand 0.001,0.15 -70,-70,-30,-15,0,-3 -2 -90 0.001 pad 0 0.6 "$@"
}

# ---------------------------------------------------------------------------------------------
# Music/: clips named after the SoundType and MusicType values

# Sound_Button: a crisp UI click.
gen "$T/b1.wav" synth 0.04 sine 2600:1100 fade l 0.0005 0.04 0.038
gen "$T/b2.wav" synth 0.015 whitenoise highpass 2500 fade l 0.0005 0.015 0.014
mix "$T/b.wav" "$T/b1.wav" "$T/b2.wav"
finish "$T/b.wav" "$music" Sound_Button -4 pad 0 0.02

# Sound_HeadShoot: a low, driven "Headshot!" over a punchy hit.
speak "$T/hs_v.wav" 145 28 "Headshot!"
fx "$T/hs_v.wav" "$T/hs_v2.wav" pitch -250 bass +6 overdrive 6 10 \
    compand 0.005,0.1 -60,-60,-30,-10,0,-4 -6 -90 0.005 pad 0.04 0.2 reverb 20 50 40
gen "$T/hs_hit.wav" synth 0.3 sine 110/45 fade l 0.001 0.3 0.29
gen "$T/hs_crack.wav" synth 0.03 whitenoise lowpass 5000 fade l 0.0005 0.03 0.03
mix "$T/hs.wav" "$T/hs_v2.wav" "$T/hs_hit.wav" "$T/hs_crack.wav"
finish "$T/hs.wav" "$music" Sound_HeadShoot -1

# Let_Us_Go: a clear spoken command.
speak "$T/lg_v.wav" 160 42 "Let us go!"
fx "$T/lg_v.wav" "$T/lg.wav" pitch -120 highpass 100 compand 0.005,0.1 -60,-60,-30,-12,0,-4 -2 -90 0.005 pad 0 0.2 reverb 15 50 30
finish "$T/lg.wav" "$music" Let_Us_Go -1

# WinSound: a rising major arpeggio ending on a held chord.
i=0
for n in C5 E5 G5; do tone "$T/w$i.wav" 0.12 "$n"; i=$((i + 1)); done
tone "$T/wc1.wav" 0.9 C5; tone "$T/wc2.wav" 0.9 E5; tone "$T/wc3.wav" 0.9 G5; tone "$T/wc4.wav" 0.9 C6
mix "$T/wchord.wav" "$T/wc1.wav" "$T/wc2.wav" "$T/wc3.wav" "$T/wc4.wav"
join "$T/win.wav" "$T/w0.wav" "$T/w1.wav" "$T/w2.wav" "$T/wchord.wav"
finish "$T/win.wav" "$music" WinSound -2 pad 0 0.35 reverb 30 50 60

# LoseSound: four falling brassy notes, the last one sagging.
i=0
for n in G4 F#4 F4; do
    gen_voices "$T/l$i.wav" 2 1v0.6,2v0.4 synth 0.3 sawtooth "$n" square "$n"
    fx "$T/l$i.wav" "$T/lf$i.wav" lowpass 1400 fade q 0.02 0.3 0.08
    i=$((i + 1))
done
gen_voices "$T/l3.wav" 2 1v0.6,2v0.4 synth 0.9 sawtooth E4 square E4
fx "$T/l3.wav" "$T/lf3.wav" lowpass 1200 bend 0.25,-120,0.5 tremolo 6 30 fade q 0.02 0.9 0.35
join "$T/lose.wav" "$T/lf0.wav" "$T/lf1.wav" "$T/lf2.wav" "$T/lf3.wav"
finish "$T/lose.wav" "$music" LoseSound -2 pad 0 0.3 reverb 25 50 50

# Explosion_One_Shot: a sharp blast over a long low rumble.
gen "$T/e_crack.wav" synth 0.35 whitenoise lowpass 5000 fade l 0.001 0.35 0.34
gen "$T/e_body.wav" synth 1.8 brownnoise lowpass 1400 fade l 0.003 1.8 1.78
gen "$T/e_rumble.wav" synth 1.5 sine 75/28 fade l 0.004 1.5 1.48
mix "$T/e.wav" "$T/e_crack.wav" "$T/e_body.wav" "$T/e_rumble.wav"
fx "$T/e.wav" "$T/e2.wav" overdrive 12 15 bass +4 compand 0.002,0.3 -70,-70,-30,-12,0,-3 -2 -90 0.002 reverb 40 50 70
finish "$T/e2.wav" "$music" Explosion_One_Shot -1 trim 0 2.0 fade t 0 2.0 0.3

# Sound_GetCoin: the classic two-note coin ding.
gen_voices "$T/c1.wav" 2 1v0.5,2v0.5 synth 0.07 square B5 sine B5
gen_voices "$T/c2.wav" 2 1v0.5,2v0.5 synth 0.45 square E6 sine E6
fx "$T/c2.wav" "$T/c2f.wav" fade l 0 0.45 0.43
join "$T/coin.wav" "$T/c1.wav" "$T/c2f.wav"
finish "$T/coin.wav" "$music" Sound_GetCoin -4 lowpass 6000 pad 0 0.12 reverb 10 50 30

# Sound_FireInTheHole: a shouted warning.
speak "$T/fh_v.wav" 175 55 "Fire in the hole!"
fx "$T/fh_v.wav" "$T/fh.wav" pitch -80 highpass 200 overdrive 5 10 \
    compand 0.003,0.08 -60,-60,-30,-8,0,-3 -2 -90 0.003 pad 0 0.25 reverb 20 50 40
finish "$T/fh.wav" "$music" Sound_FireInTheHole -1

# Music_MainInterface: a 9.6 s loop at 100 bpm, I-V-vi-IV, with pad, plucked arpeggio, bass and
# a soft beat. Rendered twice and the second pass kept, so the reverb tail wraps around the loop.
beat=0.6; eighth=0.3; bar=2.4
chords=("C4 E4 G4" "B3 D4 G4" "A3 C4 E4" "A3 C4 F4")
arps=("C5 E5 G5 C6" "G4 B4 D5 G5" "A4 C5 E5 A5" "F4 A4 C5 F5")
basses=(C3 G2 A2 F2)
pattern=(0 1 2 3 2 1 2 1)
pads=(); arpl=(); bassl=(); drums=()
for c in 0 1 2 3; do
    read -r p1 p2 p3 <<<"${chords[$c]}"
    gen_voices "$T/pad$c.wav" 3 1v0.34,2v0.33,3v0.33 synth "$bar" triangle "$p1" triangle "$p2" triangle "$p3"
    fx "$T/pad$c.wav" "$T/padf$c.wav" lowpass 1800 tremolo 3 12 fade h 0.35 "$bar" 0.45
    pads+=("$T/padf$c.wav")
    read -r -a tones <<<"${arps[$c]}"
    for k in "${!pattern[@]}"; do
        gen "$T/arp${c}_$k.wav" synth "$eighth" pluck "${tones[${pattern[$k]}]}" lowpass 3500 fade t 0.002 "$eighth" 0.03
        arpl+=("$T/arp${c}_$k.wav")
    done
    for k in 0 1 2 3; do
        gen_voices "$T/bass${c}_$k.wav" 2 1v0.7,2v0.3 synth "$beat" sine "${basses[$c]}" triangle "${basses[$c]}"
        fx "$T/bass${c}_$k.wav" "$T/bassf${c}_$k.wav" fade l 0.005 "$beat" 0.5
        bassl+=("$T/bassf${c}_$k.wav")
    done
done
gen "$T/kick.wav" synth 0.15 sine 120/45 fade l 0.001 0.15 0.14
fx "$T/kick.wav" "$T/kickp.wav" pad 0 0.15
gen "$T/hat.wav" synth 0.04 whitenoise highpass 7000 fade l 0.0005 0.04 0.039
fx "$T/hat.wav" "$T/hatp.wav" gain -10 pad 0 0.26
join "$T/beatpair.wav" "$T/kickp.wav" "$T/hatp.wav"
for k in $(seq 16); do drums+=("$T/beatpair.wav"); done
join "$T/m_pad.wav" "${pads[@]}"
join "$T/m_arp.wav" "${arpl[@]}"
join "$T/m_bass.wav" "${bassl[@]}"
join "$T/m_drum.wav" "${drums[@]}"
"${SOX[@]}" -m -v 0.55 "$T/m_pad.wav" -v 0.5 "$T/m_arp.wav" -v 0.6 "$T/m_bass.wav" -v 0.35 "$T/m_drum.wav" \
    "${WORK[@]}" "$T/m_once.wav"
join "$T/m_twice.wav" "$T/m_once.wav" "$T/m_once.wav"
fx "$T/m_twice.wav" "$T/m_rev.wav" reverb 45 50 70 trim 9.6 9.6
finish "$T/m_rev.wav" "$music" Music_MainInterface -3

# ---------------------------------------------------------------------------------------------
# Sounds/: per-object sounds

# Impacts
gen "$T/iw1.wav" synth 0.16 sine 420/170 fade l 0.0005 0.16 0.155
gen "$T/iw2.wav" synth 0.09 pinknoise bandpass 900 1.5q fade l 0.0005 0.09 0.085
mix "$T/iw.wav" "$T/iw1.wav" "$T/iw2.wav"
finish "$T/iw.wav" "$sounds" Impact_Wood -3 pad 0 0.03

gen_voices "$T/ii1.wav" 4 1v0.4,2v0.3,3v0.2,4v0.1 synth 0.7 sine 587 sine 1373 sine 2219 sine 3317
fx "$T/ii1.wav" "$T/ii1f.wav" fade l 0.0005 0.7 0.69
gen "$T/ii2.wav" synth 0.02 whitenoise highpass 1500 fade l 0.0002 0.02 0.02
mix "$T/ii.wav" "$T/ii1f.wav" "$T/ii2.wav"
finish "$T/ii.wav" "$sounds" Impact_Iron -3

gen "$T/iwa1.wav" synth 0.22 brownnoise lowpass 1800 fade l 0.0005 0.22 0.215
gen "$T/iwa2.wav" synth 0.04 whitenoise lowpass 3500 fade l 0.0003 0.04 0.04
gen "$T/iwa3.wav" synth 0.25 pinknoise highpass 2000 tremolo 35 90 fade l 0.02 0.25 0.2 gain -10
mix "$T/iwa.wav" "$T/iwa1.wav" "$T/iwa2.wav" "$T/iwa3.wav"
finish "$T/iwa.wav" "$sounds" Impact_Wall -3

# Enemy voices
speak "$T/eh_v.wav" 260 18 "Ugh!"
fx "$T/eh_v.wav" "$T/eh.wav" pitch -300 lowpass 2800 overdrive 4 10 fade t 0 0.32 0.08 trim 0 0.32
finish "$T/eh.wav" "$sounds" Enemy_Hurt -2

speak "$T/ed_v.wav" 95 22 "Aaargh"
fx "$T/ed_v.wav" "$T/ed.wav" pitch -350 bend 0.15,-400,0.45 lowpass 2500 overdrive 4 10 \
    fade t 0.01 0.9 0.4 trim 0 0.9 pad 0 0.2 reverb 20 50 40
finish "$T/ed.wav" "$sounds" Enemy_Death -2

# Guns: crack, body, lowpass, thump, thump sweep, drive, tail
gunshot "$T/gp.wav" 0.012 0.25 4500 0.12 170/60 10 reverb 15 50 40
finish "$T/gp.wav" "$sounds" Gun_Pistol -1 trim 0 0.45
gunshot "$T/gr.wav" 0.018 0.35 6000 0.16 130/48 14 echo 0.8 0.6 90 0.25 reverb 20 50 50
finish "$T/gr.wav" "$sounds" Gun_Rifle -1 trim 0 0.6
gunshot "$T/gs.wav" 0.03 0.6 2800 0.3 95/35 20 reverb 35 50 60
finish "$T/gs.wav" "$sounds" Gun_Shotgun -1 trim 0 0.85 fade t 0 0.85 0.2
gunshot "$T/gm.wav" 0.01 0.16 5000 0.1 140/52 14
finish "$T/gm.wav" "$sounds" Gun_MachineGun -1 trim 0 0.2 fade t 0 0.2 0.04
gunshot "$T/gsn.wav" 0.025 0.9 1800 0.4 85/30 16 echo 0.8 0.5 320 0.22 720 0.1 reverb 50 50 80
finish "$T/gsn.wav" "$sounds" Gun_Sniper -1 trim 0 1.3 fade t 0 1.3 0.3

# Gun_Reload: magazine out, magazine in, bolt back, bolt forward.
click "$T/r1.wav" 2600 0.025
click "$T/r2.wav" 1500 0.045
click "$T/r3.wav" 3200 0.03
click "$T/r4.wav" 1900 0.05
silence "$T/rs1.wav" 0.22; silence "$T/rs2.wav" 0.28; silence "$T/rs3.wav" 0.1; silence "$T/rs4.wav" 0.08
join "$T/r.wav" "$T/r1.wav" "$T/rs1.wav" "$T/r2.wav" "$T/rs2.wav" "$T/r3.wav" "$T/rs3.wav" "$T/r4.wav" "$T/rs4.wav"
finish "$T/r.wav" "$sounds" Gun_Reload -3

# C4_Tick: exactly one second: a beep on the beat and a tick on the half.
gen_voices "$T/ct1.wav" 2 1v0.6,2v0.4 synth 0.07 square 2000 sine 2000
fx "$T/ct1.wav" "$T/ct1f.wav" lowpass 5000 fade q 0.002 0.07 0.02 pad 0 0.43
click "$T/ct2.wav" 3000 0.02
fx "$T/ct2.wav" "$T/ct2p.wav" gain -6 pad 0 0.48
join "$T/ct.wav" "$T/ct1f.wav" "$T/ct2p.wav"
finish "$T/ct.wav" "$sounds" C4_Tick -4 trim 0 1.0

# PickUp: a quick rising blip with a click.
tone "$T/pu1.wav" 0.07 E5
tone "$T/pu2.wav" 0.16 B5
join "$T/pu_t.wav" "$T/pu1.wav" "$T/pu2.wav"
click "$T/pu_c.wav" 1800 0.03
fx "$T/pu_c.wav" "$T/pu_cp.wav" pad 0 0.2
mix "$T/pu.wav" "$T/pu_t.wav" "$T/pu_cp.wav"
finish "$T/pu.wav" "$sounds" PickUp -4

# LuckDraw_Tick: the prize wheel's highlight stepping on: a short wooden tick.
click "$T/ldt.wav" 2200 0.03
finish "$T/ldt.wav" "$sounds" LuckDraw_Tick -6 pad 0 0.02

# LuckDraw_Win: the wheel stopped on a prize: a quick rising fanfare over a sparkle.
i=0
for n in G5 C6 E6; do tone "$T/ldw$i.wav" 0.08 "$n"; i=$((i + 1)); done
tone "$T/ldwc1.wav" 0.6 C6; tone "$T/ldwc2.wav" 0.6 E6; tone "$T/ldwc3.wav" 0.6 G6
mix "$T/ldwc.wav" "$T/ldwc1.wav" "$T/ldwc2.wav" "$T/ldwc3.wav"
join "$T/ldw.wav" "$T/ldw0.wav" "$T/ldw1.wav" "$T/ldw2.wav" "$T/ldwc.wav"
finish "$T/ldw.wav" "$sounds" LuckDraw_Win -3 pad 0 0.2 reverb 25 50 50

# Ambience (played once every 5-15 s, so they fade in and out rather than loop)
gen "$T/aw1.wav" synth 4 pinknoise lowpass 900 highpass 120 tremolo 0.35 70
gen "$T/aw2.wav" synth 4 pinknoise bandpass 1400 3q tremolo 0.6 80 gain -6
mix "$T/aw.wav" "$T/aw1.wav" "$T/aw2.wav"
finish "$T/aw.wav" "$sounds" Ambient_Wind -8 fade h 1.0 4 1.4

chirp() {   # chirp OUT DUR SWEEP TRILL-HZ
    gen "$1" synth "$2" sine "$3" tremolo "$4" 60 fade h 0.01 "$2" 0.03
}
chirp "$T/ab1.wav" 0.12 3200:4400 0.1
chirp "$T/ab2.wav" 0.10 4400:3400 0.1
chirp "$T/ab3.wav" 0.35 3800:3600 38
chirp "$T/ab4.wav" 0.08 2900:4100 0.1
chirp "$T/ab5.wav" 0.08 3000:4300 0.1
chirp "$T/ab6.wav" 0.25 5000:3000 0.1
silence "$T/abs1.wav" 0.06; silence "$T/abs2.wav" 0.3; silence "$T/abs3.wav" 0.5; silence "$T/abs4.wav" 0.12
join "$T/ab.wav" "$T/abs3.wav" "$T/ab1.wav" "$T/abs1.wav" "$T/ab2.wav" "$T/abs2.wav" "$T/ab3.wav" "$T/abs3.wav" \
    "$T/ab4.wav" "$T/abs4.wav" "$T/ab5.wav" "$T/abs2.wav" "$T/ab6.wav" "$T/abs2.wav"
finish "$T/ab.wav" "$sounds" Ambient_Birds -10 pad 0 0.3 reverb 30 50 60

gen "$T/ah1.wav" synth 5 brownnoise lowpass 500 tremolo 0.4 80
gen "$T/ah2.wav" synth 5 pinknoise bandpass 2500 1q tremolo 0.4 90 gain -14
gen_voices "$T/ah3.wav" 3 1v0.4,2v0.4,3v0.2 synth 2.4 sawtooth 98 sawtooth 98.6 sine 196
fx "$T/ah3.wav" "$T/ah3f.wav" lowpass 380 fade q 0.5 2.4 0.9 pad 1.0 1.6 gain -4
mix "$T/ah.wav" "$T/ah1.wav" "$T/ah2.wav" "$T/ah3f.wav"
finish "$T/ah.wav" "$sounds" Ambient_Harbour -8 reverb 60 50 80 fade h 0.6 5 1.0

gen "$T/fs1.wav" synth 0.12 brownnoise lowpass 700 fade l 0.001 0.12 0.115
gen "$T/fs2.wav" synth 0.09 pinknoise bandpass 3200 1.5q tremolo 60 80 fade l 0.005 0.09 0.08 gain -6
fx "$T/fs2.wav" "$T/fs2p.wav" pad 0.012 0
mix "$T/fs.wav" "$T/fs1.wav" "$T/fs2p.wav"
finish "$T/fs.wav" "$sounds" Footstep -6 pad 0 0.03

echo "make_sounds: wrote clips to $music and $sounds"
