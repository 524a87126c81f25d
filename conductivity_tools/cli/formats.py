"""The output formats, in one table: text, JSON lines and CSV, each for the results of a run (its
text piece by piece, as the states are computed) and for the component listing."""
import csv
import io
import json
import math
from collections.abc import Iterable, Iterator, Sequence
from typing import Any, Callable, NamedTuple

from ..routes import GIVEN, named, taken
from .limits import CONDUCTIVITY_UNIT, ROUTE_UNITS, UNITS
from .solve import Result
from .states import Job

LISTING_COLUMNS: tuple[str, ...] = ("name", "CAS", "formula")

def _extra_fields(route: Any) -> dict[str, Any]:
    """The route's fields after the correlation and the density, under their own names."""
    fields = route._asdict() if hasattr(route, "_asdict") else {}
    return {name: value for name, value in fields.items() if name not in ("correlation", "rho")}


def _density_source(job: Job, density: float) -> str:
    return GIVEN.label if job.density_kind == "rho" else f"{named(job.eos).label} at {density!r} Pa"


# -- text -------------------------------------------------------------------------------------
def _text(job: Job, results: Iterable[Result]) -> Iterator[str]:
    """Three lines per state (value, density, path), under a line naming the state when there are
    several, a blank line between states (its warnings go to stderr: Format.warnings_on_stderr).
    The route's further fields are for --json and --csv."""
    for index, result in enumerate(results):
        state, lines = result.state, []
        if job.state_count > 1:
            composition = ", ".join(f"{n}={xi!r}" for n, xi in zip(job.mixture.names, state.x))
            lines.append(f"T = {state.T!r} K, {job.density_kind} = {state.density!r} "
                         f"{UNITS[job.density_kind]}, {composition}")
        lines += [f"thermal conductivity: {result.conductivity!r} {CONDUCTIVITY_UNIT}",
                  f"density: {result.route.rho!r} mol/m3 ({_density_source(job, state.density)})",
                  f"path: {result.route.correlation}"]
        yield ("\n" if index else "") + "\n".join(lines) + "\n"  # a blank line before each state but the first


def _text_listing(rows: Sequence[Sequence[str]]) -> str:
    table = [LISTING_COLUMNS, *rows]
    widths = [max(len(row[i]) for row in table) for i in range(len(LISTING_COLUMNS))]
    return "".join("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip() + "\n" for row in table)


# -- JSON lines -------------------------------------------------------------------------------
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
                           "source": taken(job.density_kind == "p", job.eos).name},
                   "path": route.correlation})
    for name, value in _extra_fields(route).items():
        record[name if name not in record else f"path_{name}"] = value
    record["warnings"] = result.warnings
    return record


def _json(job: Job, results: Iterable[Result]) -> Iterator[str]:
    return (json.dumps(_finite(_record(job, result)), default=str) + "\n" for result in results)


def _json_listing(rows: Sequence[Sequence[str]]) -> str:
    return "".join(json.dumps(dict(zip(LISTING_COLUMNS, row))) + "\n" for row in rows)


# -- CSV --------------------------------------------------------------------------------------
def _csv_text(rows: Sequence[Sequence[Any]]) -> str:
    buffer = io.StringIO()
    csv.writer(buffer, lineterminator="\n").writerows(rows)
    return buffer.getvalue()


def _csv(job: Job, results: Iterable[Result]) -> Iterator[str]:
    """The header (the route's fields as the first state has them), then a row per state."""
    extras: list[str] = []
    for index, result in enumerate(results):
        state, fields = result.state, _extra_fields(result.route)
        if not index:
            extras = list(fields)
            yield _csv_text([_csv_header(job, extras)])
        yield _csv_text([[state.T] + ([state.density] if job.density_kind == "p" else []) + list(state.x)
                         + [result.conductivity, result.route.rho, result.route.correlation]
                         + [fields.get(name, "") for name in extras] + ["; ".join(result.warnings)]])


def _csv_header(job: Job, extras: Sequence[str]) -> list[str]:
    fraction = f"({job.basis} fraction)"
    return (["T (K)"] + (["p (Pa)"] if job.density_kind == "p" else [])
            + [f"{name} {fraction}" for name in job.mixture.names]
            + [f"conductivity ({CONDUCTIVITY_UNIT})", "rho (mol/m3)", "path"]
            + [f"{name} ({ROUTE_UNITS[name]})" if name in ROUTE_UNITS else name for name in extras] + ["warnings"])


def _csv_listing(rows: Sequence[Sequence[str]]) -> str:
    return _csv_text([LISTING_COLUMNS, *rows])


class Format(NamedTuple):
    results: Callable[[Job, Iterable[Result]], Iterator[str]]  # a run's states, piece by piece
    listing: Callable[[Sequence[Sequence[str]]], str]  # --list: rows of LISTING_COLUMNS
    warnings_on_stderr: bool  # a state's warnings said on stderr (else they are fields of its record)


FORMATS: dict[str, Format] = {"text": Format(_text, _text_listing, True), "json": Format(_json, _json_listing, False),
           "csv": Format(_csv, _csv_listing, False)}
