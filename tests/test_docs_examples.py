"""The pages print what the program prints: every shell and Python example of README.md and
docs/*.md whose output the page shows is run, and its output compared with the page.

The pages' convention: an example's output is the fence right after the example's own fence
(only blank lines between them), written ```text, ```json or ```csv. A ```sh example is run by
bash in an empty folder, with this interpreter's `python` and `conductivity` first on the PATH,
and its standard output compared; a ```python example is run by this interpreter. Text and CSV
are compared line by line, a number to the digits the page prints; JSON as the values it holds.
An example that needs an optional library is skipped when that library is missing.

The Python quick start's values, in comments after its print calls, are held by
tests/test_examples.py, and the committed run of examples/field_data.py (docs/field_data.md)
there too. After a change of what the program prints:

    python tests/test_docs_examples.py --update

writes each page's output fences from what its examples print now (then read the diff).
"""
import glob
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGES = sorted(["README.md", *(os.path.relpath(path, ROOT)
                               for path in glob.glob(os.path.join(ROOT, "docs", "**", "*.md"), recursive=True))])
EXAMPLE_LANGUAGES = ("sh", "python")
OUTPUT_LANGUAGES = ("text", "json", "csv")
# Output fences that are no example's output, by page, and why.
NOT_EXAMPLE_OUTPUT = {
    "docs/field_data.md": "the committed run of examples/field_data.py: tests/test_examples.py",
    "docs/performance.md": "benchmark figures of one machine, printed by bash scripts/bench",
}
# An example naming one of these words runs only where these modules import.
OPTIONAL = {"coolprop": ("CoolProp",), "chemicals": ("chemicals", "thermo")}
FENCE = re.compile(r"^```([\w-]*)[^\n]*\n(.*?)^```[ \t]*$", re.MULTILINE | re.DOTALL)
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def fences(text):
    """(language, body, start, end) of every fence of a page, in order; start and end are the
    offsets of the fence's body."""
    return [(m.group(1), m.group(2), m.start(2), m.end(2), m.start(), m.end()) for m in FENCE.finditer(text)]


def examples(page):
    """(page, line, language, code, output language, output, output span) of every example whose
    output the page shows."""
    text = pathlib.Path(os.path.join(ROOT, page)).read_text(encoding="utf-8")
    found = []
    all_fences = fences(text)
    for (language, code, _, _, _, end), (shown, output, out_start, out_end, start, _) in zip(all_fences,
                                                                                             all_fences[1:]):
        if language in EXAMPLE_LANGUAGES and shown in OUTPUT_LANGUAGES and not text[end:start].strip():
            line = text.count("\n", 0, start) + 1
            found.append((page, line, language, code, shown, output, (out_start, out_end)))
    return found


def missing_modules(code):
    """The optional modules the example needs that do not import here."""
    needed = [module for word, modules in OPTIONAL.items() if word in code.lower() for module in modules]
    missing = []
    for module in needed:
        try:
            __import__(module)
        except ImportError:
            missing.append(module)
    return missing


def run(language, code):
    """The example's standard output, run in a folder of its own; it must succeed."""
    with tempfile.TemporaryDirectory() as folder:
        bin_folder = os.path.join(folder, "bin")
        os.mkdir(bin_folder)
        script = os.path.join(os.path.dirname(sys.executable), "conductivity")
        for name, target in (("python", sys.executable), ("conductivity", script)):
            with open(os.path.join(bin_folder, name), "w") as wrapper:  # a symlink would lose the venv
                wrapper.write(f'#!/bin/sh\nexec "{target}" "$@"\n')
            os.chmod(os.path.join(bin_folder, name), 0o755)
        env = {**os.environ, "PATH": bin_folder + os.pathsep + os.environ.get("PATH", ""),
               "PYTHONPATH": ROOT + os.pathsep + os.environ.get("PYTHONPATH", "")}
        command = ["bash", "-e", "-o", "pipefail", "-c", code] if language == "sh" else [sys.executable, "-c", code]
        result = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, f"status {result.returncode}: {result.stderr}"
    return result.stdout


def as_printed(page_line, printed_line):
    """The printed line is the page's line, each number the same to the digits the page gives."""
    page_numbers, printed_numbers = NUMBER.findall(page_line), NUMBER.findall(printed_line)
    if NUMBER.split(page_line) != NUMBER.split(printed_line) or len(page_numbers) != len(printed_numbers):
        return False
    for shown, printed in zip(page_numbers, printed_numbers):
        if shown != printed:
            mantissa, _, exponent = shown.lower().partition("e")
            decimals = len(mantissa.partition(".")[2])
            half_digit = 0.5 * 10.0 ** (int(exponent or 0) - decimals)
            if abs(float(printed) - float(shown)) > half_digit * (1 + 1e-9):
                return False
    return True


def json_values(text):
    """The JSON documents of a text, one after another (one per line, or one over several lines)."""
    decoder, values, index = json.JSONDecoder(), [], 0
    while True:
        while index < len(text) and text[index].isspace():
            index += 1
        if index == len(text):
            return values
        value, index = decoder.raw_decode(text, index)
        values.append(value)


def same_output(kind, page, printed):
    if kind == "json":
        return json_values(page) == json_values(printed)
    page_lines, printed_lines = page.splitlines(), printed.splitlines()
    return len(page_lines) == len(printed_lines) and all(map(as_printed, page_lines, printed_lines))


def update():
    """Writes every example's output fence from what it prints now."""
    for page in PAGES:
        path = os.path.join(ROOT, page)
        text = pathlib.Path(path).read_text(encoding="utf-8")
        for _, line, language, code, kind, output, (start, end) in reversed(examples(page)):
            if missing_modules(code):
                print(f"{page}:{line}: not updated, {', '.join(missing_modules(code))} missing")
                continue
            printed = run(language, code)
            if not same_output(kind, output, printed):
                text = text[:start] + printed + text[end:]
                print(f"{page}:{line}: updated")
        with open(path, "w", encoding="utf-8") as rewritten:
            rewritten.write(text)


if __name__ == "__main__" and sys.argv[1:] == ["--update"]:
    update()
elif __name__ == "__main__":
    sys.exit(__doc__)
else:
    import pytest

    EXAMPLES = [example for page in PAGES for example in examples(page)]

    @pytest.mark.parametrize("page, line, language, code, kind, output, span", EXAMPLES,
                             ids=[f"{e[0]}:{e[1]}" for e in EXAMPLES])
    def test_the_example_prints_what_the_page_shows(page, line, language, code, kind, output, span):
        missing = missing_modules(code)
        if missing:
            pytest.skip(f"needs {', '.join(missing)}")
        printed = run(language, code)
        assert same_output(kind, output, printed), f"{page}:{line} prints:\n{printed}"

    def test_the_pages_show_examples_and_every_output_fence_belongs_to_one():
        pages_with_examples = {example[0] for example in EXAMPLES}
        assert {"README.md", "docs/cli.md"} <= pages_with_examples
        for page in PAGES:
            if page in NOT_EXAMPLE_OUTPUT:
                continue
            text = pathlib.Path(os.path.join(ROOT, page)).read_text(encoding="utf-8")
            shown = {span for *_, span in examples(page)}
            loose = [text.count("\n", 0, start) + 1 for language, _, start, end, _, _ in fences(text)
                     if language in OUTPUT_LANGUAGES and (start, end) not in shown]
            assert loose == [], f"{page}: output fences at lines {loose} follow no example"

    @pytest.mark.parametrize("page_line, printed_line, same", [
        ("0.05518 W/(m K)", "0.055183 W/(m K)", True),
        ("0.05518 W/(m K)", "0.055191 W/(m K)", False),
        ("rho 2.28e3 mol/m3", "rho 2280.5 mol/m3", True),  # the same number, spelled otherwise
        ("rho 2.28e3 mol/m3", "rho 2290.0 mol/m3", False),
        ("path: dense gas", "path: dilute gas", False),
        ("a,1,b", "a,1,b,", False),
    ])
    def test_numbers_are_compared_to_the_digits_the_page_prints(page_line, printed_line, same):
        assert as_printed(page_line, printed_line) is same
