#!/usr/bin/env python3
"""Reads the --list_tests=json of the program of main.cpp back with Python's
json and compares it, field by field, with the cases main.cpp builds; then
checks, under a filter, a shuffle and sharding, that it lists the cases the
plain listing lists, in the same order, with the same attributes.

usage: check_json_listing.py PROGRAM MAIN_CPP VERSION

MAIN_CPP is main.cpp as the compiler was given it, the file of every case
whose place is known. A byte that is not UTF-8 is written \\u00hh, which a
JSON reader takes for the character U+00hh: b"\\xff" reads as "\\u00ff".
"""

import codecs
import json
import os
import subprocess
import sys

program, main_cpp, version = sys.argv[1:4]


def case(path, suite, name, line, labels=(), timeout=None, disabled=False, file=main_cpp, **detail):
    return dict({"path": path, "suite": suite, "name": name, "file": file if line else None, "line": line,
                 "labels": list(labels), "timeout": timeout, "disabled": disabled}, **detail)


ODD = "a\\/b\\,c\\*"
EXPECTED_CASES = [
    case(ODD + "/tab\\there", ODD, "tab\there", 24),
    case(ODD + "/bad \u00ff byte", ODD, "bad \u00ff byte", None, labels=["by hand"], timeout=7),
    case("passes", "", "passes", 29, disabled=True),
    case('"q" \\\\ \\x01\\n\\?\\!\\@', "", '"q" \\ \x01\n?!@', 32),
    case("registered/inherits_label", "registered", "inherits_label", 37, labels=["suite label"]),
    case("registered/own_labels", "registered", "own_labels", 38, labels=["two words", "semi;colon", "t\tb\u00fe"]),
    case("registered/limited", "registered", "limited", 39, labels=["suite label"], timeout=30),
    case("registered/switched_off", "registered", "switched_off", 40, labels=["suite label"], disabled=True),
    case("with_fixture", "", "with_fixture", 43),
    case("samples/_0", "samples", "_0", 45, sample="1"),
    case("samples/_1", "samples", "_1", 45, sample="2"),
    case("typed/int", "typed", "int", 47, type="int"),
    case("typed/long", "typed", "long", 47, type="long"),
    case("fixture_suite/in_fixture_suite", "fixture_suite", "in_fixture_suite", 50, timeout=5),
    case("rows/_0", "rows", "_0", 64, sample="(2, 3, 6)"),
    case("texts/_0", "texts", "_0", 68, sample='say "hi"\n\\'),
    case("unprintables/_0", "unprintables", "_0", 69, sample="<printer threw std::runtime_error: cannot print a row>"),
    case("listed_types/std::pair<int\\, long>", "listed_types", "std::pair<int, long>", 72,
         type="std::pair<int, long>"),
]

problems = []


def run(args, env=None):
    done = subprocess.run([program] + args, capture_output=True, env=env)
    if done.returncode != 0 or done.stderr:
        sys.exit(f"{args} exited with {done.returncode}: {done.stderr!r}")
    return done.stdout


def json_listing(args, env=None):
    # Strict UTF-8: the document must be valid UTF-8 whatever the names hold.
    return json.loads(run(["--list_tests=json"] + args, env).decode("utf-8"))


# The plain listing's bytes read as the JSON listing writes them: valid UTF-8
# as characters, any other byte as the character of its value.
codecs.register_error("byte_as_character", lambda e: ("".join(chr(b) for b in e.object[e.start:e.end]), e.end))


def plain_listing(args, env=None):
    cases = []
    for line in run(["--list_tests"] + args, env).decode("utf-8", "byte_as_character").split("\n")[:-1]:
        path, _, attributes = line.partition("\t")
        # Every label here holds neither " label:" nor " timeout:".
        labels, timeout, disabled = [], None, False
        if attributes.startswith("disabled"):
            disabled = True
            attributes = attributes[len("disabled "):]
        if " timeout:" in " " + attributes:
            attributes, _, limit = (" " + attributes).rpartition(" timeout:")
            attributes = attributes[1:]
            timeout = int(limit)
        if attributes:
            labels = attributes[len("label:"):].split(" label:")
        cases.append({"path": path, "labels": labels, "timeout": timeout, "disabled": disabled})
    return cases


document = json_listing([])
if list(document) != ["name", "version", "tests"]:
    problems.append(f"the document's members are {list(document)}")
for member, expected in [("name", 'Listing "quoted" \\ caf\u00e9'), ("version", version)]:
    if document.get(member) != expected:
        problems.append(f"{member} is {document.get(member)!r} instead of {expected!r}")
listed = document.get("tests", [])
if len(listed) != len(EXPECTED_CASES):
    problems.append(f"{len(listed)} cases listed instead of {len(EXPECTED_CASES)}")
for i, (got, expected) in enumerate(zip(listed, EXPECTED_CASES)):
    # A data case's sample or a typed case's type comes last.
    fields = list(expected)
    if list(got) != fields:
        problems.append(f"case {i} has the members {list(got)}")
    for field in fields:
        if got.get(field) != expected[field]:
            problems.append(f"case {i} ({expected['path']!r}): {field} is {got.get(field)!r}, "
                            f"not {expected[field]!r}")

# The same walk as the plain listing's, whatever selects and orders it.
all_paths = [c["path"] for c in EXPECTED_CASES]
for args, env, effect in [(["--filter=registered,!*/limited,@by hand"], {}, "selects"),
                          (["--random=42"], {}, "shuffles"),
                          (["--random=7", "--filter=!typed"], {}, "selects"),
                          ([], {"TEST_TOTAL_SHARDS": "3", "TEST_SHARD_INDEX": "1"}, "selects")]:
    full_env = dict(os.environ, **env)
    plain = plain_listing(args, full_env)
    from_json = [{field: c[field] for field in ("path", "labels", "timeout", "disabled")}
                 for c in json_listing(args, full_env)["tests"]]
    if from_json != plain:
        problems.append(f"with {args} {env}: the JSON listing has {from_json}, the plain one {plain}")
    paths = [c["path"] for c in plain]
    if effect == "selects" and not 0 < len(paths) < len(all_paths):
        problems.append(f"with {args} {env}: {len(paths)} cases listed")
    if effect == "shuffles" and (sorted(paths) != sorted(all_paths) or paths == all_paths):
        problems.append(f"with {args}: the cases listed are {paths}")

if problems:
    sys.exit("\n".join(problems))
