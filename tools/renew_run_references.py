#!/usr/bin/env python3
"""Renews the fixed references of the whole-stage runs after a meant change of play.

    python3 tools/renew_run_references.py <build dir> [ctest -R regex]

Builds the tree, runs the matching tests (default: every whole-stage run)
with QV_RENEW_RUN_REFERENCES=1, under which each run prints its row as
"QV-RUN-REFERENCE <test file> {"name", draws, 0xhash},", and writes each row
into its file in place of the row of the same name. Prints what changed,
then builds again and runs the same tests against the renewed rows. The
build's parallelism follows CMAKE_BUILD_PARALLEL_LEVEL.
"""
import os
import re
import subprocess
import sys
from collections import defaultdict

DEFAULT_REGEX = "^(Stage[1-6]|Extra|Phantasm|PhantasmMidboss|Tutorial)Run\\."
LINE = re.compile(r'QV-RUN-REFERENCE (\S+) (\{"([^"]+)", \d+u, 0x[0-9a-f]{16}ull\},)')


def build(build_dir):
    done = subprocess.run(["cmake", "--build", build_dir])
    if done.returncode != 0:
        print("the build failed")
    return done.returncode == 0


def run_tests(build_dir, regex, renewing):
    env = dict(os.environ, QV_KIT_BACKEND="null")
    if renewing:
        env["QV_RENEW_RUN_REFERENCES"] = "1"
    else:
        env.pop("QV_RENEW_RUN_REFERENCES", None)
    return subprocess.run(
        ["ctest", "--test-dir", build_dir, "-LE", "display", "-R", regex, "-V", "-j2"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def write_rows(build_dir, rows):
    for printed, named in rows.items():
        # The test's __FILE__: absolute, or relative to the build directory
        # that compiled it.
        path = printed if os.path.isabs(printed) else os.path.normpath(os.path.join(build_dir, printed))
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for name, row in named.items():
            old = re.compile(r'\{"' + re.escape(name) + r'", \d+u, 0x[0-9a-f]+ull\},')
            found = old.search(text)
            if not found:
                print(f"{path}: no row named {name!r}; add {row}")
                continue
            if found.group(0) != row:
                print(f"{path}: {found.group(0)} -> {row}")
                text = text[:found.start()] + row + text[found.end():]
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build_dir = sys.argv[1]
    regex = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_REGEX
    if not build(build_dir):
        return 1
    out = run_tests(build_dir, regex, renewing=True)
    rows = defaultdict(dict)
    for line in out.stdout.splitlines():
        m = LINE.search(line)
        if m:
            rows[m.group(1)][m.group(3)] = m.group(2)
    if not rows:
        print(out.stdout[-3000:])
        print("no reference rows printed: did the regex match the run tests?")
        return 1
    write_rows(build_dir, rows)
    if out.returncode != 0:
        print("some tests failed for another reason than their reference; see ctest's output")
        print(out.stdout[-3000:])
        return out.returncode
    if not build(build_dir):
        return 1
    check = run_tests(build_dir, regex, renewing=False)
    if check.returncode != 0:
        print(check.stdout[-3000:])
        print("the tests fail with the renewed references")
        return check.returncode
    print("the tests pass with the renewed references")
    return 0


if __name__ == "__main__":
    sys.exit(main())
