"""Each state solved through the Mixture: the route (the density solved once), the conductivity
at that density, and the package's warnings the state owes."""
import math
import sys
from collections.abc import Iterator
from typing import TYPE_CHECKING, Any, NamedTuple

from ..mixture import Route
from .messages import BadInput, one_line, package_warnings, place

if TYPE_CHECKING:
    from .states import Job, State


class Result(NamedTuple):
    state: "State"
    route: Any  # the mixture's path(...): correlation, rho and maybe more fields
    conductivity: float  # W/(m K)
    warnings: list[str]


def _solve(job: "Job", state: "State") -> tuple[Any, float, list[str]]:
    options: dict[str, Any] = {"phase": job.phase, "eos": job.eos, "gas_rule": job.gas_rule,
                               "accept_poor": job.accept_poor}
    if job.basis == "mass":
        options["basis"] = "mass"
    given: dict[str, Any] = {job.density_kind: state.density}
    with package_warnings(job.shown) as found:
        route = job.mixture.path(state.T, state.x, **given, **options)
        value = job.mixture.conductivity(state.T, state.x, rho=route.rho, **options)
    return route, value, list(dict.fromkeys(found))  # path and conductivity say the same things


def results(job: "Job") -> Iterator[Result]:
    """Every state, with its warnings (the mixture says what each state owes at every call), one
    at a time; the first state the mixture refuses stops the run as bad input naming that state,
    or with ``job.errors == "coerce"`` is given as nan, its error its warning."""
    for state in job.states:
        try:
            try:
                route, value, texts = _solve(job, state)
            except ArithmeticError as error:  # a number past what a double holds, met inside the method
                raise BadInput(f"{_where(job, state)}: no finite result: the method's arithmetic at this state "
                               f"leaves the range of a double ({sys.float_info.min!r} to {sys.float_info.max!r} in "
                               f"magnitude; {type(error).__name__}: {one_line(error)}); give a state in the "
                               "method's range.") from error
            except ValueError as error:
                raise BadInput(f"{_where(job, state)}: {one_line(error)}") from error
        except BadInput as error:
            if job.errors != "coerce":
                raise
            yield Result(state, FAILED, math.nan, [f"the state failed and is given as nan (--errors coerce): {error}"])
            continue
        except (TypeError, KeyError) as error:
            raise BadInput(f"{_where(job, state)}: {one_line(error)}") from error
        yield Result(state, route, value, texts)


# The route of a state that failed (--errors coerce): no correlation, region or figures.
FAILED = Route("", math.nan, "", math.nan, math.nan, "", "failed", math.nan, math.nan, math.nan, math.nan, math.nan)


def _where(job: "Job", state: "State") -> str:
    """The state as an error names it: its place in the input, or its values for a single state."""
    return state.where or place(state.T, job.density_kind, state.density)
