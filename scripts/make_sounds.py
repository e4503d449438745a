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


def tone_sweep(start, end, seconds, decay, harmonics=(1.0,), attack=0.003):
    """A tone gliding from `start` to `end` Hz with a fast rise and an exponential fall."""
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = start + (end - start) * t / seconds
        phase += 2 * math.pi * f / RATE
        v = sum(a * math.sin(phase * (k + 1)) for k, a in enumerate(harmonics))
        out.append(v * envelope(t, attack, decay))
    return out


def noise_burst(rng, seconds, decay, smooth, attack=0.002):
    """Filtered noise: `smooth` near 1 is a dull thud, near 0 a hiss."""
    n = int(RATE * seconds)
    raw = [rng.uniform(-1, 1) * envelope(i / RATE, attack, decay) for i in range(n)]
    return low_pass(raw, smooth)


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def notes(freqs, each, decay, harmonics=(1.0, 0.3)):
    """A short melody: one plucked tone after another."""
    out = []
    for f in freqs:
        out += tone_sweep(f, f, each, decay, harmonics)
    return out


def footstep(rng):
    """A soft step on stone: a dull tap, 0.09 s."""
    return normalise(mix(noise_burst(rng, 0.09, 0.018, 0.8), tone_sweep(110, 80, 0.09, 0.02)), 0.5)


def bash(rng):
    """A punch landing: a thump with a slap on top, 0.2 s."""
    return normalise(mix(tone_sweep(150, 60, 0.2, 0.05),
                         [v * 2 for v in noise_burst(rng, 0.2, 0.02, 0.3)]))


def hammer(rng):
    """A hammer blow: a hard knock and a short ring of metal, 0.35 s."""
    knock = tone_sweep(120, 50, 0.35, 0.06)
    ring = [v * 0.35 for v in tone_sweep(880, 860, 0.35, 0.09, (1.0, 0.5, 0.25))]
    return normalise(mix(knock, ring, noise_burst(rng, 0.35, 0.015, 0.2)))


def lever(rng):
    """A lever thrown: a ratchet of clicks and a clunk, 0.35 s."""
    out = []
    for _ in range(4):
        out += [v * 0.6 for v in noise_burst(rng, 0.05, 0.006, 0.1)]
    return normalise(mix(out, [0.0] * int(RATE * 0.2) + tone_sweep(140, 90, 0.15, 0.04)))


def door(rng):
    """A heavy door swinging: a creak gliding up, then a wooden knock, 0.7 s."""
    creak = [v * (0.6 + 0.4 * math.sin(i / 90)) for i, v in
             enumerate(tone_sweep(220, 330, 0.55, 0.3, (1.0, 0.6, 0.4, 0.3), 0.05))]
    knock = [0.0] * int(RATE * 0.5) + tone_sweep(100, 70, 0.2, 0.05)
    return normalise(mix(creak, knock, noise_burst(rng, 0.7, 0.3, 0.9)))


def catch(rng):
    """Hands grabbing: a quick cloth rustle, 0.15 s."""
    return normalise(mix(noise_burst(rng, 0.15, 0.04, 0.5), tone_sweep(300, 200, 0.15, 0.03)), 0.6)


def drop(rng):
    """A body let go of: a soft slump, 0.25 s."""
    return normalise(mix(noise_burst(rng, 0.25, 0.06, 0.93), tone_sweep(90, 50, 0.25, 0.07)), 0.7)


def kneel(rng):
    """Kneeling on the circle: a low hum swelling, 0.6 s."""
    return normalise(tone_sweep(160, 240, 0.6, 0.35, (1.0, 0.5, 0.33), 0.15), 0.6)


def ghost(rng):
    """The ghost stepping out: an airy rising whistle with vibrato, 0.8 s."""
    n = int(RATE * 0.8)
    out, phase = [], 0.0
    air = noise_burst(rng, 0.8, 0.5, 0.6, 0.2)
    for i in range(n):
        t = i / RATE
        f = 500 + 500 * t + 25 * math.sin(2 * math.pi * 6 * t)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * envelope(t, 0.2, 0.35) + air[i] * 2)
    return normalise(out, 0.6)


def scare(rng):
    """A hunter scared to death: a shriek falling away, 0.5 s."""
    return normalise(mix(tone_sweep(1400, 500, 0.5, 0.15, (1.0, 0.5, 0.3), 0.01),
                         [v * 0.8 for v in noise_burst(rng, 0.5, 0.1, 0.2)]), 0.7)


def death(rng):
    """A body hitting the floor: a deep thud, 0.3 s."""
    return normalise(mix(tone_sweep(90, 40, 0.3, 0.08), noise_burst(rng, 0.3, 0.05, 0.95)))


def spikes(rng):
    """Caught on spikes: a sharp metallic stab, 0.3 s."""
    return normalise(mix(tone_sweep(1800, 1700, 0.3, 0.05, (1.0, 0.6, 0.4)),
                         noise_burst(rng, 0.3, 0.03, 0.1), tone_sweep(120, 60, 0.3, 0.06)))


def fall(rng):
    """Falling out of the level: a whistle gliding down, 0.7 s."""
    return normalise(tone_sweep(900, 200, 0.7, 0.5, (1.0, 0.2), 0.02), 0.6)


def win(rng):
    """The level cleared: a bright rising arpeggio, 0.7 s."""
    return normalise(notes([523.25, 659.25, 783.99, 1046.5], 0.16, 0.12) + tone_sweep(
        1046.5, 1046.5, 0.1, 0.05), 0.7)


def lose(rng):
    """Caught: a falling minor phrase, 0.8 s."""
    return normalise(notes([392.0, 349.23, 311.13, 261.63], 0.2, 0.15, (1.0, 0.5, 0.3)), 0.7)


def click(rng):
    """A button pressed: a short tick, 0.05 s."""
    return normalise(mix(tone_sweep(1500, 1200, 0.05, 0.008), noise_burst(rng, 0.05, 0.004, 0.3)),
                     0.5)


def sparkle(rng):
    """The finish reached: a shimmer of high chimes, 0.6 s."""
    out = [0.0] * int(RATE * 0.6)
    for k, f in enumerate([1568.0, 2093.0, 2637.0, 3136.0]):
        start = int(RATE * 0.08 * k)
        for i, v in enumerate(tone_sweep(f, f, 0.6 - 0.08 * k, 0.12)):
            out[start + i] += v * 0.5
    return normalise(out, 0.5)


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
    # The level's sounds draw from a generator of their own, so that adding one never
    # changes the bytes of the others above.
    game = random.Random(2026)
    for name, make in [("footstep", footstep), ("bash", bash), ("hammer", hammer),
                       ("lever", lever), ("door", door), ("catch", catch), ("drop", drop),
                       ("kneel", kneel), ("ghost", ghost), ("scare", scare), ("death", death),
                       ("spikes", spikes), ("fall", fall), ("win", win), ("lose", lose),
                       ("click", click), ("sparkle", sparkle)]:
        write(name + ".wav", make(game))


if __name__ == "__main__":
    main()
