"""The companion's errors and warning categories, all importable from the package's top.

Every warning of the companion is a `ConductivityWarning`; filter by the subclass:

- `RangeWarning`: an input used outside the range it holds over (Cp(T) extrapolated by request,
  a state far outside what the method and the density route hold);
- `PhaseWarning`: the density is of a phase that is not the stable one at the state;
- `ScopeWarning`: a component, a mixture or a region that the method is not for, with the
  accuracy map's figure for that case;
- `CoercedWarning`: states of a table that failed, given as NaN on request (errors="coerce").
"""
import sys
import warnings

from .components import UnknownComponentError


class ConductivityWarning(UserWarning):
    """Base class of the companion's warnings."""


class RangeWarning(ConductivityWarning):
    """A state outside what an input is good for: Cp(T) extrapolated past its fitted range on
    request, a liquid above a component's critical temperature, or a state far outside what the
    method and the density route hold."""


class PhaseWarning(ConductivityWarning):
    """The density is that of a metastable phase, or the state lies inside the two-phase
    envelope of the mixture."""


class ScopeWarning(ConductivityWarning):
    """A component, mixture or state the method is not for; the message gives the accuracy
    map's measured figure for the case."""


class CoercedWarning(ConductivityWarning):
    """States of a table that failed (a refusal, a phase with no density, a state past the
    companion's limits, ...) were given as NaN, as asked with ``errors="coerce"``; the message
    counts them by reason and quotes the first of each."""


class PhaseError(ValueError):
    """The phase asked for has no density at the state; the message names the phase that has."""


class RefusedError(ValueError):
    """A state where the accuracy map measures the method off by more than a factor of two (it
    reads above twice or below half the reference there): pure helium and helium-rich gases at
    ordinary temperatures, liquid water, heavy water, ammonia and helium. The message names the
    measured figure and the keyword, ``accept_poor=True``, that gives the number anyway (with a
    ScopeWarning quoting the same figure)."""


class RangeError(ValueError):
    """A state beyond what the companion computes: a temperature or pressure past the limits it
    takes, one at which the Peng-Robinson density's arithmetic fails, or one at which the rule
    has no finite conductivity. The message names the state and the limit."""


def warn_each_time(message: str, category: type, stacklevel: int = 1) -> None:
    """Warn at the caller's line `stacklevel` frames up, every time: unlike `warnings.warn`, the
    default filter does not show a message only once per line, so that each state of a loop
    that needs a word gets it. "ignore", "error" and the other filters still apply."""
    frame = sys._getframe(stacklevel)
    module = frame.f_globals.get("__name__", "<string>")
    warnings.warn_explicit(message, category, frame.f_code.co_filename, frame.f_lineno, module=module,
                           registry=None)


__all__ = ["ConductivityWarning", "RangeWarning", "PhaseWarning", "ScopeWarning", "CoercedWarning", "PhaseError",
           "RangeError",
           "RefusedError",
           "UnknownComponentError", "warn_each_time"]
