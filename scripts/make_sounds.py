#!/usr/bin/env python3
"""Writes the game's short sound effects to assets/sounds/ as 16-bit mono WAV files.

The sounds are made here from tones and noise, with a fixed seed, so running it again gives
the same bytes. Run it from anywhere: python3 scripts/make_sounds.py
"""
import math
import pathlib
import random
import struct
import wave

RATE = 44100
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sounds"


def envelope(t, attack, decay):
    """A fast rise, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def low_pass(samples, amount):
    """One-pole filter: amount near 1 keeps only the low rumble."""
    out, y = [], 0.0
    for x in samples:
        y = amount * y + (1 - amount) * x
        out.append(y)
    return out


def normalise(samples, peak=0.9):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def shot(rng):
    """A gun crack: a noise burst over a falling tone, 0.18 s."""
    n = int(RATE * 0.18)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.sin(2 * math.pi * (900 - 3000 * t) * t)
        out.append((rng.uniform(-1, 1) * 0.8 + tone * 0.4) * envelope(t, 0.002, 0.035))
    return normalise(low_pass(out, 0.35))


def explosion(rng):
    """A bomb: low filtered noise with a thump, 0.9 s."""
    n = int(RATE * 0.9)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    rumble = low_pass(noise, 0.97)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (70 - 40 * t) * t) * envelope(t, 0.005, 0.12)
        out.append(rumble[i] * 6 * envelope(t, 0.004, 0.25) + thump * 0.8)
    return normalise(out)


def hit(rng):
    """A body hit: a short damped low tone with a touch of noise, 0.12 s."""
    n = int(RATE * 0.12)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.sin(2 * math.pi * 160 * t) + 0.5 * math.sin(2 * math.pi * 240 * t)
        out.append((tone + rng.uniform(-1, 1) * 0.3) * envelope(t, 0.003, 0.03))
    return normalise(out, 0.8)


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    rng = random.Random(1987)
    write("shot.wav", shot(rng))
    write("explosion.wav", explosion(rng))
    write("hit.wav", hit(rng))


if __name__ == "__main__":
    main()
