"""A tiny deterministic synthesiser: the shared sound effects and the two looping tunes."""

import math
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def note_hz(name):
    """'C4', 'F#3', 'Bb5' to a frequency."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        n += 1
        rest = rest[1:]
    elif rest[0] == "b":
        n -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((n + (octave - 4) * 12) / 12.0)


def write_wav(path, samples, peak=0.89):
    top = max(1e-9, max(abs(s) for s in samples))
    k = peak / top
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * k * 32767))) for s in samples))


class Track:
    """A buffer that notes are added into; loop=True wraps tails round to the start."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def add(self, start, length, fn):
        i0 = int(round(start * RATE))
        for k in range(int(length * RATE)):
            i = i0 + k
            if self.loop:
                i %= self.n
            elif i >= self.n:
                break
            self.buf[i] += fn(k / RATE)


def env(t, attack, decay):
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def bell(freq, amp=1.0, decay=0.35):
    def fn(t):
        e = amp * env(t, 0.004, decay)
        return e * (math.sin(TAU * freq * t) + 0.35 * math.sin(TAU * 2 * freq * t)
                    + 0.12 * math.sin(TAU * 3.01 * freq * t) * math.exp(-t * 8))
    return fn


def pluck(freq, amp=1.0, decay=0.22):
    def fn(t):
        e = amp * env(t, 0.006, decay)
        return e * (math.sin(TAU * freq * t) + 0.5 * math.sin(TAU * 2 * freq * t) * math.exp(-t * 6)
                    + 0.2 * math.sin(TAU * 3 * freq * t) * math.exp(-t * 10))
    return fn


def pad(freq, length, amp=1.0):
    def fn(t):
        a = min(1.0, t / 0.25) * min(1.0, max(0.0, (length - t) / 0.5))
        return amp * a * (math.sin(TAU * freq * t) + 0.6 * math.sin(TAU * freq * 1.004 * t)
                          + 0.25 * math.sin(TAU * 2 * freq * t))
    return fn


def bass(freq, amp=1.0, decay=0.3):
    def fn(t):
        e = amp * env(t, 0.01, decay)
        return e * (math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t)
                    + 0.1 * math.sin(TAU * 3 * freq * t))
    return fn


def kick(amp=1.0):
    def fn(t):
        f = 50 + 90 * math.exp(-t * 30)
        return amp * math.exp(-t * 18) * math.sin(TAU * f * t)
    return fn


def noise_hit(rnd, amp=1.0, decay=0.03, tone=0.0):
    values = [rnd.uniform(-1, 1) for _ in range(int(RATE * decay * 8) + 1)]

    def fn(t):
        i = min(len(values) - 1, int(t * RATE))
        s = values[i] - (values[i - 1] if i else 0.0) * 0.6
        if tone:
            s = 0.5 * s + math.sin(TAU * tone * t)
        return amp * math.exp(-t / decay) * s
    return fn


def sweep(f0, f1, length, amp=1.0, vibrato=0.0):
    def fn(t):
        x = t / length
        f = f0 * (f1 / f0) ** x
        phase = TAU * f0 * length * (((f1 / f0) ** x - 1) / math.log(f1 / f0))
        phase += vibrato * math.sin(TAU * 7 * t)
        e = min(1.0, t / 0.01) * min(1.0, (length - t) / 0.05)
        return amp * e * (math.sin(phase) + 0.2 * math.sin(2 * phase)) if f else 0.0
    return fn


def effect_roll():
    rnd = random.Random(101)
    tr = Track(0.75)
    t = 0.0
    for k in range(10):
        tone = rnd.uniform(900, 1700)
        tr.add(t, 0.12, noise_hit(rnd, 1.0 - k * 0.05, 0.012, tone))
        t += rnd.uniform(0.035, 0.085) * (1 + k * 0.06)
    return tr.buf


def effect_piece_move():
    tr = Track(0.12)
    tr.add(0, 0.12, lambda t: math.exp(-t * 45) * math.sin(TAU * (1300 - 3000 * t) * t))
    tr.add(0, 0.01, noise_hit(random.Random(5), 0.4, 0.002))
    return tr.buf


def effect_piece_alive():
    tr = Track(0.45)
    tr.add(0, 0.3, sweep(380, 1100, 0.3, 0.8))
    tr.add(0.22, 0.23, bell(note_hz("G5"), 0.6, 0.08))
    return tr.buf


def effect_kill():
    tr = Track(0.45)
    tr.add(0, 0.4, lambda t: math.exp(-t * 9) * math.sin(TAU * (260 * math.exp(-t * 4)) * t))
    tr.add(0, 0.08, noise_hit(random.Random(9), 0.8, 0.02, 180))
    return tr.buf


def effect_return():
    tr = Track(0.62)
    tr.add(0, 0.6, sweep(1250, 380, 0.6, 0.8, vibrato=1.6))
    return tr.buf


def effect_haj():
    tr = Track(1.0)
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        tr.add(i * 0.09, 1.0 - i * 0.09, bell(note_hz(n), 0.7, 0.3))
    return tr.buf


def effect_turn():
    tr = Track(0.6)
    tr.add(0, 0.6, bell(note_hz("G5"), 0.8, 0.18))
    tr.add(0.14, 0.46, bell(note_hz("C6"), 0.8, 0.22))
    return tr.buf


EFFECTS = {"Roll": effect_roll, "PieceAlive": effect_piece_alive,
           "PieceMove": effect_piece_move, "kill": effect_kill, "Return": effect_return,
           "Haj": effect_haj, "Turn": effect_turn}


def tune(bpm, chords, scale, bars, seed, drive):
    """A looping tune: pad chords, bass, a pentatonic melody and soft drums."""
    beat = 60.0 / bpm
    bar = 4 * beat
    tr = Track(bars * bar, loop=True)
    rnd = random.Random(seed)
    motifs = []
    for _ in range(2):
        rhythm = rnd.choice([[1, 1, 0.5, 0.5, 1], [0.5, 0.5, 1, 1, 1], [1.5, 0.5, 1, 1],
                             [1, 0.5, 0.5, 2]])
        motifs.append([(d, rnd.randint(0, len(scale) - 1)) for d in rhythm])
    for b in range(bars):
        root, notes = chords[b % len(chords)]
        t0 = b * bar
        for n in notes:
            tr.add(t0, bar + 0.6, pad(note_hz(n), bar + 0.1, 0.10))
        steps = [0, 2] if not drive else [0, 1, 2, 3, 3.5]
        for s in steps:
            tr.add(t0 + s * beat, beat * 1.2, bass(note_hz(root), 0.32, 0.25))
        for s in range(4):
            if s % 2 == 0:
                tr.add(t0 + s * beat, 0.3, kick(0.45 if drive else 0.3))
            hats = [0.5] if not drive else [0.0, 0.5]
            for h in hats:
                tr.add(t0 + (s + h) * beat, 0.08, noise_hit(rnd, 0.07, 0.012))
        motif = motifs[(b // 2) % 2]
        t = t0
        shift = rnd.choice([-1, 0, 0, 1])
        for dur, idx in motif:
            if b % 4 == 3 and t - t0 >= 2 * beat:
                break
            n = scale[max(0, min(len(scale) - 1, idx + shift))]
            tr.add(t, dur * beat + 0.5, pluck(note_hz(n), 0.36, 0.28 if not drive else 0.2))
            t += dur * beat
    return tr.buf


def music_background():
    chords = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
              ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    scale = ["C5", "D5", "E5", "G5", "A5", "C6"]
    return tune(96, chords, scale, 16, 7, drive=False)


def music_game():
    chords = [("F2", ["F3", "A3", "C4"]), ("D2", ["D3", "F3", "A3"]),
              ("Bb2", ["Bb3", "D4", "F4"]), ("C3", ["C4", "E4", "G4"])]
    scale = ["F5", "G5", "A5", "C6", "D6", "F6"]
    return tune(120, chords, scale, 16, 21, drive=True)


MUSIC = {"BackGround": music_background, "GameMusic": music_game}
