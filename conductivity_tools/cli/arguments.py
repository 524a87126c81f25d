"""The options of the command line, as argparse reads them, each given at most once."""
import argparse
from typing import Any, Callable, Optional

from .. import __version__
from ..inputs import EOS_CHOICES, GAS_RULES, PENG_ROBINSON
from ..mixture import Mixture
from .limits import UNITS
from .messages import BadInput

SOURCES: dict[str, Callable[..., Mixture]] = {"table": Mixture.from_names, "chemicals": Mixture.from_chemicals,
                                              "coolprop": Mixture.from_coolprop}
FORMAT_NAMES: tuple[str, ...] = ("text", "json", "csv")  # the keys of formats.FORMATS, text the default
# The options that describe a computation; --list computes nothing and takes none of them.
STATE_OPTIONS: tuple[str, ...] = ("T", "p", "rho", "states", "basis", "phase", "eos", "source", "gas_rule",
                                   "accept_poor")


class Finished(Exception):
    """argparse finished early (--help, --version) with this status."""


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
        raise Finished(status)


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


def parser(prog: str) -> _Parser:
    """The command line's parser; what it prints is collected in its `printed`."""
    found = _Parser(prog=prog, description="Thermal conductivity of a gas or liquid mixture at one state, a "
                    "sweep of states or a CSV file of states, from component names (constants and ideal-gas "
                    "Cp(T) from the package's table by default).",
                    epilog="Examples: %(prog)s methane=0.9 ethane=0.1 --T 300 --p 5e6;  %(prog)s "
                    "methane=0.9 ethane=0.1 --T 300:400:10 --p 1e5,5e6 --csv;  %(prog)s --states states.csv "
                    "--json;  %(prog)s --list butane. Exit status: 0 done, 1 output not written or --list "
                    "found nothing, 2 bad input.")
    found.printed = []
    _state_options(found)
    _model_options(found)
    output = found.add_mutually_exclusive_group()
    for name in FORMAT_NAMES[1:]:
        output.add_argument(f"--{name}", dest="format", action=_Once, nargs=0, const=name, default=FORMAT_NAMES[0],
                            help={"json": "one JSON object per state, one per line (JSON lines)",
                                  "csv": "CSV: a header row with units, one row per state"}[name])
    found.add_argument("--list", nargs="?", const="", metavar="WORD", action=_Once,
                       help="print the package's component table (name, CAS, formula), only the rows "
                            "holding WORD (in a name, a synonym, the CAS number or the formula) if given, "
                            "and stop")
    found.add_argument("--version", action="version", version=f"%(prog)s {__version__}")
    return found


def _state_options(found: _Parser) -> None:
    once: dict[str, Any] = {"action": _Once}
    found.add_argument("components", nargs="*", metavar="NAME=FRACTION",
                       help="a component and its fraction, e.g. methane=0.9; the fractions must sum to 1 "
                            "(not 100). Quote names with spaces: 'carbon dioxide=0.1'.")
    found.add_argument("--T", metavar="K", **once,
                       help="temperature, K: a number, a comma list (300,310) or a range start:stop:step "
                            "(300:400:10, the stop included when it falls on a step); a unit after it is "
                            "converted ('27 degC', '0:100:10 degC', degF, degR)")
    state = found.add_mutually_exclusive_group()
    state.add_argument("--p", metavar="PA", **once,
                       help="pressure, Pa (the density then comes from --eos); a list or range as for --T; a "
                            "unit after it is converted ('50 bar', kPa, MPa, atm, psia)")
    state.add_argument("--rho", metavar="MOL_PER_M3", **once,
                       help="molar density, mol/m3; a list or range as for --T; a unit after it is "
                            "converted ('2 mol/L')")
    found.add_argument("--states", metavar="FILE", **once,
                       help="a CSV file of states ('-': standard input): a header row naming the columns T, "
                            "p or rho, and one column per component, of which any may be given on the "
                            "command line instead")
    found.add_argument("--basis", choices=["mole", "mass"], **once,
                       help="the fractions are mole fractions (default) or mass fractions")
    found.add_argument("--phase", choices=["gas", "liquid"], default="gas", **once,
                       help="phase (default: gas)")


def _model_options(found: _Parser) -> None:
    once: dict[str, Any] = {"action": _Once}
    found.add_argument("--eos", choices=EOS_CHOICES, default=PENG_ROBINSON, **once,
                       help="equation of state for a density from --p (default: peng-robinson; "
                            "coolprop needs CoolProp installed)")
    found.add_argument("--gas-rule", choices=GAS_RULES, default=GAS_RULES[0], **once,
                       help="the gas rule: corresponding-states (default; Ely-Hanley, any number of "
                            "components) or low-pressure (Wassiljewa-Mason-Saxena at any density, two "
                            "components present)")
    found.add_argument("--accept-poor", nargs=0, const=True, default=False, **once,
                       help="give the number of a state the package refuses, where its accuracy map measures "
                            "the method off by more than a factor of two (with a warning quoting the figure)")
    found.add_argument("--errors", choices=["raise", "coerce"], default="raise", **once,
                       help="a state that fails (refused, no density of the phase, past the limits): stop the "
                            "run naming it (raise, default), or give it as nan with its error in its warnings and "
                            "go on (coerce)")
    found.add_argument("--source", choices=list(SOURCES), default="table", **once,
                       help="where constants and Cp(T) come from: the package's table (default), "
                            "chemicals and thermo, or CoolProp (names are then CoolProp fluids)")
