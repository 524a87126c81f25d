"""A CSV file of states (--states): its header row, the rows under it, and their cells."""
import contextlib
import csv
import re
import sys
from collections.abc import Sequence

from .. import units, words
from .messages import BadInput

# "T (degC)", "p [bar]", "methane (mole fraction)"
UNIT_SUFFIX: "re.Pattern[str]" = re.compile(r"\s*(?:\(([^()]*)\)|\[([^\[\]]*)\])\s*$")
STATE_COLUMNS: tuple[str, ...] = ("T", "p", "rho")
FRACTION_UNITS: tuple[str, ...] = ("mole fraction", "mass fraction")


def read_rows(path: str) -> tuple[str, list[str], list[tuple[int, list[str]]]]:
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


def column_name(column: str) -> str:
    """The name of a column without its unit: "T (K)" is T, "methane (mole fraction)" methane;
    a component's name that ends in brackets of its own ("R-1234ze(E)") is kept whole."""
    return split_column(column)[0]


def split_column(column: str) -> tuple[str, "str | None"]:
    """A column's name and the unit in brackets after it, None for none or for a fraction
    column's (a fraction needs no conversion)."""
    match = UNIT_SUFFIX.search(column)
    if match is None:
        return column.strip(), None
    name, unit = column[:match.start()].strip(), (match[1] if match[1] is not None else match[2]).strip()
    if name in STATE_COLUMNS:
        return name, unit
    return (name, None) if unit in FRACTION_UNITS else (column.strip(), None)


def column_units(raw: Sequence[str], label: str) -> dict[str, str]:
    """The unit of each state column that names one ("T (degC)": T in degC), checked."""
    found = {}
    for column in raw:
        name, unit = split_column(column)
        if unit is not None:
            try:
                units.check_unit(name, unit)
            except units.UnitRefused as error:
                raise BadInput(f"line 1 of {label}: column {column.strip()!r}: {words.unit_refused(error)}.") from None
            found[name] = unit
    return found


def same_name(name: str) -> str:
    """A name as compared for repeats: blanks collapsed, any case."""
    return " ".join(name.split()).casefold()


def refuse_repeated_name(name: str, names: Sequence[str]) -> None:
    for earlier in names:
        if same_name(earlier) == same_name(name):
            raise BadInput(f"{earlier!r} and {name!r} name the same component; give each component once.")


def check_header(header: Sequence[str], label: str, basis: str, raw: Sequence[str]) -> None:
    """Every column named once, not both p and rho, fraction columns of the basis asked for."""
    if any(not column for column in header):
        raise BadInput(f"line 1 of {label}: a column has no name; name every column (T, p or rho, components).")
    for index, column in enumerate(header):
        try:
            refuse_repeated_name(column, header[:index])
        except BadInput as error:
            raise BadInput(f"line 1 of {label}: {error}") from None
    if "p" in header and "rho" in header:
        raise BadInput(f"line 1 of {label}: columns p and rho both given; give one of them.")
    wrong = "mass fraction" if basis == "mole" else "mole fraction"
    for column in raw:
        match = UNIT_SUFFIX.search(column)
        if match is not None and wrong in (match[1], match[2]):
            raise BadInput(f"line 1 of {label}: column {column.strip()!r} holds {wrong}s, but the basis is "
                           f"{basis}; give --basis {wrong.split()[0]}.")


def cells(row: Sequence[str], header: Sequence[str], line: int, label: str,
          column_units: "dict[str, str] | None" = None) -> dict[str, float]:
    """A row's numbers by column, those of a column with a unit in SI (`column_units`)."""
    if len(row) != len(header):
        raise BadInput(f"line {line} of {label}: {len(row)} cells, but the header names {len(header)} columns.")
    found = {}
    for column, cell in zip(header, row):
        try:
            found[column] = units.to_si(column, (column_units or {}).get(column), units.number(cell))
        except ValueError:
            raise BadInput(f"line {line} of {label}: the {column} cell {cell!r} is not a number"
                           f"{words.number_hint(cell)}.") from None
    return found
