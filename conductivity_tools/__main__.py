"""Command line: the thermal conductivity of a mixture at one state.

    python -m conductivity_tools methane=0.9 ethane=0.1 --T 300 --p 5e6 --phase gas

prints the value with its unit, the density used and the correlation that answered. Bad
input gives one line on stderr and exit status 2.
"""
import argparse
import sys
import warnings
from collections.abc import Sequence
from typing import Optional

from . import __version__
from .mixture import EOS_CHOICES, Mixture

PROG = "python -m conductivity_tools"
SOURCES = {"table": Mixture.from_names, "chemicals": Mixture.from_chemicals, "coolprop": Mixture.from_coolprop}


class _BadInput(Exception):
    pass


class _Parser(argparse.ArgumentParser):
    def error(self, message: str) -> None:  # type: ignore[override]
        raise _BadInput(message)  # one line and status 2, from main(), instead of usage + message


def _parser() -> argparse.ArgumentParser:
    parser = _Parser(prog=PROG, description="Thermal conductivity of a gas or liquid mixture at one "
                     "state, from component names (constants and ideal-gas Cp(T) from the package's table "
                     "by default).", epilog="Example: %(prog)s methane=0.9 ethane=0.1 --T 300 --p 5e6")
    parser.add_argument("components", nargs="+", metavar="NAME=FRACTION",
                        help="a component and its mole fraction, e.g. methane=0.9; the fractions must sum "
                             "to 1 (not 100). Quote names with spaces: 'carbon dioxide=0.1'.")
    parser.add_argument("--T", type=float, required=True, metavar="K", help="temperature, K")
    state = parser.add_mutually_exclusive_group(required=True)
    state.add_argument("--p", type=float, metavar="PA", help="pressure, Pa (the density then comes from --eos)")
    state.add_argument("--rho", type=float, metavar="MOL_PER_M3", help="molar density, mol/m3")
    parser.add_argument("--phase", choices=["gas", "liquid"], default="gas", help="phase (default: gas)")
    parser.add_argument("--eos", choices=EOS_CHOICES, default="peng-robinson",
                        help="equation of state for a density from --p (default: peng-robinson; "
                             "coolprop needs CoolProp installed)")
    parser.add_argument("--source", choices=list(SOURCES), default="table",
                        help="where constants and Cp(T) come from: the package's table (default), "
                             "chemicals and thermo, or CoolProp (names are then CoolProp fluids)")
    parser.add_argument("--version", action="version", version=f"%(prog)s {__version__}")
    return parser


def _composition(items: Sequence[str]) -> tuple[list[str], list[float]]:
    names, fractions = [], []
    for item in items:
        name, sign, fraction = item.rpartition("=")
        if not sign or not name.strip():
            raise _BadInput(f"{item!r} is not NAME=FRACTION, e.g. methane=0.9.")
        try:
            fractions.append(float(fraction))
        except ValueError:
            raise _BadInput(f"the mole fraction in {item!r} is not a number.") from None
        if name.strip() in names:
            raise _BadInput(f"{name.strip()!r} is given twice.")
        names.append(name.strip())
    return names, fractions


def main(argv: Optional[Sequence[str]] = None) -> int:
    """Run the command line on argv (default: sys.argv[1:]); returns the exit status."""
    try:
        arguments = _parser().parse_args(argv)
        names, x = _composition(arguments.components)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            mixture = SOURCES[arguments.source](names)
            state = dict(p=arguments.p, rho=arguments.rho, phase=arguments.phase, eos=arguments.eos)
            value = mixture.conductivity(arguments.T, x, **state)
            path = mixture.path(arguments.T, x, **state)
    except (_BadInput, ValueError, TypeError, KeyError, ImportError) as error:
        message = " ".join(str(error).split())  # one line
        print(f"{PROG}: error: {message}", file=sys.stderr)
        return 2
    for warning in caught:
        print(f"{PROG}: warning: {' '.join(str(warning.message).split())}", file=sys.stderr)
    if arguments.rho is not None:
        source = "given"
    else:
        source = f"{'Peng-Robinson' if arguments.eos == 'peng-robinson' else 'CoolProp HEOS'} at {arguments.p!r} Pa"
    print(f"thermal conductivity: {value!r} W/(m K)")
    print(f"density: {path.rho!r} mol/m3 ({source})")
    print(f"path: {path.correlation}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
