"""--list: the rows of the package's component table that hold a word, found by the same search
as conductivity_tools.components(word)."""
import argparse

from .. import components as table
from .arguments import STATE_OPTIONS
from .messages import BadInput


def refuse_state_options(arguments: argparse.Namespace) -> None:
    """--list computes nothing: a component or a state option beside it is a mistake."""
    extra = [option for option in STATE_OPTIONS if option in getattr(arguments, "given", {})]
    if arguments.components or extra:
        given = " ".join(arguments.components + [f"--{option.replace('_', '-')}" for option in extra])
        raise BadInput(f"--list prints the component table and computes nothing; give it without {given}.")


def rows(word: str) -> list[tuple[str, str, str]]:
    """(name, CAS, formula) of the table's rows that hold word (every row for an empty word)."""
    return [(row.name, row.CAS, row.formula) for row in table.components(word or None)]
