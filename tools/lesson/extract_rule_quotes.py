#!/usr/bin/env python3
"""Lists, entry by entry, the quoted pieces of a numbered rule catalogue.

    extract_rule_quotes.py SOURCE.md --entries PREFIX [--recurring PREFIX ...]
        [--role N] [--input-block N] [--lines N=K ...] > manifest.json

The catalogue is the numbered list ("1. ...", one entry per line) that follows
the first line of SOURCE.md starting with PREFIX ("A >> B": the first line
starting with B after the first line ending with A, such as a heading). Every text between double
quotes is one piece, except that an entry written wholly as one quoted rule
line ("- ...") is one piece with its inner quotes, and a JSON example written
outside quotes ({"a": 1}) is one piece as a whole. Backquoted names are not
pieces; `COMMON_LESSON_RULES` and `BAR_MODEL_LABEL_PAIRS` among them are
recorded as the slots the entry holds.

Recurring rules are the "- (X) Name: text" lines after a line starting with a
--recurring PREFIX; an entry naming "(X)" takes in the pieces of rule X.

Each entry covers some rule lines of the prompt: one by default; an entry made
only of references covers one line per recurring rule and the lines of its
slots; an entry holding the label pairs covers its own line, the pairs and the
rule line that follows them. --lines N=K sets entry N's count by hand;
--role N and --input-block N mark the entries that are the role line and the
input block rather than rule lines.

The manifest records these options (not the source path), so it can be made
again from the same text; tests/prompt checks read it.
"""

import argparse
import json
import re
import sys

SLOT_LINES = {"COMMON_LESSON_RULES": 8, "BAR_MODEL_LABEL_PAIRS": 27}
PAIRS_FOLLOWING_RULE = 1  # the placeholder rule line after the pairs


def lines_after(text, prefix):
    """The lines after the first line starting with `prefix`; "A >> B" looks
    for B only after the first line ending with A (a heading)."""
    lines = text.split("\n")
    *sections, last = prefix.split(" >> ")
    for part, matches in [(section, str.endswith) for section in sections] + [(last, str.startswith)]:
        for index, line in enumerate(lines):
            if matches(line, part):
                lines = lines[index + 1:]
                break
        else:
            sys.exit(f"no line matches {part!r}")
    return lines


def numbered_entries(text, prefix):
    entries = []
    for line in lines_after(text, prefix):
        match = re.match(r"^(\d+)\. (.*)$", line)
        if match:
            entries.append((int(match.group(1)), match.group(2)))
        elif line.strip() or entries:
            if entries:
                break
    if [number for number, _ in entries] != list(range(1, len(entries) + 1)):
        sys.exit(f"entries after {prefix!r} are not numbered 1..n")
    return entries


def recurring_rules(text, prefix):
    rules = {}
    for line in lines_after(text, prefix):
        match = re.match(r"^- \(([A-Z])\) (.*)$", line)
        if not match:
            if rules:
                break
            continue
        rules[match.group(1)] = pieces_of(match.group(2), f"({match.group(1)})")
    return rules


def matching_brace(text, start):
    depth = 0
    in_quote = False
    for index in range(start, len(text)):
        char = text[index]
        if char == '"':
            in_quote = not in_quote
        elif not in_quote and char == "{":
            depth += 1
        elif not in_quote and char == "}":
            depth -= 1
            if depth == 0:
                return index
    return -1


def pieces_of(body, where):
    """The quoted pieces of one entry's text.

    >>> pieces_of('tap_count: "image_hint" required (example "con thỏ").', "1")
    ['image_hint', 'con thỏ']
    >>> pieces_of('"- Bước "kham_pha" PHẢI có."', "2")
    ['- Bước "kham_pha" PHẢI có.']
    >>> pieces_of('wrong: {"count": 20, "icon_count": 20}; `COMMON_LESSON_RULES` and "{{1/2}}"', "3")
    ['{"count": 20, "icon_count": 20}', '{{1/2}}']
    >>> pieces_of('"\\n- " a bullet, "x', "4")
    Traceback (most recent call last):
    SystemExit: 4: unmatched double quote
    """
    if body.startswith('"- '):
        last = body.rindex('"')
        return [body[1:last]]
    pieces = []
    index = 0
    while index < len(body):
        char = body[index]
        if char == "`":
            index = body.index("`", index + 1) + 1
        elif char == "{":
            end = matching_brace(body, index)
            if end > 0 and '"' in body[index:end]:
                pieces.append(body[index:end + 1])
                index = end + 1
            else:
                index += 1
        elif char == '"':
            end = body.find('"', index + 1)
            if end < 0:
                sys.exit(f"{where}: unmatched double quote")
            pieces.append(body[index + 1:end])
            index = end + 1
        else:
            index += 1
    return pieces


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("source")
    parser.add_argument("--entries", required=True)
    parser.add_argument("--recurring", action="append", default=[])
    parser.add_argument("--role", type=int)
    parser.add_argument("--input-block", type=int)
    parser.add_argument("--lines", action="append", default=[])
    args = parser.parse_args()

    with open(args.source, encoding="utf-8") as file:
        text = file.read()
    recurring = {}
    for prefix in args.recurring:
        recurring.update(recurring_rules(text, prefix))
    overrides = dict(tuple(int(part) for part in pair.split("=")) for pair in args.lines)

    entries = []
    for number, body in numbered_entries(text, args.entries):
        slots = [name for name in re.findall(r"`([A-Z_]+)`", body) if name in SLOT_LINES]
        letters = [letter for letter in re.findall(r"\(([A-Z])\)", body) if letter in recurring]
        pieces = pieces_of(body, f"entry {number}")
        for letter in letters:
            pieces.extend(recurring[letter])
        rest = re.sub(r"`[A-Z_]+`|\([A-Z]\)|,|\.|\bthen\b|\s", "", body)
        if rest == "":
            lines = len(letters) + sum(SLOT_LINES[name] for name in slots)
        else:
            lines = 1 + sum(SLOT_LINES[name] + PAIRS_FOLLOWING_RULE for name in slots
                            if name == "BAR_MODEL_LABEL_PAIRS")
        entry = {"entry": number, "lines": overrides.get(number, lines), "slots": slots,
                 "pieces": pieces}
        if number == args.role:
            entry.update(place="role", lines=0)
        if number == args.input_block:
            entry.update(place="input", lines=0)
        elif entry["lines"] == 0 and "place" not in entry:
            sys.exit(f"entry {number} covers no rule line (an unknown recurring rule?): {body}")
        entries.append(entry)

    options = ["--entries", args.entries]
    for prefix in args.recurring:
        options += ["--recurring", prefix]
    if args.role:
        options += ["--role", str(args.role)]
    if args.input_block:
        options += ["--input-block", str(args.input_block)]
    for pair in args.lines:
        options += ["--lines", pair]
    manifest = {"extracted_with": options, "entries": entries}
    json.dump(manifest, sys.stdout, ensure_ascii=False, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
