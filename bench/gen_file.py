#!/usr/bin/env python3
"""Writes a test file of C-like text with tab indentation (2,000,000 lines, about 56 MB by default)."""
import argparse
import random

TEMPLATES = [
    "/* block {n}: {word} the {word2} */",
    "static int {word}_{n}(int count, const char *name)",
    "{{",
    "\tint total = 0, limit = count * {k};",
    "\tfor (int i = 0; i < count; i++) {{",
    "\t\t/* keep the {word} and the {word2} in step */",
    "\t\tif (name[i] == '{c}' && {word2}_enabled(count))",
    "\t\t\ttotal += {word}_table[i % {k}];",
    "\t\telse",
    "\t\t\ttotal -= {k} + {word2}_bias(name, i);",
    "\t}}",
    "\treturn total > limit ? limit : total;",
    "}}",
    "",
]
WORDS = ["alpha", "buffer", "caret", "delta", "editor", "frame", "glyph", "handle", "index", "join",
         "kernel", "line", "marker", "node", "offset", "pattern", "queue", "record", "store", "token"]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("out")
    ap.add_argument("--lines", type=int, default=2_000_000)
    ap.add_argument("--crlf", action="store_true", help="end lines with CR LF instead of LF")
    args = ap.parse_args()
    rnd = random.Random(1)
    end = "\r\n" if args.crlf else "\n"
    with open(args.out, "w", newline="", encoding="ascii") as f:
        chunk = []
        n = 0
        for i in range(args.lines):
            t = TEMPLATES[i % len(TEMPLATES)]
            if i % len(TEMPLATES) == 0:
                n += 1
            chunk.append(t.format(n=n, k=rnd.randint(2, 999), c=chr(rnd.randint(97, 122)),
                                  word=rnd.choice(WORDS), word2=rnd.choice(WORDS)))
            if len(chunk) == 65536:
                f.write(end.join(chunk) + end)
                chunk = []
        if chunk:
            f.write(end.join(chunk) + end)


if __name__ == "__main__":
    main()
