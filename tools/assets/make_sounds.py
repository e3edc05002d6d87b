"""Records the voice lines with espeak-ng, synthesises effects and music, levels them with
sox and encodes OGG Vorbis with a fixed serial number so that every run gives the same bytes.
"""

import os
import subprocess
import sys
import zlib

import synth
from common import ASSETS, ROOT
from measure_sounds import db, stat

WORK = os.path.join(ROOT, "build-assets", "sound-work")
SOUNDS = os.path.join(ASSETS, "sounds")
MAX_LINE = 1.45          # seconds; a voice line must stay within 1.5 s
TARGET_RMS_DB = -18.0    # every voice line and effect is brought to this RMS level
QUALITY = "3"

# key, espeak-ng voice, pitch (0-99), speed (words a minute)
VOICES = [
    ("tovrine", "en-gb+Andy", 62, 175),
    ("plumco", "en-us+f3", 88, 165),
    ("vessaly", "en-gb+f4", 60, 170),
    ("gorrant", "en+m1", 18, 140),
    ("brixel", "en+Robosoft", 50, 160),
    ("dunsorel", "en-gb-scotland+m2", 32, 150),
    ("quellop", "en-us+f5", 75, 185),
]

LINES = {
    "Six": ["Six!", "A six!", "Six, yes!"],
    "Out": ["I'm out!", "Here I come!", "Off we go!"],
    "Home": ["Almost home!", "Heading home!", "Home stretch!"],
    "Kill": ["Gotcha!", "Back you go!", "Caught you!"],
    "Safe": ["Safe!", "Phew, safe!", "Safe here!"],
    "Haj": ["Made it!", "One home!", "I'm in!"],
    "Win": ["I win!", "Victory!", "All home!"],
    "Turn": ["My turn!", "Here goes!", "Let's roll!"],
}
LINE_ORDER = ["Six", "Out", "Home", "Kill", "Safe", "Haj", "Win", "Turn"]
GENERAL_ORDER = ["Roll", "PieceAlive", "PieceMove", "kill", "Return", "Haj", "Turn",
                 "BackGround", "GameMusic"]


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def duration(path):
    return float(subprocess.run(["soxi", "-D", path], check=True, capture_output=True,
                                text=True).stdout)


def level_and_encode(src, rel, tmp_prefix):
    """Bring src to the common RMS (a limiter keeps the peaks in), then encode to rel."""
    levels = stat(src)
    gain = TARGET_RMS_DB - db(levels["RMS amplitude"])
    levelled = tmp_prefix + "_lev.wav"
    # sox's limiter is only wanted when boosting; with a cut it misbehaves
    limiter = ["-l"] if gain > 0 else []
    run(["sox", "-R", "-D", src, "-b", "16", levelled, "gain"] + limiter + ["%.2f" % gain])
    encode(levelled, rel)


def encode(wav, rel):
    out = os.path.join(SOUNDS, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    serial = zlib.crc32(rel.encode()) & 0x7FFFFFFF
    run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial), "-o", out, wav])


def voice_line(key, voice, pitch, speed, line, n, text):
    base = os.path.join(WORK, "%s_%s_%d" % (key, line, n))
    raw, trimmed = base + "_raw.wav", base + "_trim.wav"
    run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, text])
    run(["sox", "-R", "-D", raw, "-r", str(synth.RATE), "-c", "1", trimmed,
         "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse"])
    length = duration(trimmed)
    effects = []
    if length > MAX_LINE - 0.04:
        effects += ["tempo", "-s", "%.3f" % (length / (MAX_LINE - 0.04))]
    effects += ["fade", "t", "0.004", "0", "0.03", "pad", "0", "0.02"]
    shaped = base + "_shaped.wav"
    run(["sox", "-R", "-D", trimmed, shaped] + effects)
    level_and_encode(shaped, "voices/%s/%s_%d.ogg" % (key, line, n), base)


def voices():
    for key, voice, pitch, speed in VOICES:
        for line in LINE_ORDER:
            for n, text in enumerate(LINES[line], start=1):
                voice_line(key, voice, pitch, speed, line, n, text)


def general():
    for name, fn in synth.EFFECTS.items():
        wav = os.path.join(WORK, "general_%s.wav" % name)
        synth.write_wav(wav, fn())
        level_and_encode(wav, "general/%s.ogg" % name, wav[:-4])
    for name, fn in synth.MUSIC.items():
        wav = os.path.join(WORK, "general_%s.wav" % name)
        synth.write_wav(wav, fn(), peak=0.7)
        encode(wav, "general/%s.ogg" % name)


def main():
    os.makedirs(WORK, exist_ok=True)
    what = sys.argv[1:] or ["voices", "general"]
    if "voices" in what:
        voices()
    if "general" in what:
        general()


if __name__ == "__main__":
    main()
