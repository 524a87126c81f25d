"""The command line (python -m conductivity_tools, and the console script conductivity): the value,
density and path of the Python API bit for bit in every output format, sweeps and files of states,
its options documented, one line with status 2 for bad input, and the behaviour of a shell tool
whose output cannot be written."""
import csv
import errno
import io
import json
import os
import pathlib
import re
import subprocess
import sys
import warnings
from collections import namedtuple

import pytest

import conductivity_tools
from conductivity_tools import Mixture
from conductivity_tools import cli as command_line

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE_WARNING = getattr(conductivity_tools, "ConductivityWarning", conductivity_tools.RangeWarning)
SCRIPT = os.path.join(os.path.dirname(sys.executable), "conductivity")


def cli(*arguments, stdin=None):
    return subprocess.run([sys.executable, "-m", "conductivity_tools", *arguments], capture_output=True,
                          text=True, timeout=120, input=stdin)


def shell(command):
    """A command line run by bash, with PYTHON standing for this interpreter."""
    return subprocess.run(["bash", "-c", command], capture_output=True, text=True, timeout=120,
                          env={**os.environ, "PYTHON": sys.executable})


def test_prints_the_value_density_and_path_of_the_python_api():
    result = cli("methane=0.9", "ethane=0.1", "--T", "300", "--p", "5e6", "--phase", "gas")
    assert result.returncode == 0, result.stderr
    value, density, path = result.stdout.splitlines()
    gas = Mixture.from_names(["methane", "ethane"])
    assert value == f"thermal conductivity: {gas.conductivity(300.0, [0.9, 0.1], p=5e6)!r} W/(m K)"
    assert density.startswith(f"density: {gas.path(300.0, [0.9, 0.1], p=5e6).rho!r} mol/m3 (Peng-Robinson")
    assert path == "path: dense gas"
    liquid = cli("methanol=0.5", "benzene=0.5", "--T", "273.15", "--rho", "20000", "--phase", "liquid")
    assert liquid.stdout.splitlines()[2] == "path: liquid" and "(given)" in liquid.stdout


def test_the_readme_shell_block_prints_what_it_says():
    readme = pathlib.Path(os.path.join(ROOT, "README.md")).read_text()
    block, _, output = readme.split("```sh\npython -m conductivity_tools ", 1)[1].split("```", 3)[:3]
    result = cli(*block.split())
    assert result.returncode == 0 and result.stderr == ""
    assert output.startswith("text\n") and result.stdout == output[len("text\n"):]


def test_help_documents_every_option_with_units():
    result = cli("--help")
    assert result.returncode == 0
    for option in ("NAME=FRACTION", "--T K", "--p PA", "--rho MOL_PER_M3", "--phase", "--eos", "--source",
                   "--version", "temperature, K", "pressure, Pa", "molar density, mol/m3", "--states FILE",
                   "--json", "--csv", "--list [WORD]", "--basis", "start:stop:step", "--gas-rule"):
        assert option in result.stdout, option


# -- every format against the API ---------------------------------------------------------------
def expected_state(names, T, x, density, phase):
    """What the API says of one state, from a Mixture of its own: its warnings, each once."""
    mixture = Mixture.from_names(names)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", PACKAGE_WARNING)
        value = mixture.conductivity(T, x, **density, phase=phase)
        route = mixture.path(T, x, **density, phase=phase)
    texts = list(dict.fromkeys(" ".join(str(w.message).split()) for w in caught
                               if issubclass(w.category, PACKAGE_WARNING)))
    return {"T": repr(T), **{k: repr(v) for k, v in density.items() if k == "p"}, "x": [repr(v) for v in x],
            "conductivity": repr(value), "rho": repr(route.rho), "path": route.correlation, "warnings": texts}


def from_json(stdout):
    def text(number):  # JSON holds null for NaN
        return "nan" if number is None else repr(number)
    records = []
    for line in stdout.splitlines():
        record = json.loads(line)
        records.append({"T": text(record["T"]), **({"p": text(record["p"])} if "p" in record else {}),
                        "x": [text(v) for v in record["x"].values()],
                        "conductivity": text(record["conductivity"]["value"]), "rho": text(record["rho"]["value"]),
                        "path": record["path"], "warnings": record["warnings"]})
        assert record["conductivity"]["unit"] == "W/(m K)" and record["rho"]["unit"] == "mol/m3"
    return records


def from_csv(stdout):
    rows = list(csv.DictReader(io.StringIO(stdout)))
    fractions = [column for column in rows[0] if column.endswith("(mole fraction)")]
    return [{"T": row["T (K)"], **({"p": row["p (Pa)"]} if "p (Pa)" in row else {}),
             "x": [row[column] for column in fractions], "conductivity": row["conductivity (W/(m K))"],
             "rho": row["rho (mol/m3)"], "path": row["path"],
             "warnings": row["warnings"].split("; ") if row["warnings"] else []} for row in rows]


GAS, LIQUID = ["methane", "ethane"], ["methanol", "benzene"]
STATES_FILE = "T (K),p (Pa),methane,ethane\n300,1e5,0.9,0.1\n# a comment line\n\n350,5e6,0.5,0.5\n"
# (arguments, standard input, components, phase, states as (T, x, p or rho)), by hand: the sweep's
# order (T slowest), a stop that falls on a step, phase warnings at every state that owes one
# (benzene's vapour is metastable above its saturation pressure), NaN for a liquid above methanol's Tc.
CASES = {
    "one state": (["methane=0.9", "ethane=0.1", "--T", "300", "--p", "5e6"], None, GAS, "gas",
                  [(300.0, [0.9, 0.1], {"p": 5e6})]),
    "sweep": (["methane=0.9", "ethane=0.1", "--T", "300:320:10", "--p", "1e5,5e6"], None, GAS, "gas",
              [(T, [0.9, 0.1], {"p": p}) for T in (300.0, 310.0, 320.0) for p in (1e5, 5e6)]),
    "ranges": (["methane=1", "--T", "400:300:-50,250", "--rho", "0.1:0.3:0.1"], None, ["methane"], "gas",
               [(T, [1.0], {"rho": rho}) for T in (400.0, 350.0, 300.0, 250.0) for rho in (0.1, 0.2, 0.3)]),
    "metastable": (["benzene=1", "--T", "300,350,300", "--p", "1e5,2e4"], None, ["benzene"], "gas",
                   [(T, [1.0], {"p": p}) for T in (300.0, 350.0, 300.0) for p in (1e5, 2e4)]),
    "liquid": (["methanol=0.5", "benzene=0.5", "--T", "273.15,520", "--rho", "20000", "--phase", "liquid"],
               None, LIQUID, "liquid", [(T, [0.5, 0.5], {"rho": 20000.0}) for T in (273.15, 520.0)]),
    "states file": (["--states", "-"], STATES_FILE, GAS, "gas",
                    [(300.0, [0.9, 0.1], {"p": 1e5}), (350.0, [0.5, 0.5], {"p": 5e6})]),
    "file and sweep": (["--states", "-", "--T", "300,310", "--p", "1e5"], "methane,ethane\n0.9,0.1\n0.5,0.5\n",
                       GAS, "gas", [(T, x, {"p": 1e5}) for x in ([0.9, 0.1], [0.5, 0.5]) for T in (300.0, 310.0)]),
}


@pytest.mark.parametrize("output, parse", [("--json", from_json), ("--csv", from_csv)], ids=["json", "csv"])
@pytest.mark.parametrize("case", list(CASES))
def test_every_state_is_the_api_value_bit_for_bit(case, output, parse):
    arguments, stdin, names, phase, states = CASES[case]
    result = cli(*arguments, output, stdin=stdin)
    assert result.returncode == 0 and result.stderr == "", result.stderr
    assert parse(result.stdout) == [expected_state(names, T, x, density, phase) for T, x, density in states]


def test_text_reports_each_warning_on_one_line_of_stderr():
    result = cli("benzene=1", "--T", "300", "--p", "1e5,2e4")
    assert result.returncode == 0
    lines = result.stderr.splitlines()
    assert len(lines) == 2 and all(line.startswith("python -m conductivity_tools: warning: at T = 300.0 K, p = ")
                                   and "metastable" in line for line in lines), result.stderr
    assert result.stdout.count("thermal conductivity: ") == 2


def test_mass_fractions_are_passed_on_as_mass_fractions():
    import inspect
    if "basis" not in inspect.signature(Mixture.conductivity).parameters:
        pytest.skip("this Mixture takes mole fractions only")
    gas = Mixture.from_names(GAS)
    result = cli("methane=0.5", "ethane=0.5", "--T", "300", "--p", "5e6", "--basis", "mass", "--json")
    record = json.loads(result.stdout)
    assert record["basis"] == "mass" and record["x"] == {"methane": 0.5, "ethane": 0.5}
    assert record["conductivity"]["value"] == gas.conductivity(300.0, [0.5, 0.5], p=5e6, basis="mass")
    assert record["conductivity"]["value"] != gas.conductivity(300.0, [0.5, 0.5], p=5e6)


def test_further_fields_of_the_route_appear_in_json_and_csv(monkeypatch, capsys):
    # A route that carries more than correlation and rho: each field in its own key and column.
    Route = namedtuple("Route", "correlation rho region")
    path = Mixture.path
    monkeypatch.setattr(Mixture, "path", lambda self, *a, **k: Route(*path(self, *a, **k)[:2], "supercritical"))
    state = ["methane=1", "--T", "300", "--p", "5e6"]
    assert command_line.main([*state, "--json"]) == 0
    assert json.loads(capsys.readouterr().out)["region"] == "supercritical"
    assert command_line.main([*state, "--csv"]) == 0
    assert next(csv.DictReader(io.StringIO(capsys.readouterr().out)))["region"] == "supercritical"


def test_the_component_list_is_searched_by_a_word():
    found = cli("--list", "DIOXIDE")
    header, *rows = found.stdout.splitlines()
    assert found.returncode == 0 and header.split() == ["name", "CAS", "formula"]
    assert rows and all("dioxide" in row.lower() for row in rows)
    assert any(row.startswith("carbon dioxide") and "124-38-9" in row for row in rows)  # its CAS registry number
    listing = list(csv.DictReader(io.StringIO(cli("--list", "--csv").stdout)))
    assert {"name": "argon", "CAS": "7440-37-1"}.items() <= next(r for r in listing if r["name"] == "argon").items()
    missing = cli("--list", "unobtainium")
    assert missing.returncode == 1 and missing.stdout == "" and len(missing.stderr.splitlines()) == 1


@pytest.mark.parametrize("word", ["134a", "R-134a", "steam", "DIOXIDE", "c4h10"])
def test_the_component_list_finds_what_components_finds(word):
    # synonyms, refrigerant numbers, formulas: the package's own search, not a substring of the row
    listed = list(csv.reader(io.StringIO(cli("--list", word, "--csv").stdout)))
    assert listed[0] == ["name", "CAS", "formula"]
    assert listed[1:] == [list(row) for row in conductivity_tools.components.components(word)] != []


def test_the_gas_rule_is_the_api_gas_rule():
    state = ["benzene=0.5", "argon=0.5", "--T", "400", "--p", "101325", "--json"]
    gas = Mixture.from_names(["benzene", "argon"])
    for rule, path in (("low-pressure", "dilute gas"), ("corresponding-states", "dense gas")):
        record = json.loads(cli(*state, "--gas-rule", rule).stdout)
        assert record["path"] == path
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", PACKAGE_WARNING)
            assert record["conductivity"]["value"] == gas.conductivity(400.0, [0.5, 0.5], p=101325.0, gas_rule=rule)
    assert json.loads(cli(*state).stdout)["path"] == "dense gas"  # the default


def documented_fields():
    """The JSON keys and CSV columns that the field table of docs/cli.md names."""
    page = pathlib.Path(os.path.join(ROOT, "docs", "cli.md")).read_text()
    table = page.split("| JSON | CSV | unit | what it is |", 1)[1].split("\n\n", 1)[0]
    keys, columns = set(), set()
    for row in table.splitlines()[2:]:
        json_cell, csv_cell = row.split(" | ")[:2]
        keys.update(re.findall(r"`([^`]+)`", json_cell))
        columns.update(re.findall(r"`([^`]+)`", csv_cell))
    return keys, columns


def test_the_page_names_every_field_the_program_writes():
    keys, columns = documented_fields()
    for density in (["--p", "5e6"], ["--rho", "2000"]):
        state = ["methane=0.9", "ethane=0.1", "--T", "300", *density]
        assert set(json.loads(cli(*state, "--json").stdout)) <= keys
        header = next(csv.reader(io.StringIO(cli(*state, "--csv").stdout)))
        named = [re.sub(r"^(methane|ethane) ", "NAME ", column) for column in header]
        assert set(named) <= columns, header


# -- refusals -------------------------------------------------------------------------------------
def has(module):
    try:
        __import__(module)
        return True
    except ImportError:
        return False


@pytest.mark.parametrize("arguments, words", [
    (["methane=90", "ethane=10", "--T", "300", "--p", "5e6"], "per cent"),
    (["methan=0.9", "ethane=0.1", "--T", "300", "--p", "5e6"], "close matches: methane"),
    (["methane=0.9", "ethane=0.1", "--T", "300"], "--p --rho is required"),
    (["methane=0.9", "ethane=0.1", "--T", "300", "--p", "1e5", "--rho", "40"], "not allowed with"),
    (["methane=0.9", "ethane=0.1", "--T", "hot", "--p", "5e6"], "invalid float value: 'hot'"),
    (["methane=0.9", "ethane", "--T", "300", "--p", "5e6"], "not NAME=FRACTION"),
    (["methane=0.9", "ethane=0.1", "--T", "300", "--p", "5e6", "--phase", "solid"], "invalid choice: 'solid'"),
    (["methane=1", "--T", "-5", "--p", "5e6"], "T is -5.0"),
    (["methane=0.5", "Methane=0.5", "--T", "300", "--p", "5e6"], "'methane' and 'Methane' name the same"),
    (["carbon dioxide=0.5", "Carbon  Dioxide=0.5", "--T", "300", "--p", "5e6"], "name the same component"),
    pytest.param(["CO2=0.5", "carbon dioxide=0.5", "--T", "300", "--p", "5e6", "--source", "chemicals"],
                 "'CO2' and 'carbon dioxide' name the same component",
                 marks=pytest.mark.skipif(not has("chemicals"), reason="chemicals is not installed")),
    (["methane=1", "--T", "300", "--T", "310", "--p", "5e6"], "--T is given twice (300 and 310)"),
    (["methane=1", "--T", "300", "--p", "1e5", "--p", "5e6"], "--p is given twice"),
    (["methane=1", "--T", "300", "--p", "1e5", "--phase", "gas", "--phase", "gas"], "--phase is given twice"),
    (["methane=1", "--T", "300", "--p", "1e5", "--json", "--json"], "--json is given twice"),
    (["methane=1", "--T", "300", "--p", "1e5", "--json", "--csv"], "not allowed with"),
    (["methane=1", "--T", "300:200:10", "--p", "1e5"], "holds no values"),
    (["methane=1", "--T", "300:400", "--p", "1e5"], "not a range start:stop:step"),
    (["methane=1", "--T", "300", "--p", "1:1e9:1e-3"], "give a larger step"),
    (["methane=0.9", "ethane=0.1", "--T", "300", "--p", "1e5,-1"], "at T = 300.0 K, p = -1.0 Pa: p is -1.0"),
    (["--T", "300", "--p", "1e5"], "no components"),
    (["methane=1", "--T", "1:999999:1", "--p", "1e5:1e11:1e5"], "make 999999000000 states, more than the 1000000"),
    (["methane=1", "--T", "300:1e308:1e-300", "--p", "1e5"], "holds more values than 1000000"),
    (["methane=1", "--T=-1e308:1e308:1e307", "--p", "1e5"], "spans more than a double holds"),
    (["methane=1", "--T", "300:300.00000000000006:1e-14", "--p", "1e5"], "below the resolution of a double"),
    (["methane=1", "--T", "1e300", "--p", "1e5"], "at T = 1e+300 K, p = 100000.0 Pa: "),
    (["methane=1", "--T", "300", "--p", "1e300"], "at T = 300.0 K, p = 1e+300 Pa: "),
    (["methane=1", "--T", "1e-300", "--p", "1e5"], "at T = 1e-300 K, p = 100000.0 Pa: "),
    (["methane=1", "--T", "5e-324", "--p", "5e-324"], "at T = 5e-324 K, p = 5e-324 Pa: "),
    (["methane=1", "--T", "300,1e300", "--p", "1e5"], "at T = 1e+300 K, p = 100000.0 Pa: "),
    (["--list", "methane", "--T", "300"], "--list prints the component table"),
    (["methane=1", "--T", "300", "--p", "1e5", "--states", "no such file.csv"], "cannot read the states file"),
], ids=["per-cent", "unknown-name", "no-state", "p-and-rho", "bad-number", "no-fraction", "bad-phase",
        "negative-T", "same-name-other-case", "same-name-other-spaces", "same-substance-other-name",
        "T-twice", "p-twice", "phase-twice", "json-twice", "json-and-csv", "empty-range", "two-part-range",
        "huge-range", "bad-state-in-sweep", "no-components", "too-many-states", "step-below-span",
        "span-overflows", "step-below-resolution", "T-huge", "p-huge", "T-tiny", "T-and-p-subnormal",
        "T-huge-in-sweep", "list-with-state", "missing-file"])
def test_bad_input_is_one_line_and_status_2(arguments, words):
    result = cli(*arguments)
    assert result.returncode == 2 and result.stdout == ""
    assert len(result.stderr.splitlines()) == 1 and words in result.stderr, result.stderr


@pytest.mark.parametrize("arguments, text, words", [
    ([], "T,p,methane,ethane\n300,1e5,0.9,0.1\n300,1e5,0.9\n", "line 3 of standard input: 3 cells"),
    ([], "T,p,methane,ethane\n300,1e5,0.9,0.1\n# comment\n300,high,0.9,0.1\n", "line 4 of standard input: "
     "the p cell 'high'"),
    ([], "T,p,methane,ethane\n300,1e5,0.9,0.1\n300,1e5,0.9,0.2\n", "line 3 of standard input: the mole fractions"),
    ([], "T,p,methane,Methane\n300,1e5,0.5,0.5\n", "line 1 of standard input: 'methane' and 'Methane'"),
    ([], "T,p,rho,methane\n300,1e5,40,1\n", "columns p and rho both given"),
    ([], "T,p,methane (mass fraction)\n300,1e5,1\n", "give --basis mass"),
    ([], "T,p,methane [mass fraction]\n300,1e5,1\n", "give --basis mass"),
    ([], "T,p,methane\n", "holds no states"),
    ([], "", "holds no header row"),
    (["--T", "300"], "T,p,methane\n300,1e5,1\n", "the temperature is given twice"),
    (["methane=1"], "T,p,methane\n300,1e5,1\n", "the composition is given twice"),
    (["--rho", "40"], "T,p,methane\n300,1e5,1\n", "the state is given twice"),
    ([], "p,methane\n1e5,1\n", "give the temperature once"),
    ([], "T,p,methane\n300,1e5,1\n5e-324,5e-324,1\n", "line 3 of standard input: "),
    ([], "T,p,methane\n1e300,1e5,1\n", "line 2 of standard input: "),
    (["--T", "1:1000:1", "--p", "1e5:1e8:1e5"], "methane\n1\n1\n", "the 2 rows of standard input and the "
     "command line's values make 2000000 states"),
], ids=["short-row", "bad-cell", "bad-sum", "same-column", "p-and-rho", "mass-columns", "mass-columns-square",
        "no-rows", "empty", "T-twice", "composition-twice", "state-twice", "no-T", "subnormal-state", "huge-T", "too-many-states"])
def test_a_bad_states_file_is_one_line_naming_the_line(arguments, text, words):
    result = cli("--states", "-", *arguments, stdin=text)
    assert result.returncode == 2 and result.stdout == ""
    assert len(result.stderr.splitlines()) == 1 and words in result.stderr, result.stderr


# -- a shell tool ---------------------------------------------------------------------------------
ONE = "methane=0.9 ethane=0.1 --T 300 --p 5e6"
MANY = "methane=0.9 ethane=0.1 --T 300:1000:1 --p 1e5,5e6 --json"  # half a megabyte
# head -0 has closed the pipe long before the interpreter has started and writes.


@pytest.mark.parametrize("command, status, words", [
    (f"$PYTHON -m conductivity_tools {ONE} >&-", 1, "standard output is closed"),
    (f"$PYTHON -m conductivity_tools {ONE} >/dev/full", 1, "No space left on device"),
    (f"$PYTHON -m conductivity_tools {MANY} >/dev/full", 1, "No space left on device"),
    ("$PYTHON -m conductivity_tools --help >/dev/full", 1, "No space left on device"),
    (f"$PYTHON -m conductivity_tools {ONE} | head -0; exit ${{PIPESTATUS[0]}}", 1, ""),
    ("$PYTHON -m conductivity_tools --states - <&-", 2, "standard input is closed"),
], ids=["stdout-closed", "disk-full", "disk-full-many", "help-disk-full", "pipe-closed", "stdin-closed"])
def test_output_that_cannot_be_written_is_not_a_success(command, status, words):
    result = shell(command)
    assert result.returncode == status and "Traceback" not in result.stderr, result.stderr
    assert len(result.stderr.splitlines()) == (1 if words else 0) and words in result.stderr, result.stderr


def test_output_that_cannot_be_held_until_the_run_ends_is_not_a_success(monkeypatch, capsys):
    # The run's output waits in a spool (memory, then a temporary file) until its last state.
    class FullDisk(io.StringIO):
        def write(self, text):
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))

    monkeypatch.setattr(command_line.shell, "_spool", FullDisk)
    assert command_line.main(["methane=1", "--T", "300", "--p", "1e5"], prog="conductivity") == 1
    out, err = capsys.readouterr()
    assert out == "" and err == ("conductivity: error: cannot hold the output until the last state is computed: "
                                 "No space left on device.\n")


def test_the_console_script_is_the_module_under_its_own_name():
    assert os.access(SCRIPT, os.X_OK), f"no console script beside {sys.executable}"
    state = ONE.split()
    by_script = subprocess.run([SCRIPT, *state], capture_output=True, text=True, timeout=120)
    assert by_script.returncode == 0 and by_script.stdout == cli(*state).stdout
    refused = subprocess.run([SCRIPT, *state, "--T", "310"], capture_output=True, text=True, timeout=120)
    assert refused.returncode == 2 and refused.stderr.startswith("conductivity: error: --T is given twice")
    assert cli(*state, "--T", "310").stderr.startswith("python -m conductivity_tools: error: ")
    version = subprocess.run([SCRIPT, "--version"], capture_output=True, text=True, timeout=120).stdout
    assert re.fullmatch(rf"conductivity {re.escape(conductivity_tools.__version__)}\n", version)


# -- numbers and units as written (run in this process: each case is a parse) -----------------------
def run_here(monkeypatch, capsys, *arguments, stdin=None):
    """The command line in this process: (status, stdout, stderr)."""
    if stdin is not None:
        monkeypatch.setattr(sys, "stdin", io.StringIO(stdin))
    status = command_line.main(list(arguments), prog="conductivity")
    out, err = capsys.readouterr()
    return status, out, err


@pytest.mark.parametrize("arguments, stdin, words", [
    (["methane=1", "--T", "30_0", "--p", "1e5"], None, "'30_0' (no _ between digits)"),
    (["methane=1", "--T", "\u0663\u0660\u0660", "--p", "1e5"], None, "digits 0-9 only"),  # Arabic-Indic 300
    (["methane=1", "--T", "\uff13\uff10\uff10", "--p", "1e5"], None, "digits 0-9 only"),  # full-width 300
    (["methane=1", "--T", "300", "--p", "1e5,1\u0660\u0660"], None, "digits 0-9 only"),
    (["methane=1", "--T", "300:4_00:10", "--p", "1e5"], None, "no _ between digits"),
    (["methane=1_0", "--T", "300", "--p", "1e5"], None, "the fraction in 'methane=1_0' is not a number"),
    (["methane=\uff11", "--T", "300", "--p", "1e5"], None, "digits 0-9 only"),
    (["--states", "-"], "T,p,methane\n3_00,1e5,1\n", "line 2 of standard input: the T cell '3_00'"),
    (["--states", "-"], "T,p,methane\n300,1e5,\u0661\n", "the methane cell '\u0661' is not a number (digits"),
], ids=["underscore", "arabic-indic", "full-width", "in-a-list", "in-a-range", "fraction", "full-width-fraction",
        "file-cell", "file-fraction"])
def test_numbers_are_taken_as_written_in_ascii_only(monkeypatch, capsys, arguments, stdin, words):
    status, out, err = run_here(monkeypatch, capsys, *arguments, stdin=stdin)
    assert status == 2 and out == "" and len(err.splitlines()) == 1 and words in err, err


@pytest.mark.parametrize("text", ["300", "+300", "3e2", "3E+2", "300.", ".3e3", " 300 ", "300.0"])
def test_every_ascii_spelling_of_a_number_is_still_read(monkeypatch, capsys, text):
    assert run_here(monkeypatch, capsys, "methane=1", "--T", text, "--p", "1e5")[1] == \
        run_here(monkeypatch, capsys, "methane=1", "--T", "300", "--p", "1e5")[1]


@pytest.mark.parametrize("step, words", [("1e-300", "holds about 1e+302 values, more than 1000000"),
                                         ("1e-4", "holds 1000001 values, more than 1000000")])
def test_a_range_too_large_names_its_count_in_a_few_digits(monkeypatch, capsys, step, words):
    status, _, err = run_here(monkeypatch, capsys, "methane=1", "--T", f"300:400:{step}", "--p", "1e5")
    assert status == 2 and words in err and len(err) < 300, err


# A state written with units against the same state in SI: the SI side by definition of each unit
# (0 degC = 273.15 K, 1 bar = 1e5 Pa, 1 atm = 101325 Pa, 1 psi = 6894.757293168361 Pa), not as the code converts.
@pytest.mark.parametrize("with_units, in_si", [
    (["--T", "27 degC", "--p", "50 bar"], ["--T", "300.15", "--p", "5e6"]),
    (["--T", "27°C", "--p", "5 MPa"], ["--T", "300.15", "--p", "5000000"]),
    (["--T", "0:100:50 degC", "--p", "1 atm,5000 kPa"], ["--T", "273.15,323.15,373.15", "--p", "101325,5e6"]),
    (["--T", "0,50 degC", "--p", "1 atm"], ["--T", "273.15,323.15", "--p", "101325"]),
    (["--T", "491.67 degR", "--p", "100 kPa"], ["--T", "273.15", "--p", "1e5"]),
    (["--T", "32 °F", "--p", "1000 mbar"], ["--T", "273.15", "--p", "1e5"]),
    (["--T", "300 K", "--rho", "2 mol/L"], ["--T", "300", "--rho", "2000"]),
], ids=["degC-bar", "no-blank-MPa", "range-and-list", "one-unit-for-all", "degR-kPa", "degF-mbar", "mol-per-L"])
def test_a_state_with_units_prints_what_the_state_in_si_prints(monkeypatch, capsys, with_units, in_si):
    given = run_here(monkeypatch, capsys, "methane=0.9", "ethane=0.1", *with_units, "--csv")
    assert given[0] == 0 and given == run_here(monkeypatch, capsys, "methane=0.9", "ethane=0.1", *in_si, "--csv")


def test_a_state_in_psia_is_the_state_in_pa():
    # 14.695948775513449 psi is 1 atm: the conversion to the last bits is the code's, so compare closely
    result = cli("methane=1", "--T", "300", "--p", "14.695948775513449 psia", "--json")
    assert abs(json.loads(result.stdout)["p"] - 101325.0) < 1e-9, result.stderr


def test_a_states_file_with_units_in_its_header_reads_as_si(monkeypatch, capsys):
    with_units = run_here(monkeypatch, capsys, "--states", "-", "--csv",
                          stdin="T (degC),p (bar),methane,R-1234ze(E) (mole fraction)\n27,50,1,0\n")
    in_si = run_here(monkeypatch, capsys, "--states", "-", "--csv", stdin="T (K),p (Pa),methane\n300.15,5e6,1\n")
    # a component whose name ends in brackets of its own keeps them: R-1234ze(E) is read as the table's row
    assert with_units[0] == 0 and "1,3,3,3-tetrafluoro" in with_units[1]
    with_units = run_here(monkeypatch, capsys, "--states", "-", "--csv", stdin="T (degC),p (bar),methane\n27,50,1\n")
    assert with_units[0] == 0 and with_units == in_si
    square = run_here(monkeypatch, capsys, "--states", "-", "--csv", stdin="T [°C],p [bar],methane\n27,50,1\n")
    assert square == in_si
    rho = run_here(monkeypatch, capsys, "--states", "-", "--csv", stdin="T,rho (mol/L),methane\n300,2,1\n")
    assert rho == run_here(monkeypatch, capsys, "--states", "-", "--csv", stdin="T,rho,methane\n300,2000,1\n")


@pytest.mark.parametrize("arguments, stdin, words", [
    (["--T", "50 bar", "--p", "1e5"], None, "'bar' is a unit of pressure, not of temperature"),
    (["--T", "300", "--p", "50 degC"], None, "'degC' is a unit of temperature, not of pressure"),
    (["--T", "300", "--p", "50 psig"], None, "'psig' is a gauge pressure; give the absolute pressure"),
    (["--T", "300", "--rho", "10 kg/m3"], None, "'kg/m3' is a mass density; give the molar density"),
    (["--T", "300 degK", "--p", "1e5"], None, "'degK' is not a unit of temperature"),
    (["--T", "20 degC,300", "--p", "1e5"], None, "gives a unit after some items but not others"),
    (["--states", "-"], "T (degK),p,methane\n300,1e5,1\n", "line 1 of standard input: column 'T (degK)'"),
    (["--states", "-"], "T,p (psig),methane\n300,50,1\n", "'psig' is a gauge pressure"),
], ids=["T-in-bar", "p-in-degC", "gauge", "mass-density", "unknown-unit", "some-units", "file-unknown", "file-gauge"])
def test_a_unit_of_another_quantity_or_none_known_is_refused(monkeypatch, capsys, arguments, stdin, words):
    status, out, err = run_here(monkeypatch, capsys, "methane=1", *arguments, stdin=stdin) if stdin is None else \
        run_here(monkeypatch, capsys, *arguments, stdin=stdin)
    assert status == 2 and out == "" and len(err.splitlines()) == 1 and words in err, err


def test_a_pressure_typed_without_a_unit_that_looks_like_bar_is_noted_and_a_unit_silences_it(monkeypatch, capsys):
    plain = run_here(monkeypatch, capsys, "methane=1", "--T", "300", "--p", "50")
    assert plain[0] == 0 and "--p 50.0 is read in Pa" in plain[2] and "'50.0 bar' (5e+06 Pa)" in plain[2]
    written = run_here(monkeypatch, capsys, "methane=1", "--T", "300", "--p", "50 Pa")
    assert written[:2] == plain[:2] and written[2] == ""
    assert run_here(monkeypatch, capsys, "methane=1", "--T", "300", "--p", "5e6")[2] == ""


def test_a_gas_at_a_temperature_that_looks_like_celsius_says_so(monkeypatch, capsys):
    status, _, err = run_here(monkeypatch, capsys, "methane=1", "--T", "27", "--p", "1e5")
    assert status == 2 and "give phase='liquid'" in err and "27.0 K looks like degrees Celsius" in err
    assert "27.0 degC is 300.15 K" in err


# -- named blends --------------------------------------------------------------------------------------------------
@pytest.mark.parametrize("basis", ["mole", "mass"])
def test_a_blend_on_the_command_line_is_its_components_at_the_given_amount(monkeypatch, capsys, basis):
    mixture, x = Mixture.from_blend("R-410A")
    shares = x if basis == "mole" else [0.5, 0.5]  # R-410A is 50/50 by mass
    state = ["--T", "300", "--p", "1e5", "--basis", basis, "--json"]
    status, out, err = run_here(monkeypatch, capsys, "R-410A=1", *state)
    assert status == 0 and json.loads(out)["x"] == dict(zip(mixture.names, shares)), err
    assert json.loads(out)["conductivity"]["value"] == mixture.conductivity(300.0, shares, p=1e5, basis=basis)
    # a component given beside the blend adds to its share
    status, out, _ = run_here(monkeypatch, capsys, "R-410A=0.9", "R32=0.1", *state)
    assert json.loads(out)["x"] == pytest.approx({mixture.names[0]: 0.9 * shares[0] + 0.1,
                                                  mixture.names[1]: 0.9 * shares[1]}, abs=1e-15)


def test_an_unknown_name_points_to_the_command_line_s_own_source_and_search(monkeypatch, capsys):
    status, _, err = run_here(monkeypatch, capsys, "methan=1", "--T", "300", "--p", "1e5")
    assert status == 2 and "close matches: methane" in err and "--source chemicals" in err and "--list WORD" in err
    assert "Mixture.from_chemicals" not in err and "conductivity_tools.components" not in err
    status, _, err = run_here(monkeypatch, capsys, "R-410=1", "--T", "300", "--p", "1e5")
    assert status == 2 and "close blends: R-410A, R-410B. --list WORD" in err


def test_listing_a_blend_s_name_says_what_it_is_made_of_and_how_to_give_it(monkeypatch, capsys):
    status, out, err = run_here(monkeypatch, capsys, "--list", "R-407C")
    assert status == 1 and out == "" and "R-407C is a blend of R-32 (difluoromethane)" in err
    assert "give it as R-407C=1" in err


def test_a_states_file_goes_past_its_failing_states_with_errors_coerce():
    """A liquid with no density at one line: --errors coerce gives that row as nan with its error and every
    other row as the run without it gives it; the default stops at it (status 2), naming its line."""
    header = "T,p,methane,carbon dioxide\n"
    rows = ["150,1e5,0.6,0.4\n", "220,1e5,0.6,0.4\n", "1e6,1e5,0.6,0.4\n", "160,1e5,0.6,0.4\n"]
    stopped = cli("--states", "-", "--phase", "liquid", "--csv", stdin=header + "".join(rows))
    assert stopped.returncode == 2 and "line 3 of standard input: no liquid at 220.0 K" in stopped.stderr
    coerced = cli("--states", "-", "--phase", "liquid", "--csv", "--errors", "coerce", stdin=header + "".join(rows))
    good = cli("--states", "-", "--phase", "liquid", "--csv", stdin=header + rows[0] + rows[3])
    assert coerced.returncode == 0 and good.returncode == 0
    lines, good_lines = coerced.stdout.splitlines(), good.stdout.splitlines()
    assert [lines[0], lines[1], lines[4]] == good_lines
    for line, where in ((lines[2], "line 3 of standard input: no liquid at 220.0 K"),
                        (lines[3], "line 4 of standard input: ")):
        cells = next(csv.reader([line]))
        assert cells[4] == "nan" and "--errors coerce" in cells[-1] and where in cells[-1], line
    assert "--errors" in cli("--help").stdout
