#!/usr/bin/env python3
"""Turns the game's --help text into its man page (section 6, games).

    manpage.py HELP.txt VERSION OUT.6

The help text's shape: "name: summary", "usage: ...", options indented by two spaces with their text
from a fixed column, deeper lines continuing the option above, and paragraphs such as "files: ..." and
"exit status: ...". The "keys: ..." and "environment: ..." paragraphs list entries as the options do
(a name indented by two spaces, its text from the column of the options or on deeper lines).
"""
import re
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def main():
    help_path, version, out_path = sys.argv[1:4]
    lines = open(help_path, encoding="utf-8").read().splitlines()
    name, summary = lines[0].split(": ", 1)
    out = [
        '.TH %s 6 "" "%s %s" "Games"' % (name.upper(), name, version),
        ".SH NAME",
        "%s \\- %s" % (name, roff(summary)),
    ]
    section = None
    column = None
    for line in lines[1:]:
        if not line.strip():
            continue
        m = re.match(r"^(usage|[a-z ]+): (.*)$", line)
        if m and not line.startswith(" "):
            head, rest = m.groups()
            if head == "usage":
                out += [".SH SYNOPSIS", ".B %s" % name, roff(rest.split(" ", 2)[-1] if rest.startswith(name) else rest)]
            else:
                out += [".SH %s" % head.upper(), roff(rest)]
            section = head
            continue
        if line.startswith("  --"):
            if section != "options":
                out.append(".SH OPTIONS")
                section = "options"
            m = re.match(r"^  (\S+(?: \S+)?)\s{2,}(.*)$", line)
            if m:
                flag, text = m.groups()
                column = line.index(text)
            else:
                flag, text = line.strip(), ""
            parts = flag.split(" ", 1)
            head = ".B " + roff(parts[0]) if len(parts) == 1 else ".BI \"%s \" %s" % (roff(parts[0]), roff(parts[1]))
            out += [".TP", head]
            if text:
                out.append(roff(text))
            continue
        if section in ("keys", "environment") and line.startswith("  ") and line[2] != " ":
            m = re.match(r"^  (\S.*?)(?:\s{2,}(\S.*))?$", line)
            name, text = m.groups()
            out += [".TP", ".B " + roff(name)]
            if text:
                column = line.index(text)
                out.append(roff(text))
            continue
        if section in ("options", "keys", "environment") and column is not None and line.startswith(" " * column) \
                and line[column] != " ":
            out.append(roff(line.strip()))
        elif section == "options":
            # A deeper, laid-out block (the input script's actions): kept as written.
            out += [".nf", "  " + roff(line.strip()), ".fi"]
        else:
            out.append(roff(line.strip()))
    out.append("")
    open(out_path, "w", encoding="utf-8").write("\n".join(out))


if __name__ == "__main__":
    main()
