"""Command line: the thermal conductivity of a mixture at one state, a sweep or a file of states.

    conductivity methane=0.9 ethane=0.1 --T 300 --p 5e6
    conductivity methane=0.9 ethane=0.1 --T 300:400:10 --p 1e5,1e6,5e6 --csv
    conductivity --states states.csv --json
    conductivity --list ethane

(or ``python -m conductivity_tools ...``). One state prints its value with the unit, the density
used and the correlation that answered; --json and --csv give machine-readable records of every
state. Exit status: 0 done, 1 the output could not be written (or --list found nothing), 2 bad
input (one line on stderr). docs/cli.md describes the options and formats.
"""
import argparse
import contextlib
import csv
import io
import json
import math
import os
import re
import sys
import warnings
from collections.abc import Iterator, Sequence
from typing import Any, Callable, NamedTuple, Optional

from . import __version__
from . import components as _table
from .mixture import EOS_CHOICES, Mixture, RangeWarning
from .types import Basis, EquationOfState, Phase

MODULE_PROG = "python -m conductivity_tools"
SOURCES: dict[str, Callable[..., Mixture]] = {"table": Mixture.from_names, "chemicals": Mixture.from_chemicals,
                                              "coolprop": Mixture.from_coolprop}
EOS_LABELS = {"peng-robinson": "Peng-Robinson", "coolprop": "CoolProp HEOS"}
UNITS = {"T": "K", "p": "Pa", "rho": "mol/m3"}
CONDUCTIVITY_UNIT = "W/(m K)"
MAX_RANGE_VALUES = 1_000_000  # values of one start:stop:step range; more is a typo in the step
RANGE_TOLERANCE = 1e-9  # in steps: a stop this close to a step is that step (0.1:0.3:0.1 ends at 0.3)
# The package's warnings, reported per state; any other category is left to Python's filters.
PACKAGE_WARNING = getattr(sys.modules[__package__], "ConductivityWarning", RangeWarning)


class BadInput(Exception):
    """Input the command line refuses: one line on stderr, status 2."""


class _Exit(Exception):
    """argparse finished early (--help, --version) with this status."""


class State(NamedTuple):
    T: float  # K
    density: float  # p in Pa or rho in mol/m3, as Job.density_kind says
    x: list[float]  # fractions in component order, of Job.basis
    where: str  # the state's place in the input, for messages ("" for a single state)


class Job(NamedTuple):
    mixture: Mixture
    density_kind: str  # "p" or "rho"
    phase: Phase
    eos: EquationOfState
    basis: Basis
    states: list[State]


class Result(NamedTuple):
    state: State
    route: Any  # the mixture's path(...): correlation, rho and maybe more fields
    conductivity: float  # W/(m K)
    warnings: list[str]


# -- the arguments ----------------------------------------------------------------------------
class _Parser(argparse.ArgumentParser):
    """argparse, but its errors are one line and status 2 from main(), and what it prints
    (help, version) is written by main() like any other output."""

    printed: list[str]

    def error(self, message: str) -> None:  # type: ignore[override]
        raise BadInput(message)

    def _print_message(self, message: str, file: Any = None) -> None:
        if message:
            self.printed.append(message)

    def exit(self, status: int = 0, message: Optional[str] = None) -> None:  # type: ignore[override]
        raise _Exit(status)


class _Once(argparse.Action):
    """Stores an option's value and refuses the option a second time (argparse keeps the last,
    which would silently drop the first)."""

    def __call__(self, parser, namespace, values, option_string=None):
        given = namespace.__dict__.setdefault("given", {})
        if self.dest in given:
            hint = (f" (sweep with one option: {option_string} 300,310 or {option_string} 300:400:10)"
                    if self.dest in UNITS else "")
            both = "" if self.nargs == 0 else f" ({given[self.dest]} and {values})"
            raise BadInput(f"{option_string} is given twice{both}; give it once{hint}.")
        given[self.dest] = option_string if self.nargs == 0 else values
        setattr(namespace, self.dest, self.const if self.nargs == 0 else values)


def _parser(prog: str) -> _Parser:
    parser = _Parser(prog=prog, description="Thermal conductivity of a gas or liquid mixture at one state, a "
                     "sweep of states or a CSV file of states, from component names (constants and ideal-gas "
                     "Cp(T) from the package's table by default).",
                     epilog="Examples: %(prog)s methane=0.9 ethane=0.1 --T 300 --p 5e6;  %(prog)s "
                     "methane=0.9 ethane=0.1 --T 300:400:10 --p 1e5,5e6 --csv;  %(prog)s --states states.csv "
                     "--json;  %(prog)s --list butane. Exit status: 0 done, 1 output not written or --list "
                     "found nothing, 2 bad input.")
    parser.printed = []
    once: dict[str, Any] = {"action": _Once}
    flag: dict[str, Any] = {"action": _Once, "nargs": 0, "const": True, "default": False}
    parser.add_argument("components", nargs="*", metavar="NAME=FRACTION",
                        help="a component and its fraction, e.g. methane=0.9; the fractions must sum to 1 "
                             "(not 100). Quote names with spaces: 'carbon dioxide=0.1'.")
    parser.add_argument("--T", metavar="K", **once,
                        help="temperature, K: a number, a comma list (300,310) or a range start:stop:step "
                             "(300:400:10, the stop included when it falls on a step)")
    state = parser.add_mutually_exclusive_group()
    state.add_argument("--p", metavar="PA", **once,
                       help="pressure, Pa (the density then comes from --eos); a list or range as for --T")
    state.add_argument("--rho", metavar="MOL_PER_M3", **once,
                       help="molar density, mol/m3; a list or range as for --T")
    parser.add_argument("--states", metavar="FILE", **once,
                        help="a CSV file of states ('-': standard input): a header row naming the columns T, "
                             "p or rho, and one column per component, of which any may be given on the "
                             "command line instead")
    parser.add_argument("--basis", choices=["mole", "mass"], **once,
                        help="the fractions are mole fractions (default) or mass fractions")
    parser.add_argument("--phase", choices=["gas", "liquid"], default="gas", **once,
                        help="phase (default: gas)")
    parser.add_argument("--eos", choices=EOS_CHOICES, default="peng-robinson", **once,
                        help="equation of state for a density from --p (default: peng-robinson; "
                             "coolprop needs CoolProp installed)")
    parser.add_argument("--source", choices=list(SOURCES), default="table", **once,
                        help="where constants and Cp(T) come from: the package's table (default), "
                             "chemicals and thermo, or CoolProp (names are then CoolProp fluids)")
    output = parser.add_mutually_exclusive_group()
    output.add_argument("--json", **flag, help="one JSON object per state, one per line (JSON lines)")
    output.add_argument("--csv", **flag, help="CSV: a header row with units, one row per state")
    parser.add_argument("--list", nargs="?", const="", metavar="WORD", **once,
                        help="print the package's component table (name, CAS, formula), only the rows "
                             "holding WORD if given, and stop")
    parser.add_argument("--version", action="version", version=f"%(prog)s {__version__}")
    return parser


def _number(text: str, option: str, unit: str) -> float:
    try:
        return float(text)
    except ValueError:
        raise BadInput(f"argument {option}: invalid float value: {text!r}; give a number in {unit}, a comma "
                       "list (300,310) or a range start:stop:step (300:400:10).") from None


def _range(text: str, option: str, unit: str) -> list[float]:
    """start:stop:step as start + k step, k = 0, 1, ..., the stop included when it falls on a step."""
    parts = text.split(":")
    if len(parts) != 3:
        raise BadInput(f"argument {option}: {text!r} is not a range start:stop:step, e.g. 300:400:10.")
    start, stop, step = (_number(part.strip(), option, unit) for part in parts)
    if not all(math.isfinite(v) for v in (start, stop, step)) or step == 0.0 or (stop - start) / step < 0.0:
        raise BadInput(f"argument {option}: the range {text!r} holds no values: give finite numbers and a "
                       "non-zero step that leads from start to stop.")
    steps = math.floor((stop - start) / step + RANGE_TOLERANCE)
    if steps >= MAX_RANGE_VALUES:
        raise BadInput(f"argument {option}: the range {text!r} holds {steps + 1} values, more than "
                       f"{MAX_RANGE_VALUES}; give a larger step.")
    values = [start + k * step for k in range(steps + 1)]
    if abs(values[-1] - stop) <= RANGE_TOLERANCE * abs(step):
        values[-1] = stop
    return values


def _values(text: Optional[str], option: str) -> Optional[list[float]]:
    """The numbers of an option: one, a comma list, ranges, or None when it is not given."""
    if text is None:
        return None
    unit, values = UNITS[option.lstrip("-")], []
    for item in text.split(","):
        values.extend(_range(item, option, unit) if ":" in item else [_number(item.strip(), option, unit)])
    return values


def _same_name(name: str) -> str:
    return " ".join(name.split()).casefold()


def _composition(items: Sequence[str]) -> tuple[list[str], list[float]]:
    names: list[str] = []
    fractions: list[float] = []
    for item in items:
        name, sign, fraction = item.rpartition("=")
        name = name.strip()
        if not sign or not name:
            raise BadInput(f"{item!r} is not NAME=FRACTION, e.g. methane=0.9.")
        try:
            fractions.append(float(fraction))
        except ValueError:
            raise BadInput(f"the fraction in {item!r} is not a number.") from None
        _refuse_repeated_name(name, names)
        names.append(name)
    return names, fractions


def _refuse_repeated_name(name: str, names: Sequence[str]) -> None:
    for earlier in names:
        if _same_name(earlier) == _same_name(name):
            raise BadInput(f"{earlier!r} and {name!r} name the same component; give each component once.")


def _refuse_same_constants(mixture: Mixture, given: Sequence[str]) -> None:
    """Two spellings of one substance (CO2 and carbon dioxide, a name and its CAS number) resolve to
    the same six constants."""
    seen: dict[tuple[float, ...], str] = {}
    for index, name in enumerate(given):
        key = tuple(getattr(mixture, field)[index] for field in ("Tc", "Vc", "Zc", "omega", "M", "Tb"))
        if key in seen:
            raise BadInput(f"{seen[key]!r} and {name!r} name the same component (the same constants); "
                           "give each component once.")
        seen[key] = name


# -- the states file --------------------------------------------------------------------------
UNIT_SUFFIX = re.compile(r"\s*\((K|Pa|mol/m3|mole fraction|mass fraction)\)\s*$")


def _read_rows(path: str) -> tuple[str, list[str], list[tuple[int, list[str]]]]:
    """The file's label for messages, its header row and the rows under it with their line numbers."""
    label = "standard input" if path == "-" else path
    try:
        with contextlib.ExitStack() as stack:
            if path == "-":
                if sys.stdin is None:
                    raise BadInput("--states -: standard input is closed; give a file name instead.")
                stream = sys.stdin
            else:
                stream = stack.enter_context(open(path, newline="", encoding="utf-8-sig"))
            reader = csv.reader(stream)
            rows = [(reader.line_num, row) for row in reader if row and not row[0].lstrip().startswith("#")]
    except OSError as error:
        raise BadInput(f"cannot read the states file {path!r}: {error.strerror or error}.") from None
    except (csv.Error, UnicodeDecodeError) as error:
        raise BadInput(f"{label} is not a readable CSV file: {error}.") from None
    if not rows:
        raise BadInput(f"{label} holds no header row: give the column names T, p or rho, and the components.")
    (_, header), body = rows[0], rows[1:]
    return label, header, body


def _column_name(column: str) -> str:
    """The name of a column without its unit: "T (K)" is T, "methane (mole fraction)" methane."""
    match = UNIT_SUFFIX.search(column)
    return column[:match.start()].strip() if match else column.strip()


def _check_header(header: Sequence[str], label: str, basis: str, raw: Sequence[str]) -> None:
    if any(not column for column in header):
        raise BadInput(f"line 1 of {label}: a column has no name; name every column (T, p or rho, components).")
    for index, column in enumerate(header):
        try:
            _refuse_repeated_name(column, header[:index])
        except BadInput as error:
            raise BadInput(f"line 1 of {label}: {error}") from None
    if "p" in header and "rho" in header:
        raise BadInput(f"line 1 of {label}: columns p and rho both given; give one of them.")
    wrong = "mass fraction" if basis == "mole" else "mole fraction"
    for column in raw:
        if column.strip().endswith(f"({wrong})"):
            raise BadInput(f"line 1 of {label}: column {column.strip()!r} holds {wrong}s, but the basis is "
                           f"{basis}; give --basis {wrong.split()[0]}.")


def _cell(row: Sequence[str], index: int, column: str, line: int, label: str) -> float:
    try:
        return float(row[index])
    except ValueError:
        raise BadInput(f"line {line} of {label}: the {column} cell {row[index]!r} is not a number.") from None


# -- the states -------------------------------------------------------------------------------
class _Inputs(NamedTuple):
    names: list[str]
    T: Optional[list[float]]
    density_kind: Optional[str]
    density: Optional[list[float]]
    fractions: Optional[list[float]]


def _command_line_inputs(arguments: argparse.Namespace) -> _Inputs:
    names, fractions = _composition(arguments.components)
    kind = "p" if arguments.p is not None else "rho" if arguments.rho is not None else None
    density = _values(getattr(arguments, kind), f"--{kind}") if kind else None
    return _Inputs(names, _values(arguments.T, "--T"), kind, density, fractions if names else None)


def _states_without_file(inputs: _Inputs) -> list[State]:
    if inputs.fractions is None:
        raise BadInput("no components: give them as NAME=FRACTION (e.g. methane=0.9 ethane=0.1) or as columns "
                       "of a --states file.")
    if inputs.T is None:
        raise BadInput("the argument --T is required (or a column T of a --states file).")
    if inputs.density is None:
        raise BadInput("one of the arguments --p --rho is required (or a column p or rho of a --states file).")
    x, Ts, densities = inputs.fractions, inputs.T, inputs.density
    many = len(Ts) * len(densities) > 1
    return [State(T, d, x, _sweep_place(T, inputs.density_kind, d) if many else "") for T in Ts for d in densities]


def _sweep_place(T: float, kind: Optional[str], density: float) -> str:
    return f"at T = {T!r} K, {kind} = {density!r} {UNITS[kind or 'p']}"


def _states_from_file(path: str, inputs: _Inputs, basis: str) -> tuple[list[str], Optional[str], list[State]]:
    """Component names, density kind and states: the file's columns, and the command line's values
    for what the file does not hold (each combination of them with each row)."""
    label, raw, body = _read_rows(path)
    header = [_column_name(column) for column in raw]
    _check_header(header, label, basis, raw)
    kind = "p" if "p" in header else "rho" if "rho" in header else inputs.density_kind
    names = [column for column in header if column not in ("T", "p", "rho")]
    _refuse_given_twice(header, names, inputs, label)
    if not body:
        raise BadInput(f"{label} holds no states: one row per state under the header.")
    states = []
    for line, row in body:
        if len(row) != len(header):
            raise BadInput(f"line {line} of {label}: {len(row)} cells, but the header names {len(header)} columns.")
        cells = {column: _cell(row, i, column, line, label) for i, column in enumerate(header)}
        Ts = [cells["T"]] if "T" in cells else inputs.T or []
        densities = [cells[kind]] if kind in cells else inputs.density or []
        x = [cells[name] for name in names] if names else inputs.fractions or []
        many = len(Ts) * len(densities) > 1
        states += [State(T, d, x, f"line {line} of {label}" + (" " + _sweep_place(T, kind, d) if many else ""))
                   for T in Ts for d in densities]
    return names or inputs.names, kind, states


def _refuse_given_twice(header: Sequence[str], names: Sequence[str], inputs: _Inputs, label: str) -> None:
    if names and inputs.fractions is not None:
        raise BadInput(f"the composition is given twice, on the command line and as columns of {label}; "
                       "give it once.")
    if not names and inputs.fractions is None:
        raise BadInput(f"no components: {label} has no component columns; add them, or give NAME=FRACTION.")
    if ("T" in header) == (inputs.T is not None):
        raise BadInput(f"give the temperature once: a column T of {label}, or --T." if inputs.T is None else
                       f"the temperature is given twice, by --T and as a column T of {label}; give it once.")
    in_file = [kind for kind in ("p", "rho") if kind in header]
    if in_file and inputs.density is not None:
        raise BadInput(f"the state is given twice, by --{inputs.density_kind} and as a column {in_file[0]} of "
                       f"{label}; give it once.")
    if not in_file and inputs.density is None:
        raise BadInput(f"give the pressure or density once: a column p or rho of {label}, or --p or --rho.")


def _job(arguments: argparse.Namespace, prog: str) -> Job:
    basis: Basis = arguments.basis or "mole"
    inputs = _command_line_inputs(arguments)
    if arguments.states is not None:
        names, kind, states = _states_from_file(arguments.states, inputs, basis)
    else:
        names, kind, states = inputs.names, inputs.density_kind, _states_without_file(inputs)
    with _package_warnings() as found:
        mixture = SOURCES[arguments.source](names)
    for text in found:
        _say(prog, "warning", text)
    _refuse_same_constants(mixture, names)
    return Job(mixture, kind or "p", arguments.phase, arguments.eos, basis, states)


# -- evaluating -------------------------------------------------------------------------------
@contextlib.contextmanager
def _package_warnings() -> Iterator[list[str]]:
    """Collects the texts of the package's warnings, every one (repeats too); the others are
    shown as Python's filters decide, each distinct one once per run."""
    found: list[str] = []
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", PACKAGE_WARNING)
        yield found
    for warning in caught:
        if issubclass(warning.category, PACKAGE_WARNING):
            text = " ".join(str(warning.message).split())
            if text not in found:
                found.append(text)
        else:
            _show_once(warning)


_SHOWN: set[tuple[Any, ...]] = set()


def _show_once(warning: warnings.WarningMessage) -> None:
    # Entering catch_warnings resets the "once per place" memory of the filters, so without this
    # a library's warning would come back at every state.
    key = (warning.category, str(warning.message), warning.filename, warning.lineno)
    if key not in _SHOWN:
        _SHOWN.add(key)
        warnings.showwarning(warning.message, warning.category, warning.filename, warning.lineno,
                             warning.file, warning.line)


def _solve(job: Job, state: State) -> tuple[Any, float, list[str]]:
    """The route (the density solved once) and the conductivity at that density."""
    options: dict[str, Any] = {"phase": job.phase, "eos": job.eos}
    if job.basis == "mass":
        options["basis"] = "mass"
    given: dict[str, Any] = {job.density_kind: state.density}
    with _package_warnings() as found:
        route = job.mixture.path(state.T, state.x, **given, **options)
        value = job.mixture.conductivity(state.T, state.x, rho=route.rho, **options)
    return route, value, list(dict.fromkeys(found))  # path and conductivity say the same things


def _results(job: Job) -> list[Result]:
    """Every state, with its warnings (the mixture says what each state owes at every call)."""
    results = []
    for state in job.states:
        try:
            route, value, found = _solve(job, state)
        except (ValueError, TypeError, KeyError) as error:
            raise BadInput(f"{state.where}: {_one_line(error)}" if state.where else _one_line(error)) from error
        results.append(Result(state, route, value, found))
    return results


# -- the output -------------------------------------------------------------------------------
def _extra_fields(route: Any) -> dict[str, Any]:
    fields = route._asdict() if hasattr(route, "_asdict") else {}
    return {name: value for name, value in fields.items() if name not in ("correlation", "rho")}


def _density_source(job: Job, density: float) -> str:
    return "given" if job.density_kind == "rho" else f"{EOS_LABELS.get(job.eos, job.eos)} at {density!r} Pa"


def _text(job: Job, results: Sequence[Result], prog: str) -> str:
    """The lines of the README for one state; for many, a line naming each state above them and a
    blank line between the states. Further fields of the route are for --json and --csv."""
    blocks = []
    for result in results:
        state, lines = result.state, []
        if len(results) > 1:
            composition = ", ".join(f"{n}={xi!r}" for n, xi in zip(job.mixture.names, state.x))
            lines.append(f"T = {state.T!r} K, {job.density_kind} = {state.density!r} "
                         f"{UNITS[job.density_kind]}, {composition}")
        lines += [f"thermal conductivity: {result.conductivity!r} {CONDUCTIVITY_UNIT}",
                  f"density: {result.route.rho!r} mol/m3 ({_density_source(job, state.density)})",
                  f"path: {result.route.correlation}"]
        blocks.append("\n".join(lines) + "\n")
        for text in result.warnings:
            _say(prog, "warning", f"{state.where}: {text}" if state.where else text)
    return "\n".join(blocks)


def _finite(value: Any) -> Any:
    """JSON has no NaN or infinity: null stands for them."""
    if isinstance(value, float):
        return value if math.isfinite(value) else None
    if isinstance(value, dict):
        return {key: _finite(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [_finite(item) for item in value]
    return value


def _record(job: Job, result: Result) -> dict[str, Any]:
    state, route = result.state, result.route
    record: dict[str, Any] = {"T": state.T}
    if job.density_kind == "p":
        record["p"] = state.density
    record.update({"x": dict(zip(job.mixture.names, state.x)), "basis": job.basis, "phase": job.phase,
                   "conductivity": {"value": result.conductivity, "unit": CONDUCTIVITY_UNIT},
                   "rho": {"value": route.rho, "unit": "mol/m3",
                           "source": "given" if job.density_kind == "rho" else job.eos},
                   "path": route.correlation})
    for name, value in _extra_fields(route).items():
        record[name if name not in record else f"path_{name}"] = value
    record["warnings"] = result.warnings
    return record


def _json(job: Job, results: Sequence[Result], prog: str) -> str:
    return "".join(json.dumps(_finite(_record(job, result)), default=str) + "\n" for result in results)


def _csv(job: Job, results: Sequence[Result], prog: str) -> str:
    fraction = f"({job.basis} fraction)"
    extras = list(_extra_fields(results[0].route))
    header = (["T (K)"] + (["p (Pa)"] if job.density_kind == "p" else [])
              + [f"{name} {fraction}" for name in job.mixture.names]
              + [f"conductivity ({CONDUCTIVITY_UNIT})", "rho (mol/m3)", "path"] + extras + ["warnings"])
    buffer = io.StringIO()
    writer = csv.writer(buffer, lineterminator="\n")
    writer.writerow(header)
    for result in results:
        state, fields = result.state, _extra_fields(result.route)
        writer.writerow([state.T] + ([state.density] if job.density_kind == "p" else []) + list(state.x)
                        + [result.conductivity, result.route.rho, result.route.correlation]
                        + [fields.get(name, "") for name in extras] + ["; ".join(result.warnings)])
    return buffer.getvalue()


def _component_rows(word: str) -> list[tuple[str, str, str]]:
    """(name, CAS, formula) of the table's components that hold word (any case)."""
    listing = getattr(_table, "components", None)
    if listing is None:
        rows = [(name, _table.CAS.get(name, ""), "") for name in _table.COMPONENTS]
    else:
        rows = [(item, _table.CAS.get(item, ""), "") if isinstance(item, str)
                else (_field(item, "name"), _field(item, "cas", "CAS"), _field(item, "formula")) for item in listing()]
    return [row for row in rows if word.casefold() in " ".join(row).casefold()]


def _field(item: Any, *keys: str) -> str:
    for key in keys:
        value = item.get(key) if isinstance(item, dict) else getattr(item, key, None)
        if value is not None:
            return str(value)
    return ""


def _listing(rows: Sequence[tuple[str, str, str]], arguments: argparse.Namespace) -> str:
    header = ("name", "CAS", "formula")
    if arguments.json:
        return "".join(json.dumps(dict(zip(header, row))) + "\n" for row in rows)
    if arguments.csv:
        buffer = io.StringIO()
        csv.writer(buffer, lineterminator="\n").writerows([header, *rows])
        return buffer.getvalue()
    widths = [max(len(row[i]) for row in [header, *rows]) for i in range(3)]
    return "".join("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip() + "\n"
                   for row in [header, *rows])


# -- the shell tool ---------------------------------------------------------------------------
def _one_line(error: BaseException) -> str:
    text = error.args[0] if isinstance(error, KeyError) and error.args else error
    return " ".join(str(text).split())


def _say(prog: str, kind: str, text: str) -> None:
    """One line on stderr; nothing if stderr is closed (print would then write to stdout)."""
    if sys.stderr is not None:
        with contextlib.suppress(OSError):
            print(f"{prog}: {kind}: {' '.join(text.split())}", file=sys.stderr, flush=True)


def _write(text: str, prog: str) -> int:
    """Writes the output; 0 when it reached standard output, else 1 (one line on stderr, or none for a
    reader that has stopped reading: a closed pipe, as head leaves)."""
    if sys.stdout is None:
        _say(prog, "error", "standard output is closed, so the result cannot be written; "
                            "redirect it to a file or a pipe.")
        return 1
    try:
        sys.stdout.write(text)
        sys.stdout.flush()
    except BrokenPipeError:
        _discard_stdout()
        return 1
    except OSError as error:
        _discard_stdout()
        _say(prog, "error", f"cannot write the result to standard output: {error.strerror or error}.")
        return 1
    return 0


def _discard_stdout() -> None:
    # Python's own advice for a closed pipe (the signal module's note on SIGPIPE): whatever is
    # still buffered then goes to /dev/null when the interpreter flushes at exit, not to an error.
    with contextlib.suppress(OSError, ValueError, AttributeError):
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        os.close(devnull)


def _invoked_name() -> str:
    name = os.path.basename(sys.argv[0]) if sys.argv and sys.argv[0] else ""
    return MODULE_PROG if name in ("", "__main__.py", "-c", "-m") else name


FORMATS = {"text": _text, "json": _json, "csv": _csv}


def main(argv: Optional[Sequence[str]] = None, prog: Optional[str] = None) -> int:
    """Run the command line on argv (default: sys.argv[1:]).

    Parameters
    ----------
    argv : sequence of str, optional
        The arguments, without the program name.
    prog : str, optional
        The name shown in messages; default the name it was invoked by (``conductivity``, or
        ``python -m conductivity_tools``).

    Returns
    -------
    int
        The exit status: 0 done, 1 the output could not be written or ``--list`` matched
        nothing, 2 bad input (one line on stderr).
    """
    prog = prog or _invoked_name()
    parser = _parser(prog)
    try:
        arguments = parser.parse_args(argv)
        if arguments.list is not None:
            return _list_components(arguments, prog)
        job = _job(arguments, prog)
        results = _results(job)
        output = FORMATS["json" if arguments.json else "csv" if arguments.csv else "text"](job, results, prog)
    except _Exit as finished:
        return _write("".join(parser.printed), prog) or int(finished.args[0])
    except (BadInput, ValueError, TypeError, KeyError, ImportError) as error:
        _say(prog, "error", _one_line(error))
        return 2
    return _write(output, prog)


def _list_components(arguments: argparse.Namespace, prog: str) -> int:
    extra = [option for option in ("T", "p", "rho", "states", "basis", "phase", "eos", "source")
             if option in getattr(arguments, "given", {})]
    if arguments.components or extra:
        given = " ".join(arguments.components + [f"--{option}" for option in extra])
        raise BadInput(f"--list prints the component table and computes nothing; give it without {given}.")
    rows = _component_rows(arguments.list)
    if not rows:
        _say(prog, "error", f"no component of the table holds {arguments.list!r}; try a shorter word, "
                            "or --list alone for the whole table.")
        return 1
    return _write(_listing(rows, arguments), prog)


def main_entry() -> None:
    """The console script ``conductivity``: exits with main()'s status."""
    try:
        status = main()
    except KeyboardInterrupt:
        _say(_invoked_name(), "error", "interrupted.")
        status = 130
    sys.exit(status)
