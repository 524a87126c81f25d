"""The states of a run: the composition and the swept values of the command line, the rows of a
states file, every combination of them, and the mixture they are computed for. The states are
counted first and made one at a time as the run reaches them, so that a run holds its swept
values and a file's rows, never a list of its states."""
import argparse
from collections.abc import Iterator, Sequence
from typing import Any, NamedTuple, Optional

from .. import blends, units, words
from ..components import UnknownComponentError
from ..limits import BAR_LOOKING_P, SLIP_LOOKING_LEAST
from ..mixture import Mixture
from ..types import Basis, EquationOfState, GasRule, Phase
from . import states_file, sweeps
from .arguments import SOURCES
from .limits import MAX_STATES
from .messages import BadInput, package_warnings, place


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
    gas_rule: GasRule
    accept_poor: bool  # give the numbers of states the package refuses
    state_count: int  # how many states
    states: Iterator[State]  # made as they are taken, in order
    shown: set[tuple[Any, ...]]  # the other packages' warnings shown so far in this run (each once)
    notes: list[str]  # the package's warnings on building the mixture
    errors: str = "raise"  # a state that fails: "raise" stops the run, "coerce" gives it as nan and goes on


class _Inputs(NamedTuple):
    names: list[str]
    T: Optional[list[float]]
    density_kind: Optional[str]
    density: Optional[list[float]]
    fractions: Optional[list[float]]


def job(arguments: argparse.Namespace) -> Job:
    """The run the arguments ask for, with the package's warnings on building the mixture."""
    basis: Basis = arguments.basis or "mole"
    inputs = _command_line_inputs(arguments)
    if arguments.states is not None:
        names, kind, count, states = _states_from_file(arguments.states, inputs, basis)
    else:
        names, kind, count, states = inputs.names, inputs.density_kind, *_states_without_file(inputs)
    shown: set[tuple[Any, ...]] = set()
    with package_warnings(shown) as found:
        try:
            mixture = SOURCES[arguments.source](names)
        except UnknownComponentError as error:
            if arguments.source != "table":
                raise
            raise BadInput(words.command_line_unknown(str(error))) from None
    if inputs.density_kind == "p" and inputs.density and sweeps.plain(arguments.p):
        lowest = min(inputs.density)
        if SLIP_LOOKING_LEAST <= lowest < BAR_LOOKING_P:
            found.insert(0, words.plain_pressure_note("--p", lowest))
    return Job(mixture, kind or "p", arguments.phase, arguments.eos, basis, arguments.gas_rule,
               arguments.accept_poor, count, states, shown, found, getattr(arguments, "errors", "raise"))


def _refuse_too_many(count: int, what: str) -> None:
    if count > MAX_STATES:
        raise BadInput(f"{what} make {count} states, more than the {MAX_STATES} one run computes; split the "
                       "sweep into several runs, or compute a large table with Mixture.evaluate in Python.")


def _composition(items: Sequence[str]) -> tuple[list[str], list[float]]:
    names: list[str] = []
    fractions: list[float] = []
    for item in items:
        name, sign, fraction = item.rpartition("=")
        name = name.strip()
        if not sign or not name:
            raise BadInput(f"{item!r} is not NAME=FRACTION, e.g. methane=0.9.")
        try:
            fractions.append(units.number(fraction))
        except ValueError:
            raise BadInput(f"the fraction in {item!r} is not a number{words.number_hint(fraction)}.") from None
        states_file.refuse_repeated_name(name, names)
        names.append(name)
    return names, fractions


def _blends_expanded(names: list[str], fractions: list[float], basis: str,
                     source: str) -> tuple[list[str], list[float]]:
    """A named blend given as NAME=AMOUNT (R-410A=1) as its components, each at the amount times its
    share of the blend (of the basis asked for); a component also given by itself adds to its share.
    Blends are the table's: with another source the names are that source's."""
    if source != "table" or not any(blends.find(name) for name in names):
        return names, fractions
    merged: dict[str, float] = {}  # the table's names, in the order first given
    for name, amount in zip(names, fractions):
        parts, shares = (blends.composition(name, basis) if blends.find(name) is not None
                         else ([blends.table_name(name)], [1.0]))
        for part, share in zip(parts, shares):
            merged[part] = merged.get(part, 0.0) + amount * share
    return list(merged), list(merged.values())


def _command_line_inputs(arguments: argparse.Namespace) -> _Inputs:
    """The composition and the swept values, their number of combinations checked first."""
    names, fractions = _blends_expanded(*_composition(arguments.components), arguments.basis or "mole",
                                        arguments.source)
    kind = "p" if arguments.p is not None else "rho" if arguments.rho is not None else None
    given = getattr(arguments, kind) if kind else None
    _refuse_too_many(sweeps.count(arguments.T, "--T") * sweeps.count(given, f"--{kind}"),
                     f"--T and --{kind or 'p'}")
    density = sweeps.values(given, f"--{kind}") if kind else None
    return _Inputs(names, sweeps.values(arguments.T, "--T"), kind, density, fractions if names else None)


def _states_without_file(inputs: _Inputs) -> tuple[int, Iterator[State]]:
    if inputs.fractions is None:
        raise BadInput("no components: give them as NAME=FRACTION (e.g. methane=0.9 ethane=0.1) or as columns "
                       "of a --states file.")
    if inputs.T is None:
        raise BadInput("the argument --T is required (or a column T of a --states file).")
    if inputs.density is None:
        raise BadInput("one of the arguments --p --rho is required (or a column p or rho of a --states file).")
    x, Ts, densities, kind = inputs.fractions, inputs.T, inputs.density, inputs.density_kind
    count = len(Ts) * len(densities)
    return count, (State(T, d, x, place(T, kind, d) if count > 1 else "") for T in Ts for d in densities)


def _states_from_file(path: str, inputs: _Inputs,
                      basis: str) -> tuple[list[str], Optional[str], int, Iterator[State]]:
    """Component names, density kind and states: the file's columns, and the command line's values
    for what the file does not hold (each combination of them with each row)."""
    label, raw, body = states_file.read_rows(path)
    header = [states_file.column_name(column) for column in raw]
    states_file.check_header(header, label, basis, raw)
    column_units = states_file.column_units(raw, label)
    kind = "p" if "p" in header else "rho" if "rho" in header else inputs.density_kind
    names = [column for column in header if column not in ("T", "p", "rho")]
    _refuse_given_twice(header, names, inputs, label)
    if not body:
        raise BadInput(f"{label} holds no states: one row per state under the header.")
    per_row = len(inputs.T or [None]) * len(inputs.density or [None])
    _refuse_too_many(len(body) * per_row, f"the {len(body)} rows of {label} and the command line's values")
    return (names or inputs.names, kind, len(body) * per_row,
            _rows_states(body, header, names, kind, inputs, label, column_units))


def _rows_states(body: Sequence[tuple[int, list[str]]], header: Sequence[str], names: Sequence[str],
                 kind: Optional[str], inputs: _Inputs, label: str, column_units: dict[str, str]) -> Iterator[State]:
    """Each row's states, the row read when the run reaches it (its numbers in SI)."""
    for line, row in body:
        cells = states_file.cells(row, header, line, label, column_units)
        Ts = [cells["T"]] if "T" in cells else inputs.T or []
        densities = [cells[kind]] if kind in cells else inputs.density or []
        x = [cells[name] for name in names] if names else inputs.fractions or []
        many = len(Ts) * len(densities) > 1
        for T in Ts:
            for d in densities:
                yield State(T, d, x, f"line {line} of {label}" + (" " + place(T, kind, d) if many else ""))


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
