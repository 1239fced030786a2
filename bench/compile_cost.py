#!/usr/bin/env python3
"""The compiler's cost of typical test files, ours beside the peers'.

Each figure is the user+sys time of g++ compiling one generated file to an
object file; the libraries' compiles are interleaved, round after round, so
that a change of the machine's load falls on all of them alike, and each
figure is the median over the rounds. A peer whose header is missing is
left out. Usage: compile_cost.py [--rounds N] [--smoke] [--only NAME...]
[--include DIR], DIR another tree's include/ to compare with.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

HEADERS = {
    "quort": "#include <quort/test/unit_test.hpp>\n",
    "doctest": "#include <doctest/doctest.h>\n",
    "catch2": "#include <catch2/catch.hpp>\n",
}

PEER_HEADERS = {"doctest": "/usr/include/doctest/doctest.h", "catch2": "/usr/include/catch2/catch.hpp"}

STANDARD = "#include <ostream>\n#include <string>\n#include <vector>\n"


def one_check(lib, standard):
    head = (STANDARD if standard else "") + HEADERS[lib] + "extern int volatile bench_one;\n"
    if lib == "quort":
        return head + "QUORT_AUTO_TEST_CASE(one) { QUORT_CHECK_EQUAL(bench_one, 1); }\n"
    return head + 'TEST_CASE("one") { CHECK(bench_one == 1); }\n'


def data_cases(lib, count=100):
    text = STANDARD + HEADERS[lib] + "extern int volatile bench_one;\n"
    if lib == "quort":
        text += "namespace data = quort::unit_test::data;\n"
    for i in range(count):
        if lib == "quort":
            text += f"QUORT_DATA_TEST_CASE(d{i}, data::values(0, 1, {i}), v) {{ QUORT_CHECK(v + bench_one > 0); }}\n"
        elif lib == "catch2":
            text += f'TEST_CASE("d{i}") {{ int const v = GENERATE(0, 1, {i}); CHECK(v + bench_one > 0); }}\n'
        else:
            subcases = " ".join(
                f'SUBCASE("{v}") {{ int const v = {v}; CHECK(v + bench_one > 0); }}' for v in (0, 1, i)
            )
            text += f'TEST_CASE("d{i}") {{ {subcases} }}\n'
    return text


TYPES = "char, short, int, long, long long, unsigned char, unsigned short, unsigned, unsigned long, unsigned long long"


def typed_case(lib):
    checks = " ".join(
        f"{check}(T({a}) + T(bench_one) > T({b}));"
        for check, a, b in [("CHECK", 1, 0), ("CHECK", 2, 1), ("CHECK", 3, 2), ("CHECK", 4, 3), ("CHECK", 5, 4)]
    )
    text = STANDARD + HEADERS[lib] + "extern int volatile bench_one;\n"
    if lib == "quort":
        text += f"QUORT_TEMPLATE_TEST_CASE(typed, T, {TYPES}) {{ {checks.replace('CHECK(', 'QUORT_CHECK(')} }}\n"
    elif lib == "doctest":
        text += f'TEST_CASE_TEMPLATE("typed", T, {TYPES}) {{ {checks} }}\n'
    else:
        text += f'TEMPLATE_TEST_CASE("typed", "", {TYPES}) {{ {checks.replace("T(", "TestType(")} }}\n'
    return text


# name, description, generator, libraries, flags
FIGURES = [
    ("one_check_std_O0", "one check, <string>, <vector>, <ostream> included, -O0 -g",
     lambda lib: one_check(lib, True), ["quort", "doctest", "catch2"], ["-O0", "-g"]),
    ("one_check_std_O2", "one check, <string>, <vector>, <ostream> included, -O2",
     lambda lib: one_check(lib, True), ["quort", "doctest", "catch2"], ["-O2"]),
    ("one_check_bare_O0", "one check, nothing else included, -O0 -g",
     lambda lib: one_check(lib, False), ["quort", "doctest", "catch2"], ["-O0", "-g"]),
    ("data_100_O0", "100 data cases of 3 values, the same three headers, -O0 -g (doctest: 3 SUBCASEs, Catch2: GENERATE)",
     data_cases, ["quort", "doctest", "catch2"], ["-O0", "-g"]),
    ("typed_10_O0", "a typed case over 10 types with 5 checks, the same three headers, -O0 -g",
     typed_case, ["quort", "doctest", "catch2"], ["-O0", "-g"]),
]


def cpu_of(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"compile failed: {' '.join(command)}\n{done.stderr}")
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--smoke", action="store_true", help="one round, to see that every file compiles")
    parser.add_argument("--only", nargs="*", default=None)
    parser.add_argument("--include", default=os.path.join(ROOT, "include"), help="the headers of ours to compile with")
    args = parser.parse_args()
    rounds = 1 if args.smoke else args.rounds
    compiler = os.environ.get("CXX", "g++")
    print(f"| figure | Quort.Test | doctest | Catch2 | ours / doctest | ours / Catch2 |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as work:
        for name, description, generate, libs, flags in FIGURES:
            if args.only and name not in args.only:
                continue
            libs = [lib for lib in libs if lib == "quort" or os.path.exists(PEER_HEADERS[lib])]
            commands = {}
            for lib in libs:
                source = os.path.join(work, f"{name}_{lib}.cpp")
                with open(source, "w") as out:
                    out.write(generate(lib))
                commands[lib] = [compiler, "-std=c++17", *flags, "-I" + args.include, "-c", source,
                                 "-o", os.path.join(work, f"{name}_{lib}.o")]
            times = {lib: [] for lib in libs}
            for _ in range(rounds):
                for lib in libs:
                    times[lib].append(cpu_of(commands[lib]))
            median = {lib: statistics.median(times[lib]) for lib in libs}
            cells = [f"{median[lib]:.3f} s" if lib in median else "—" for lib in ("quort", "doctest", "catch2")]
            ratios = [f"{median['quort'] / median[lib]:.2f}" if lib in median else "—" for lib in ("doctest", "catch2")]
            print(f"| {description} | {' | '.join(cells)} | {' | '.join(ratios)} |", flush=True)


if __name__ == "__main__":
    main()
