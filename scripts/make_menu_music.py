#!/usr/bin/env python3
"""Writes the menu music, resources/audio/menu.mid: an eight-bar tune in D minor for flute over
strings and cello, which the game loops. A standard MIDI file (format 1) written by hand with the
standard library only. The file is committed: run this only to change the tune."""

import os
import struct

TICKS_PER_QUARTER = 480
TEMPO_BPM = 92

NOTE_NUMBERS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """MIDI note number of a name such as "D5", "Bb2" or "F#4" (C4 is middle C, 60)."""
    pitch = NOTE_NUMBERS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "b#":
        pitch += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


# The tune as (note, length in quarters), one bar per line.
MELODY = [
    ("D5", 1), ("F5", 1), ("A5", 1.5), ("G5", 0.5),
    ("F5", 1), ("E5", 1), ("D5", 2),
    ("C5", 1), ("D5", 1), ("E5", 1), ("F5", 1),
    ("E5", 3), ("A4", 1),
    ("D5", 1), ("F5", 1), ("A5", 1), ("C6", 1),
    ("Bb5", 1.5), ("A5", 0.5), ("G5", 2),
    ("F5", 1), ("E5", 1), ("C5", 1), ("E5", 1),
    ("D5", 4),
]

# One chord per bar for the strings, and the cello's root under it.
CHORDS = [
    ["D4", "F4", "A4"], ["D4", "F4", "Bb4"], ["C4", "E4", "G4"], ["C#4", "E4", "A4"],
    ["D4", "F4", "A4"], ["D4", "G4", "Bb4"], ["C4", "E4", "A4"], ["D4", "F4", "A4"],
]
BASS = ["D3", "Bb2", "C3", "A2", "D3", "G2", "A2", "D3"]


def variable_length(value):
    """A delta time in the file's variable-length form."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


def track(events):
    """A track chunk of (absolute tick, event bytes), sorted with note-offs before note-ons."""
    events = sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))
    data = bytearray()
    now = 0
    for tick, payload in events:
        data += variable_length(tick - now) + payload
        now = tick
    data += variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def ticks(quarters):
    return int(round(quarters * TICKS_PER_QUARTER))


def held(channel, pitch, start, length, velocity):
    """The note-on and note-off of one note, released a little early so repeated notes separate."""
    end = start + max(ticks(length) - 24, 1)
    return [(start, bytes([0x90 | channel, pitch, velocity])),
            (end, bytes([0x80 | channel, pitch, 0]))]


def instrument(channel, program, volume):
    return [(0, bytes([0xC0 | channel, program])), (0, bytes([0xB0 | channel, 7, volume]))]


def main():
    bar = ticks(4)
    tempo = 60_000_000 // TEMPO_BPM
    conductor = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                 (0, b"\xff\x58\x04\x04\x02\x18\x08")]

    flute = instrument(0, 73, 100)
    start = 0
    for name, length in MELODY:
        flute += held(0, note(name), start, length, 88)
        start += ticks(length)

    strings = instrument(1, 48, 70)
    cello = instrument(2, 42, 80)
    for index, (chord, root) in enumerate(zip(CHORDS, BASS)):
        for name in chord:
            strings += held(1, note(name), index * bar, 4, 56)
        cello += held(2, note(root), index * bar, 2, 72)
        cello += held(2, note(root), index * bar + ticks(2), 2, 64)

    header = b"MThd" + struct.pack(">IHHH", 6, 1, 4, TICKS_PER_QUARTER)
    body = b"".join(track(t) for t in (conductor, flute, strings, cello))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "audio", "menu.mid")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + body)


if __name__ == "__main__":
    main()
