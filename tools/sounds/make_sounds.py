#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into content/VantorelleGame/Bundles/Audio/.

Everything is made from sine partials, soft envelopes and a little filtered noise, so the files are
ours, small and reproducible (fixed random seed). WAV files are written directly; OGG needs `oggenc`
(vorbis-tools) and MP3 needs `lame`. The outputs are committed, so the game build never runs this:
run it again only after changing a sound:  python3 tools/sounds/make_sounds.py
"""
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "VantorelleGame", "Bundles", "Audio")
SFX_RATE = 22050
BGM_RATE = 44100
TAU = 2 * math.pi
rng = random.Random(20240601)


def note(name):
    """Frequency of a note name like 'C5', 'F#4', 'Bb3'."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def buffer(seconds, rate):
    return [0.0] * int(seconds * rate)


def add_tone(buf, rate, start, freq, dur, amp, attack=0.005, decay=None, partials=((1, 1.0),),
             glide_to=None, vibrato=0.0, wrap=False):
    """Adds a tone with an exponential decay (decay = time to fall to ~1/e) and a short attack."""
    n0 = int(start * rate)
    n = int(dur * rate)
    decay = decay or dur / 3
    phase = [0.0] * len(partials)
    total = len(buf)
    for i in range(n):
        t = i / rate
        f = freq if glide_to is None else freq * (glide_to / freq) ** (t / dur)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t)
        env = min(1.0, t / attack) * math.exp(-t / decay)
        # A soft release over the last 10 ms so nothing clicks.
        tail = (n - i) / rate
        if tail < 0.01:
            env *= tail / 0.01
        s = 0.0
        for k, (mult, pamp) in enumerate(partials):
            phase[k] += TAU * f * mult / rate
            s += pamp * math.sin(phase[k])
        j = n0 + i
        if j >= total:
            if not wrap:
                break
            j %= total
        buf[j] += amp * env * s


def add_noise(buf, rate, start, dur, amp, attack=0.002, decay=0.05, lowpass=0.2, rise=False):
    """Filtered noise burst (one-pole low-pass, `lowpass` in 0..1)."""
    n0 = int(start * rate)
    n = int(dur * rate)
    y = 0.0
    for i in range(n):
        t = i / rate
        env = min(1.0, t / attack) * (math.exp(-t / decay) if not rise else math.sin(math.pi * t / dur) ** 2)
        a = lowpass if not rise else lowpass * (0.3 + 0.7 * t / dur)
        y += a * (rng.uniform(-1, 1) - y)
        j = n0 + i
        if j < len(buf):
            buf[j] += amp * env * y


# Slightly inharmonic upper partials give a soft glockenspiel colour.
BELL = ((1, 1.0), (2.01, 0.35), (3.0, 0.12), (4.2, 0.06))
WARM = ((1, 1.0), (2, 0.25), (3, 0.08))


def normalise(buf, peak):
    m = max((abs(s) for s in buf), default=0.0) or 1.0
    g = peak / m
    return [s * g for s in buf]


def fade(buf, rate, fade_in=0.002, fade_out=0.02):
    n = len(buf)
    fi, fo = int(fade_in * rate), int(fade_out * rate)
    for i in range(min(fi, n)):
        buf[i] *= i / fi
    for i in range(min(fo, n)):
        buf[n - 1 - i] *= i / fo
    return buf


def write_wav(path, channels, rate):
    """channels: list of sample lists (1 = mono, 2 = stereo), floats in -1..1."""
    frames = array.array("h")
    for frame in zip(*channels):
        for s in frame:
            frames.append(max(-32767, min(32767, int(round(s * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames.tobytes())


def need(tool):
    if not shutil.which(tool):
        sys.exit(f"make_sounds: '{tool}' is needed (apt-get install vorbis-tools lame)")


def save(rel, channels, rate, mp3_kbps=64):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ext = os.path.splitext(path)[1]
    if ext == ".wav":
        write_wav(path, channels, rate)
    else:
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src.wav")
            write_wav(src, channels, rate)
            if ext == ".ogg":
                need("oggenc")
                subprocess.run(["oggenc", "--quiet", "-q", "2", "-o", path, src], check=True)
            elif ext == ".mp3":
                need("lame")
                mode = "m" if len(channels) == 1 else "j"
                subprocess.run(["lame", "--quiet", "-m", mode, "-b", str(mp3_kbps), src, path], check=True)
            else:
                sys.exit("make_sounds: unknown format " + ext)
    print(f"{rel}: {os.path.getsize(path)} bytes")


def sfx(rel, seconds, build, peak=0.7):
    buf = buffer(seconds, SFX_RATE)
    build(buf, SFX_RATE)
    save(rel, [fade(normalise(buf, peak), SFX_RATE)], SFX_RATE)


# --- sound effects -----------------------------------------------------------------------------

def treasure_collect(b, r):
    # A sparkle: a quick rising bell arpeggio with a high shimmer on top.
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        add_tone(b, r, i * 0.06, note(n), 0.6, 0.5, decay=0.18, partials=BELL)
    for i in range(10):
        add_tone(b, r, 0.12 + i * 0.035, note("C7") * (1.5 + 0.1 * rng.random()), 0.25, 0.12, decay=0.06)


def treasure_click(b, r):
    add_tone(b, r, 0, 900, 0.12, 0.8, attack=0.002, decay=0.03, glide_to=520, partials=((1, 1.0), (2, 0.1)))


def progress_bar(b, r):
    # A soft rising glide with a gentle tremolo, ending on a little chime.
    add_tone(b, r, 0, note("C5"), 0.55, 0.45, attack=0.05, decay=0.6, glide_to=note("C6"), vibrato=0.01,
             partials=WARM)
    add_tone(b, r, 0.5, note("E6"), 0.3, 0.3, decay=0.1, partials=BELL)


def period_success(b, r):
    add_tone(b, r, 0.0, note("G5"), 0.5, 0.5, decay=0.2, partials=BELL)
    add_tone(b, r, 0.14, note("C6"), 0.7, 0.6, decay=0.28, partials=BELL)


def level_success(b, r):
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        add_tone(b, r, i * 0.12, note(n), 0.5, 0.45, decay=0.2, partials=BELL)
    for n in ["C5", "E5", "G5", "C6", "E6"]:
        add_tone(b, r, 0.52, note(n), 1.3, 0.3, attack=0.01, decay=0.5, partials=WARM)
    for i in range(12):
        add_tone(b, r, 0.6 + i * 0.06, note("G6") * (1 + 0.5 * rng.random()), 0.3, 0.08, decay=0.08)


def level_fail(b, r):
    # Two soft falling sighs, never harsh: a gentle "oh no".
    add_tone(b, r, 0.0, note("E5"), 0.45, 0.5, attack=0.02, decay=0.3, glide_to=note("D5"), partials=WARM)
    add_tone(b, r, 0.4, note("C5"), 0.9, 0.5, attack=0.02, decay=0.45, glide_to=note("A4"), vibrato=0.006,
             partials=WARM)


def hint(b, r):
    # A magic shimmer: a fast run up a pentatonic scale in bells.
    scale = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"]
    for i, n in enumerate(scale):
        add_tone(b, r, i * 0.045, note(n), 0.5, 0.35, decay=0.15, partials=BELL)
    add_tone(b, r, 0.36, note("G6"), 0.6, 0.25, attack=0.05, decay=0.3, vibrato=0.004)


def get_prop(b, r):
    add_tone(b, r, 0.0, note("E6"), 0.3, 0.5, decay=0.1, partials=BELL)
    add_tone(b, r, 0.09, note("A6"), 0.5, 0.6, decay=0.16, partials=BELL)


def digital_hit(b, r):
    add_noise(b, r, 0, 0.05, 0.4, decay=0.01, lowpass=0.15)
    add_tone(b, r, 0.005, 1320, 0.28, 0.5, decay=0.07, partials=BELL)


def digital_flight(b, r):
    add_noise(b, r, 0, 0.5, 0.6, lowpass=0.12, rise=True)
    add_tone(b, r, 0, 500, 0.5, 0.15, attack=0.15, decay=0.5, glide_to=1100)


def coin_collect(b, r):
    soft_square = ((1, 1.0), (3, 0.2), (5, 0.06))
    add_tone(b, r, 0.0, note("B5"), 0.09, 0.5, decay=0.2, partials=soft_square)
    add_tone(b, r, 0.08, note("E6"), 0.37, 0.5, decay=0.12, partials=soft_square)


def click_error(b, r):
    tri = ((1, 1.0), (3, 0.11), (5, 0.04))
    add_tone(b, r, 0.0, 220, 0.12, 0.5, attack=0.004, decay=0.08, partials=tri)
    add_tone(b, r, 0.14, 185, 0.16, 0.5, attack=0.004, decay=0.09, partials=tri)


def btn_click(b, r):
    add_tone(b, r, 0, 1200, 0.07, 0.7, attack=0.001, decay=0.015, glide_to=900)
    add_noise(b, r, 0, 0.02, 0.15, decay=0.004, lowpass=0.3)


def box_popup(b, r):
    add_tone(b, r, 0, 320, 0.22, 0.7, attack=0.003, decay=0.08, glide_to=760, partials=((1, 1.0), (2, 0.15)))


def box_open(b, r):
    add_tone(b, r, 0, 110, 0.25, 0.5, attack=0.003, decay=0.06, partials=WARM)
    add_noise(b, r, 0, 0.08, 0.25, decay=0.02, lowpass=0.1)
    for i, n in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        add_tone(b, r, 0.12 + i * 0.07, note(n), 0.6, 0.35, decay=0.2, partials=BELL)


def rate_star(b, r):
    # A light twinkle for a star lit on the rate prompt: one soft bell with a brighter fifth above it.
    add_tone(b, r, 0.0, note("A6"), 0.3, 0.5, decay=0.08, partials=BELL)
    add_tone(b, r, 0.04, note("E7"), 0.26, 0.25, decay=0.06, partials=BELL)


# --- music -------------------------------------------------------------------------------------

def bgm():
    """A calm 40 s loop in C: 16 bars at 96 BPM, C - Am - F - G, pad, plucked arpeggios, bass and a
    pentatonic melody. Notes that ring past the end wrap to the start, so the loop joins seamlessly."""
    rate = BGM_RATE
    beat = 60 / 96
    bars = 16
    length = bars * 4 * beat
    left, right = buffer(length, rate), buffer(length, rate)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    bass = ["C3", "A2", "F2", "G2"]
    melody = [  # (beat within the 4-bar phrase, note, beats)
        [(0, "E5", 1.5), (1.5, "G5", 0.5), (2, "A5", 1), (3, "G5", 1), (4, "E5", 2), (6, "D5", 2),
         (8, "C5", 1.5), (9.5, "D5", 0.5), (10, "E5", 1), (11, "G5", 1), (12, "D5", 3)],
        [(0, "G5", 1), (1, "A5", 1), (2, "C6", 1.5), (3.5, "A5", 0.5), (4, "G5", 2), (6, "E5", 2),
         (8, "A5", 1), (9, "G5", 1), (10, "E5", 1), (11, "D5", 1), (12, "C5", 3)],
    ]

    def both(start, freq, dur, amp, pan, **kw):
        # pan -1 (left) .. 1 (right), equal power.
        a = (pan + 1) * math.pi / 4
        add_tone(left, rate, start, freq, dur, amp * math.cos(a), wrap=True, **kw)
        add_tone(right, rate, start, freq, dur, amp * math.sin(a), wrap=True, **kw)

    for bar in range(bars):
        t0 = bar * 4 * beat
        ch = chords[bar % 4]
        for i, n in enumerate(ch):  # soft pad
            both(t0, note(n), 4 * beat + 0.4, 0.07, -0.3 + 0.3 * i, attack=0.35, decay=3.0, partials=WARM,
                 vibrato=0.002)
        both(t0, note(bass[bar % 4]), 2 * beat, 0.16, 0.0, attack=0.01, decay=0.6, partials=WARM)
        both(t0 + 2.5 * beat, note(bass[bar % 4]), 1.5 * beat, 0.11, 0.0, attack=0.01, decay=0.4, partials=WARM)
        arp = [ch[0], ch[1], ch[2], ch[1]]
        for k in range(8):  # plucked eighths, an octave up
            f = note(arp[k % 4]) * 2
            both(t0 + k * beat / 2, f, 0.9, 0.06, 0.45 if k % 2 else -0.45, attack=0.003, decay=0.22,
                 partials=BELL)
    for phrase in range(4):
        if phrase == 0:
            continue  # the first four bars leave room: the tune comes in after
        line = melody[phrase % 2]
        for b, n, d in line:
            start = (phrase * 16 + b) * beat
            both(start, note(n), d * beat + 0.5, 0.13, 0.15, attack=0.01, decay=0.45 * d * beat + 0.2,
                 partials=BELL)
    peak = max(max(abs(s) for s in left), max(abs(s) for s in right)) or 1.0
    g = 0.5 / peak
    left = [s * g for s in left]
    right = [s * g for s in right]
    save("Music/bgm.mp3", [left, right], rate, mp3_kbps=80)


SOUNDS = [
    ("Sound/audio_treasure_collect.ogg", 0.85, treasure_collect, 0.7),
    ("Sound/audio_treasure_click.ogg", 0.14, treasure_click, 0.55),
    ("Sound/audio_progress_bar.wav", 0.8, progress_bar, 0.6),
    ("Sound/audio_period_success.wav", 0.9, period_success, 0.7),
    ("Sound/audio_level_success.wav", 1.9, level_success, 0.75),
    ("Sound/audio_level_fail.mp3", 1.4, level_fail, 0.6),
    ("Sound/audio_hint.ogg", 1.0, hint, 0.65),
    ("Sound/audio_get_prop.mp3", 0.65, get_prop, 0.7),
    ("Sound/audio_digital_hit_sfx.wav", 0.3, digital_hit, 0.6),
    ("Sound/audio_digital_flight_sfx.wav", 0.52, digital_flight, 0.5),
    ("Sound/audio_coin_collect.wav", 0.46, coin_collect, 0.6),
    ("Sound/audio_click_error.wav", 0.32, click_error, 0.55),
    ("Sound/audio_btn_click.ogg", 0.08, btn_click, 0.5),
    ("Sound/audio_box_popup.wav", 0.24, box_popup, 0.6),
    ("Sound/audio_box_open.wav", 1.0, box_open, 0.7),
    ("Sound/audio_rate_star.wav", 0.32, rate_star, 0.55),
]


def main():
    only = set(sys.argv[1:])
    for rel, seconds, build, peak in SOUNDS:
        if not only or os.path.basename(rel) in only:
            sfx(rel, seconds, build, peak)
    if not only or "bgm.mp3" in only:
        bgm()


if __name__ == "__main__":
    main()
