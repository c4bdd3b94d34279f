#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/corpus/<target>/ (run once; the
files are committed). Pictures and drums are copies of the programs' own resources."""
import math
import os
import shutil
import struct
import sys

root = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(root)


def put(target, name, data):
    folder = os.path.join(root, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def song(wait=150, loop_start=0, loop_end=256, size=256, octaves=(3, 2, 1), icons=(0, 1, 2),
         lengths=(11000, 11000, 11000), volumes=(250, 250, 250), drum=250, flags=0x80, words=None,
         track_words=None):
    wave = bytes((int(49.99 * math.sin(2 * math.pi * i / 256)) & 0xFF) for i in range(256))
    env = bytes([24, 48, 72, 96] + [117] * 56 + [96, 72, 48, 24])
    header = b"ZQK" + bytes([flags]) + struct.pack("<IIIII", 1048, wait, loop_start, loop_end, size)
    for t in range(3):
        header += bytes([octaves[t], icons[t], 0, 0]) + struct.pack("<iiii", lengths[t], volumes[t], 0, 0)
        header += wave + env
    header += struct.pack("<i", drum)
    assert len(header) == 1048
    n = size if track_words is None else track_words
    tracks = [[0] * n for _ in range(4)]
    for (t, s, w) in words or []:
        tracks[t][s] = w
    return header + b"".join(struct.pack("<%dI" % n, *tr) for tr in tracks)


# Songs: short notes keep each run fast; each seed holds some hostile value.
short = (400, 300, 200)
notes = [(t, s, (1 << ((s * 5 + t) % 24)) | (((s // 4) % 9) << 24)) for s in range(0, 16) for t in range(4)]
put("song", "small", song(size=16, loop_end=16, lengths=short, words=notes))
put("song", "hostile-header", song(wait=0, loop_start=0xFFFFFFF0, loop_end=0x7FFFFFFF, size=32,
                                   octaves=(31, 200, 5), icons=(100, 255, 99),
                                   lengths=(0, -1, 4194305), volumes=(-5, 301, 0x7FFFFFFF), drum=-1,
                                   words=[(0, 3, 0xFF00FFFF), (3, 31, 0x08FFFFFF)]))
put("song", "loop-outside", song(size=24, loop_start=40, loop_end=8, lengths=short, words=notes))
put("song", "short-file", song(size=64, lengths=short, words=notes)[:1300])
put("song", "header-only", song(size=16, lengths=short)[:1048])
put("song", "magic-only", b"ZQK")
put("song", "not-a-song", b"RIFF\x00\x00\x00\x00WAVE")
put("song", "long-file", song(size=16, lengths=short, words=notes) + bytes(100))

# Pictures: small sheets of each depth and the palette.
for name in ("DOT", "DRAMS", "ENVE", "FIGURE", "PALETTE"):
    with open(os.path.join(repo, "editor", "resources", name + ".bmp"), "rb") as f:
        put("picture", name.lower(), f.read())

# Drums: two shipped images, one of another rate and a plain 44-byte header.
for name in ("HAT2", "BASS2"):
    with open(os.path.join(repo, "editor", "resources", "drums", name + ".wav"), "rb") as f:
        put("drum", name.lower(), f.read())
samples = bytes((128 + int(60 * math.sin(i / 3))) & 0xFF for i in range(200))
fmt = struct.pack("<HHIIHHH", 1, 1, 11025, 11025, 1, 8, 0)
put("drum", "rate-11025", b"RIFF" + struct.pack("<I", 50 + len(samples)) + b"WAVEfmt " + struct.pack("<I", 18) + fmt
    + b"fact" + struct.pack("<II", 4, len(samples)) + b"data" + struct.pack("<I", len(samples)) + samples)
put("drum", "plain-header", b"RIFF" + struct.pack("<I", 36 + 64) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 22050, 1, 8)
    + b"data" + struct.pack("<I", 64) + bytes([128] * 64))


# Editor: a choice byte (1 patch the song, 2 locked, 4 real pictures), an optional song
# patch, then events (op = low nibble, argument = high nibble). Each seed also comes
# without pictures ("-blank").
def put_editor(name, data):
    put("editor", name, data)
    put("editor", name + "-blank", bytes([data[0] & ~4]) + data[1:])


def move(x, y):
    return bytes([0x00]) + struct.pack("<HH", x, y)


def click(x, y):
    return move(x, y) + bytes([0x04, 0x0A, 0x0A])


frames = lambda n: bytes([0x07 | ((n - 1) << 4)])  # 16 x n frames
notes_and_play = b"".join(click(40 + 24 * i, 30 + 11 * i) for i in range(12)) + click(512, 420) + frames(4)
put_editor("notes-and-play", bytes([4]) + notes_and_play)
settings = click(620, 420) + b"".join(click(100 + 30 * i, 120 + 7 * i) for i in range(8)) + click(610, 470) + frames(1)
put_editor("settings", bytes([4]) + settings)
patch = struct.pack("<IIII", 0, 0xFFFFFFF0, 0x7FFFFFFF, 40)
for octave, icon, length, volume in ((31, 100, 0, -5), (200, 255, 4194305, 301), (5, 99, 2000, 250)):
    patch += bytes([octave, icon]) + struct.pack("<Ii", length, volume)
patch += struct.pack("<i", -1) + bytes([3]) + bytes([0]) + struct.pack("<HI", 2, 0x09000001) \
    + bytes([3]) + struct.pack("<HI", 5, 0xFFFFFFFF) + bytes([1]) + struct.pack("<HI", 39, 0x07800000)
put_editor("hostile-song", bytes([5]) + patch + notes_and_play + click(560, 420) + frames(8))
put_editor("locked-keys", bytes([6]) + bytes([0x85, 0x05, 0x95, 0x15, 0xA5, 0x25, 0xB5, 0x35]) * 6 + frames(2))

# The library target reads song files too: the song seeds, each also with looping off
# and a converted rate (the last byte picks both).
for name in sorted(os.listdir(os.path.join(root, "corpus", "song"))):
    with open(os.path.join(root, "corpus", "song", name), "rb") as f:
        data = f.read()
    put("library", name, data)
    if len(data) >= 1048:
        put("library", name + "-once-48000", data + bytes([0x43]))


# MIDI files: whole small ones (format 0 and 1, markers, drums, chords, running status,
# an alien chunk) and each broken kind the importer refuses.
def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.insert(0, (v & 0x7F) | 0x80)
        v >>= 7
    return bytes(out)


def mtrk(events, end=True):
    body = b"".join(varlen(d) + e for d, e in events) + (b"\x00\xff\x2f\x00" if end else b"")
    return b"MTrk" + struct.pack(">I", len(body)) + body


def midi(tracks, fmt=1, ppqn=96, count=None):
    n = len(tracks) if count is None else count
    return b"MThd" + struct.pack(">IHHH", 6, fmt, n, ppqn) + b"".join(tracks)


tempo = (0, b"\xff\x51\x03\x09\x27\xc0")
lead = [(0, b"\x90\x3c\x64"), (0, b"\x40\x64"), (0, b"\x43\x64"), (24, b"\x80\x3c\x00"), (24, b"\x90\x48\x50")]
drums = [(0, b"\x99\x24\x70"), (24, b"\x99\x26\x50"), (24, b"\x99\x2a\x60"), (24, b"\x99\x51\x7f")]
markers = [(0, b"\xff\x06\x09loopStart"), (384, b"\xff\x06\x07loopEnd")]
conductor = mtrk([tempo] + markers)
put("midi", "format0", midi([mtrk([tempo] + lead)], fmt=0))
put("midi", "format1-drums-markers", midi([conductor, mtrk(lead), mtrk(drums)]))
many = [(6, bytes([0x90 | c, 30 + 5 * c, 20 + 7 * c])) for c in range(16)]
put("midi", "sixteen-channels", midi([mtrk([tempo] + many)], ppqn=480))
put("midi", "alien-chunk", midi([]).replace(struct.pack(">H", 0) + struct.pack(">H", 96), struct.pack(">HH", 1, 96))
    + b"XFIH\x00\x00\x00\x02ab" + mtrk(lead))
good = midi([mtrk([tempo] + lead)], fmt=0)
put("midi", "truncated", good[:len(good) - 6])
put("midi", "chunk-size-wrong", good[:18] + struct.pack(">I", 5) + good[22:])
put("midi", "length-1gb", good[:18] + struct.pack(">I", 1 << 30) + good[22:])
put("midi", "running-status-first", midi([mtrk([(0, b"\x3c\x64")])], fmt=0))
put("midi", "tempo-zero", midi([mtrk([(0, b"\xff\x51\x03\x00\x00\x00")] + lead)], fmt=0))
put("midi", "ten-thousand-tracks", midi([mtrk(lead)], count=10000))
put("midi", "smpte", good[:12] + b"\xe7\x28" + good[14:])
put("midi", "no-end", midi([mtrk(lead, end=False)], fmt=0))

# Instrument files: a whole one, its clipboard line, and the refused kinds.
wave = bytes((int(49.99 * math.sin(2 * math.pi * i / 256)) & 0xFF) for i in range(256))
env = bytes([24, 48, 72, 96] + [117] * 56 + [96, 72, 48, 24])
instrument = b"ZQKI" + struct.pack("<HBBii", 1, 3, 0, 11000, 250) + wave + env
put("instrument", "default", instrument)
put("instrument", "clipboard-line", b"zqk-instrument " + instrument.hex().encode())
put("instrument", "version-2", instrument[:4] + b"\x02\x00" + instrument[6:])
put("instrument", "short", instrument[:100])
put("instrument", "octave-9", instrument[:6] + b"\x09" + instrument[7:])

# Editor: the settings screen's preset keys (op 11) and the instrument's copy and paste (op 12).
keys = click(520, 468) + frames(1) + b"".join(bytes([0x0B | (a << 4), 0x06]) for a in range(16))
keys += bytes([0x0C, 0x06, 0x1C, 0x06, 0xFC, 0x06, 0x1C, 0x06]) + bytes([0x0A | (5 << 4), 0x06]) * 3
put_editor("instrument-keys", bytes([4]) + keys + click(616, 468) + frames(1))
