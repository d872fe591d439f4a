#!/usr/bin/env python3
# small_voice.py OUT: writes a small voice file in the HTS Engine API 1.10
# layout (three streams, five states, GV, a GV-off context, questions and
# trees in the engine's syntax), a seed the voice fuzz target can mutate
# thousands of times a second.  Its numbers are plausible, not trained.
import struct
import sys

STATES = 5

def floats(vals):
    return struct.pack('<%df' % len(vals), *vals)

def pdf_block(ntree, npdf, length):
    out = struct.pack('<%dI' % ntree, *([npdf] * ntree))
    for t in range(ntree):
        for p in range(npdf):
            out += floats([0.1 * (t + 1) + 0.01 * p] * (length // 2) + [1.0] * (length - length // 2))
    return out

QUESTIONS = (b'QS C-Vowel { "*-a+*","*-e+*","*-i+*","*-o+*","*-u+*" }\n'
             b"QS 'R-Pau' { \"*+pau/*\" }\n"
             b'QS Pos==1 { "*@1_*" }\n')

def trees(prefix, states):
    out = QUESTIONS + b'\n'
    for s in states:
        out += b'{*}[%d]\n{\n   0 C-Vowel  -1  "%s_s%d_1"\n  -1 R-Pau  "%s_s%d_2"  "%s_s%d_3"\n}\n\n' % (
            s, prefix, s, prefix, s, prefix, s)
    return out

streams = [  # name, vector length, msd, windows, gv
    (b'MCP', 5, False, 3, True),
    (b'LF0', 1, True, 3, True),
    (b'LPF', 3, False, 1, False),
]
windows = [b'1 1.0\n', b'3 -0.5 0.0 0.5\n', b'3 1.0 -2.0 1.0\n']

data = b''
pos = []

def put(key, blob):
    global data
    pos.append(b'%s:%d-%d' % (key, len(data), len(data) + len(blob) - 1))
    data += blob

put(b'DURATION_PDF', pdf_block(1, 3, STATES * 2))
put(b'DURATION_TREE', trees(b'dur', [2]))
for name, vl, msd, nwin, gv in streams:
    ranges = []
    for w in windows[:nwin]:
        ranges.append(b'%d-%d' % (len(data), len(data) + len(w) - 1))
        data += w
    pos.append(b'STREAM_WIN[%s]:%s' % (name, b','.join(ranges)))
for name, vl, msd, nwin, gv in streams:
    put(b'STREAM_PDF[%s]' % name, pdf_block(STATES, 3, vl * nwin * 2 + (1 if msd else 0)))
for name, vl, msd, nwin, gv in streams:
    put(b'STREAM_TREE[%s]' % name, trees(name.lower(), range(2, STATES + 2)))
for name, vl, msd, nwin, gv in streams:
    if gv:
        put(b'GV_PDF[%s]' % name, pdf_block(1, 3, vl * 2))
for name, vl, msd, nwin, gv in streams:
    if gv:
        put(b'GV_TREE[%s]' % name, trees(b'gv_' + name.lower(), [2]))

head = [b'[GLOBAL]', b'HTS_VOICE_VERSION:1.0', b'SAMPLING_FREQUENCY:16000', b'FRAME_PERIOD:80',
        b'NUM_STATES:%d' % STATES, b'NUM_STREAMS:3', b'STREAM_TYPE:MCP,LF0,LPF',
        b'FULLCONTEXT_FORMAT:HTS_TTS_EST', b'FULLCONTEXT_VERSION:1.0',
        b'GV_OFF_CONTEXT:"*-pau+*","*-h#+*"', b'COMMENT:small seed voice', b'[STREAM]']
for key, idx in ((b'VECTOR_LENGTH', 1), (b'IS_MSD', 2), (b'NUM_WINDOWS', 3), (b'USE_GV', 4)):
    for s in streams:
        v = s[idx]
        head.append(b'%s[%s]:%d' % (key, s[0], int(v)))
head += [b'OPTION[MCP]:ALPHA=0.42', b'OPTION[LF0]:', b'OPTION[LPF]:', b'[POSITION]'] + pos + [b'[DATA]']
with open(sys.argv[1], 'wb') as f:
    f.write(b'\n'.join(head) + b'\n' + data)
