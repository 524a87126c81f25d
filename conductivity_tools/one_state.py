"""The path from a state to a thermal conductivity: `Mixture`, a record (`record`) with its
one-state calls.

For each state it checks the inputs (`inputs`), finds the density from a pressure where asked
(`density`), hands the module Cv = Cp(T) - R and the components a rule takes (`rules`), and says
what the answer is worth (`words`, from the state's facts) before the number comes back. Where
the record's steps are its own, one compiled call does all of it and returns the facts; Python
words them, and finds only what the call left to it (never the density again). Tables of states
are `evaluate`'s.
"""
from __future__ import annotations

import math

import Conductivity

from . import _kernels, inputs, limits, record_facts, routes, scope, words
from . import density as _density
from . import state as _facts
from .answer import Route
from .errors import RefusedError
from .heat_capacity import PolingCp
from .record import MixtureRecord
from .rules import Rules

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, Callable, Literal, NamedTuple, Optional, Union, overload

    from .columns import Table
    from .types import (
        Basis,
        Composition,
        Conductivities,
        EquationOfState,
        GasRule,
        Phase,
        StateCompositions,
        States,
    )
else:
    from ._light import NamedTuple


class _State(NamedTuple):
    T: float
    x: list[float]
    key: int
    rho: float
    state: str
    notes: tuple[str, ...]
    pressure: Optional[float]  # Pa, where the route's densities have a pressure limit
    low_pressure: bool
    route: str = routes.GIVEN.map_key  # the map key of the density route taken


class Mixture(MixtureRecord):
    """A mixture: component names, the six constants of each in SI units, and their ideal-gas
    heat capacities Cp(T).

    Every argument is a keyword. Lists are in component order, one value per component.

    Parameters
    ----------
    names : sequence of str
        Component names (for messages, mappings of fractions, and ``repr``).
    Tc : sequence of float
        Critical temperatures, K.
    Vc : sequence of float
        Critical molar volumes, m3/mol (not cm3/mol).
    Zc : sequence of float
        Critical compressibility factors, -.
    omega : sequence of float
        Acentric factors, -.
    M : sequence of float
        Molar masses, kg/mol (not g/mol).
    Tb : sequence of float
        Normal boiling temperatures, K.
    Cp : sequence of callables
        Ideal-gas heat capacity at constant pressure of each component, ``Cp[i](T)`` in
        J/(mol K) with T in K, as the field's libraries give it. The mixture takes
        Cv = Cp - R itself.
    Cp_range : sequence of (float, float) or None, optional
        (Tmin, Tmax) in K over which each Cp function holds (None for a component: any T).
        A temperature outside is refused, unless `extrapolate_Cp`.
    kij : n x n nested sequence of float, optional
        Peng-Robinson binary interaction parameters for densities from a pressure; default 0.
    cas : sequence of str, optional
        CAS numbers (or CoolProp fluid names), for densities from CoolProp and the accuracy
        map's figures; default the names.
    extrapolate_Cp : bool, optional
        Accept Cp(T) extrapolated past `Cp_range`, with a `RangeWarning` at every such call;
        default False: such a temperature is a ValueError.

    Raises
    ------
    ValueError
        Lists of unequal length; Tc, Vc, Zc, M or Tb not positive and finite; omega not
        finite; M above 1 kg/mol (g/mol given); Vc above 1e-2 m3/mol (cm3/mol given); two
        components of the same six constants (one substance twice).
    TypeError
        A Cp that is not callable.

    Notes
    -----
    The constants are read-only: build a new Mixture to change one. One Mixture may be used
    from several threads; its calls take turns on the module's object.
    """

    _own_attributes = MixtureRecord._own_attributes | {"_rules", "_solvers", "_one_state", "_words",
                                                        "_one_state_conductivity", "_one_state_at_density"}

    def _prepare(self) -> None:
        c = self._constants
        self._rules = Rules(self._names, c)
        self._solvers = {route.name: (_density.route_solver(route, c["Tc"], c["Vc"], c["Zc"], c["omega"], self._kij),
                                      _density.route_density(route))  # what each route keeps, and its density
                         for route in routes.FROM_PRESSURE}
        self._one_state = self._compiled_one_state()
        self._words = words.StateWords(self._names, self._cas, c["Tc"], c["Tb"], c["Vc"])
        own_steps = all(getattr(type(self), step) is getattr(Mixture, step) for step in _STATE_STEPS)
        self._one_state_conductivity = self._one_state.conductivity if own_steps else None
        self._one_state_at_density = self._one_state.conductivity_at_density if own_steps else None

    def _compiled_one_state(self) -> Any:
        """The compiled one-state call: the facts of any state, and `conductivity` from a pressure
        or at a density in one call into C++ (its Cv compiled where every Cp is a PolingCp). A
        subclass that overrides a step of a state (`_STATE_STEPS`) always goes the Python way."""
        c = self._constants
        n = len(self._names)
        polynomials = None
        if all(type(function) is PolingCp for function in self._Cp):
            polynomials = _kernels.PolingCp([function.coefficients for function in self._Cp], [0.0] * n,
                                            [math.inf] * n)
        facts = record_facts.of_components(self._cas, self._names)
        return _kernels.OneState(c["Tc"], c["Vc"], c["Zc"], c["omega"], c["M"], c["Tb"], self._kij, polynomials,
                                 [-math.inf if span is None else span[0] for span in self._Cp_range],
                                 [math.inf if span is None else span[1] for span in self._Cp_range],
                                 facts.pop("not_for"), limits.COMPILED, **facts)

    @property
    def model(self) -> Conductivity.cpp_Conductivity:
        """The Conductivity.cpp_Conductivity this mixture built (once) and drives; its Cv is set on every call, so
        nothing written to it changes a result."""
        return self._rules.model

    # -- one state --------------------------------------------------------------------------
    def mole_fractions(self, x: Composition, basis: Basis = "mole") -> list[float]:
        """The checked mole fractions of a composition: a sequence in component order or a
        mapping from component name to fraction, of mole or (``basis="mass"``) mass fractions."""
        return inputs.composition(x, self._names, self._constants["M"], basis)

    def density(self, T: float, x: Composition, *, p: float, phase: Phase = "gas",
                eos: EquationOfState = "peng-robinson", basis: Basis = "mole") -> _density.Density:
        """The molar density of the phase asked for at T (K) and p (Pa), its root and phase
        checked: a `Density` (rho in mol/m3, what the state is, and notes where the phase is not
        the stable one).

        Raises
        ------
        PhaseError
            The phase has no density at the state; the message names the one that has.
        """
        inputs.phase_key(phase)
        return self._density(inputs.temperature(T), self.mole_fractions(x, basis), inputs.pressure(p), phase,
                             inputs.choice("eos", eos, inputs.EOS_CHOICES))

    def _density(self, T: float, x: list[float], p: float, phase: Phase, eos: str) -> _density.Density:
        solver, density = self._solvers[eos]  # eos checked by the caller
        return density(solver, T, p, x, phase, self._cas, self._constants["Tc"])

    def _state(self, T: Any, x: Composition, p: Any, rho: Any, phase: Phase, eos: EquationOfState, basis: Basis,
               gas_rule: GasRule) -> _State:
        key = inputs.phase_key(phase)
        eos = inputs.choice("eos", eos, inputs.EOS_CHOICES)
        low_pressure = inputs.choice("gas_rule", gas_rule, inputs.GAS_RULES) == "low-pressure"
        by_pressure = inputs.one_of(p, rho)
        T = inputs.temperature(T)
        x = self.mole_fractions(x, basis)
        if not by_pressure:
            return _State(T, x, key, inputs.density(rho), "given", (), None, low_pressure)
        p = inputs.pressure(p)
        found = self._density(T, x, p, phase, eos)
        route = routes.named(eos)
        return _State(T, x, key, found.rho, found.state, found.notes, None if route.pressure_limit is None else p,
                      low_pressure, route.map_key)

    def _facts(self, state: _State, Cv: Sequence[float]) -> _facts.Facts:
        """The facts of a state whose density and Cv (J/(mol K)) are found."""
        return _facts.of_codes(*self._one_state.facts(state.T, state.rho, state.x, state.key, list(Cv),
                                                      state.pressure, state.low_pressure))

    def _worded(self, state: _State, facts: _facts.Facts) -> words.Notes:
        return self._words.notes(facts, state.T, state.key, state.pressure, state.rho, state.x, state.route)

    def _notes(self, state: _State, Cv: Sequence[float]) -> words.Notes:
        return self._worded(state, self._facts(state, Cv))

    def _announce(self, state: _State, Cv_notes: list[str], found: words.Notes, stacklevel: int) -> None:
        words.announce(stacklevel + 1, state.notes, Cv_notes + found.range, found.scope)

    def _refused(self, state: _State, facts: _facts.Facts, found: words.Notes, accept_poor: bool) -> words.Notes:
        """The notes of a state, refused where the map measures the method off by more than a
        factor of two there (`RefusedError`), or with the number asked for, with a note of it."""
        if not facts.flags & _REFUSED:
            return found
        phase = "liquid" if state.key == 1 else "gas"
        if not accept_poor:
            raise RefusedError(words.refused(facts, state.T, phase, self._names, self._cas, state.x))
        return words.Notes(found.scope + [words.refused_note(facts, state.T, phase, self._names, self._cas, state.x)],
                           found.range)

    def _answer(self, T: Any, x: Any, p: Any, rho: Any, key: int, phase: str, found: tuple[Any, ...],
                accept_poor: bool = False) -> float:
        """The answer of a state the compiled call found something remarkable about (`found`:
        its value, density, facts): its facts worded, and where the call left it the value found
        from the call's density. The call took T, p or rho and x as plain numbers."""
        value, found_rho, code, notes, number, flags, region, route, components = found
        if not flags & _NOT_SCOPE_ONLY:
            taken = routes.GIVEN.map_key if p is None else _COMPILED_KEY
            sentences = self._words.scope_only((flags, region, route, components), key, taken, x)
            if sentences is not None:  # only scope notes, the same for every state of these facts
                words.announce(3, scope=sentences, worded=True)
                return value
        T = float(T)
        x = [float(xi) for xi in x]
        if p is not None:
            p = float(p)
            density = _density.checked((found_rho, code, notes, number), T, p, phase)
            state = _State(T, x, key, density.rho, density.state, density.notes, p, False, _COMPILED_KEY)
        else:
            state = _State(T, x, key, float(rho), "given", (), None, False)
        if flags & _facts.NO_CV:
            Cv, Cv_notes = self._Cv_and_notes(T, key)
            facts = self._facts(state, Cv)
        else:
            Cv_notes, facts = [], _facts.of_codes(flags, region, route, components)
        self._announce(state, Cv_notes, self._refused(state, facts, self._worded(state, facts), accept_poor),
                       stacklevel=3)
        if flags & _facts.LEFT_TO_PYTHON:
            return self._rules.value(state.T, state.rho, state.x, state.key, self._Cv_and_notes(T, key)[0], False)
        return value

    def conductivity(self, T: float, x: Composition, *, p: Optional[float] = None, rho: Optional[float] = None,
                     phase: Phase = "gas", eos: EquationOfState = "peng-robinson", basis: Basis = "mole",
                     gas_rule: GasRule = "corresponding-states", accept_poor: bool = False) -> float:
        """Thermal conductivity of the mixture at one state.

        Parameters
        ----------
        T : float
            Temperature, K.
        x : sequence of float, or mapping from component name to float
            Mole fractions (or mass fractions with ``basis="mass"``), one per component in
            component order, or by name (any spelling the table takes; missing names are 0);
            summing to 1 within 1e-6 (not per cent; never normalised for you).
        p : float, optional
            Pressure, Pa; the density then comes from the equation of state `eos`, its root
            that of `phase`, checked.
        rho : float, optional
            Molar density, mol/m3 (not kg/m3, not mol/L). Give exactly one of p and rho.
        phase : {"gas", "liquid"}
            The module's phase key: 2 for "gas", 1 for "liquid"; with p, also the phase whose
            density is taken.
        eos : {"peng-robinson", "coolprop"}
            Equation of state for a density from p: Peng-Robinson with the mixture's kij
            (default 0), or CoolProp's HEOS backend (CoolProp must be installed).
        basis : {"mole", "mass"}
            Whether x holds mole or mass fractions (converted with the record's M).
        gas_rule : {"corresponding-states", "low-pressure"}
            The gas rule: the module's own choice (the dilute rule below 1 Pa, Ely-Hanley above),
            or the low-pressure rule (Wassiljewa with Mason-Saxena) at any density, for a gas of
            at most two components at low density.
        accept_poor : bool
            Give the number of a state the companion refuses (`RefusedError`: the accuracy map
            measures the method off by more than a factor of two there), with a ScopeWarning
            quoting the measured figure; default False.

        Returns
        -------
        float
            Thermal conductivity, W/(m K): bit for bit the module's value for the same
            constants, Cv = Cp(T) - R and density.

        Raises
        ------
        ValueError
            Bad fractions, a non-positive T or p, a negative rho, an unknown phase, eos, basis or
            gas_rule, a gas's T outside a Cp range or Cp below 2.5 R (a liquid takes no Cp), more
            than two components present on a two-component rule; `PhaseError` where the phase has no density at (T, p); `RangeError`
            past the states the companion takes (T from 0.1 to 1e5 K, p up to 1e12 Pa), where the
            Peng-Robinson density's arithmetic fails, or where the rule has no finite value;
            `RefusedError` where the accuracy map measures the method off by more than a factor
            of two (pure helium and gases of half helium or more from about 219 K up, helium-3 and
            other isotopologues as their parents at the same reduced temperature, and in helium's
            near-critical band; methanol vapour near its critical point; liquid water, heavy water,
            ammonia, formamide, hydrogen chloride and helium; conductivity_tools/refusals.csv lists
            them), unless `accept_poor`.
        TypeError
            Neither or both of p and rho; x not a sequence or mapping of numbers; a truth value
            (True, False) for a number.

        Warns
        -----
        PhaseWarning
            The density is of a metastable phase, or the state lies inside the two-phase envelope.
        RangeWarning
            Cp extrapolated on request; a liquid above a component's Tc; a state far outside the
            method's range (T below 0.2 or above 6 Tc, p above 1e8 Pa, a gas on the dense rule
            denser than any liquid).
        ScopeWarning
            A component, mixture or region the method is not for, with the map's figure.
        """
        one_state = self._one_state_conductivity
        if accept_poor is not False:  # the default passes at no cost on the path of one call
            accept_poor = inputs.flag("accept_poor", accept_poor)
        key = 2 if phase is _GAS else 1 if phase is _LIQUID else 0
        if (key and one_state is not None and (rho is None) is not (p is None)
                and (eos is _PENG_ROBINSON or (type(eos) is str and eos == _PENG_ROBINSON))
                and (basis is _MOLE or (type(basis) is str and basis == _MOLE))
                and (gas_rule is _CORRESPONDING or (type(gas_rule) is str and gas_rule == _CORRESPONDING))):
            value = one_state(T, p, x, key) if rho is None else self._one_state_at_density(T, rho, x, key)
            if value.__class__ is float:  # nothing remarkable: the Python path's bits, in one call
                return value
            if value is not None:  # the facts worded, and what the call left found from them
                return self._answer(T, x, p, rho, key, phase, value, accept_poor)
        state = self._state(T, x, p, rho, phase, eos, basis, gas_rule)
        Cv, Cv_notes = self._Cv_and_notes(state.T, state.key)
        facts = self._facts(state, Cv)
        self._announce(state, Cv_notes, self._refused(state, facts, self._worded(state, facts), accept_poor),
                       stacklevel=2)
        return self._rules.value(state.T, state.rho, state.x, state.key, Cv, state.low_pressure)

    if not TYPE_CHECKING:  # (T, x, p=...) and (T, x, rho=...) answered in C where the call has nothing to say
        conductivity = _kernels.OneStateMethod(conductivity)

    def path(self, T: float, x: Composition, *, p: Optional[float] = None, rho: Optional[float] = None,
             phase: Phase = "gas", eos: EquationOfState = "peng-robinson", basis: Basis = "mole",
             gas_rule: GasRule = "corresponding-states", accept_poor: bool = False) -> Route:
        """The route of the answer at a state: the correlation, the density it is given, the
        accuracy map's region and its figures there. Arguments as for `conductivity`; warns as it
        does.

        Returns
        -------
        Route
            ``correlation``: "liquid" (Sato-Riedel with the Filippov rule), "dilute gas"
            (Wassiljewa with Mason-Saxena, where the ideal-gas pressure R rho T is below 1 Pa or
            by request) or "dense gas" (Ely-Hanley corresponding states); ``rho``: the molar
            density, mol/m3 (give it back as ``rho=`` to compute without solving it again);
            ``region``, ``bias``, ``mean_abs`` and ``figures_for``: the map's region of the state
            and its figures there, per cent; ``state``: what the density route found.
        """
        accept_poor = inputs.flag("accept_poor", accept_poor)
        state = self._state(T, x, p, rho, phase, eos, basis, gas_rule)
        Cv, Cv_notes = self._Cv_and_notes(state.T, state.key)
        facts = self._facts(state, Cv)
        self._announce(state, Cv_notes, self._refused(state, facts, self._worded(state, facts), accept_poor),
                       stacklevel=2)
        route, region = facts.correlation, facts.region
        if route != "dense gas" and len(self._names) > 2:
            self._rules.present(state.x, route)  # more than two present on a two-component rule: the error
        figure = scope.state_figure(region, state.route, self._cas, self._names, state.x, route == "dense gas")
        return Route(route, state.rho, region, figure.bias, figure.mean_abs,
                     words.figures_for(figure, state.T), state.state, figure.p90_abs, *figure.T_range,
                     figure.density_bias, figure.density_mean_abs)

    # -- many states ------------------------------------------------------------------------
    if TYPE_CHECKING:
        @overload
        def evaluate(self, T: States, x: Optional[StateCompositions] = None, *, p: Optional[States] = None,
                     rho: Optional[States] = None, phase: Phase = "gas", eos: EquationOfState = "peng-robinson",
                     basis: Basis = "mole", gas_rule: GasRule = "corresponding-states",
                     workers: int = 1, threads: int = 1,
                     progress: Optional[Union[bool, Callable[[int, int], object]]] = None,
                     columns: Literal[False] = False, accept_poor: bool = False,
                     errors: Literal["raise", "coerce"] = "raise") -> Conductivities: ...

        @overload
        def evaluate(self, T: States, x: Optional[StateCompositions] = None, *, p: Optional[States] = None,
                     rho: Optional[States] = None, phase: Phase = "gas", eos: EquationOfState = "peng-robinson",
                     basis: Basis = "mole", gas_rule: GasRule = "corresponding-states",
                     workers: int = 1, threads: int = 1,
                     progress: Optional[Union[bool, Callable[[int, int], object]]] = None,
                     columns: Literal[True], accept_poor: bool = False,
                     errors: Literal["raise", "coerce"] = "raise") -> Table: ...

    def evaluate(self, T: States, x: Optional[StateCompositions] = None, *, p: Optional[States] = None,
                 rho: Optional[States] = None, phase: Phase = "gas", eos: EquationOfState = "peng-robinson",
                 basis: Basis = "mole", gas_rule: GasRule = "corresponding-states",
                 workers: int = 1, threads: int = 1,
                 progress: Optional[Union[bool, Callable[[int, int], object]]] = None,
                 columns: bool = False, accept_poor: bool = False,
                 errors: Literal["raise", "coerce"] = "raise") -> Union[Conductivities, Table]:
        """Thermal conductivity over many states, broadcast as numpy broadcasts.

        Parameters
        ----------
        T : float or array_like, or a pandas DataFrame of states
            Temperatures, K; or, given alone (no x, p or rho), a DataFrame with a column ``T``
            (K), a column ``p`` (Pa) or ``rho`` (mol/m3), and a column of fractions per
            component (named by any spelling the table takes; other columns are left alone),
            one state per row, as `conductivity_tools.dask.evaluate_dataframe` reads a
            partition; an error names the row by its label.
        x : array_like or mapping
            One composition (shape (n,), or a mapping from name to fraction) for every state, or
            one row of fractions per state (shape (..., n), broadcast with T and p or rho); a
            pandas DataFrame's columns named after the components, and a pandas Series labelled
            by them, are read by name. pandas objects of states (T, p, rho, a DataFrame's rows)
            must share one index: numpy pairs them by position, so different indexes are refused.
        p, rho : float or array_like
            Pressures (Pa) or molar densities (mol/m3): exactly one of them.
        phase, eos, basis, gas_rule
            As for `conductivity`, one for every state.
        workers : int
            Worker processes (any integer, numpy's too; at most the number of CPUs; a table too
            small to gain from them is computed here); each builds its own model from the constants and takes contiguous
            ranges of the states. The Cp functions and the mixture's class must pickle and be
            importable by a fresh interpreter (those of ``from_names``, ``from_chemicals`` and
            ``from_coolprop`` are; a lambda, or a class of an interactive session, is not). The
            workers are always started fresh (spawn), so a script needs the
            ``if __name__ == "__main__":`` guard. For the Cp functions of ``from_names`` the
            compiled loop needs no interpreter, and `threads` is the cheaper way to use cores;
            workers are for Cp functions that run in Python (thermo's, CoolProp's, a user's),
            whose Cv a single process tabulates once per distinct temperature.
        threads : int
            Threads of the compiled loop (1 to 1024, any integer), in this process (and in each worker):
            each thread has its own copy of the model and takes a contiguous range of each
            chunk of states; the result is bit for bit that of ``threads=1``. The interpreter
            lock is released while they run, and Ctrl-C stops them within milliseconds.
            Densities from pressures are found in Python, one state at a time, before the
            loop: there threads gain little, and workers more.
        progress : None, True or callable
            None (default): no report. A callable ``progress(done, total)`` is called with the
            count of states done after each chunk (about 65536 states per thread, or each
            worker's range), ending with ``done == total``. True draws a tqdm bar on stderr
            (tqdm must be installed: an ImportError otherwise).
        columns : bool
            False (default): the conductivities alone. True: a `Table` of the columns the
            command line writes per state - ``conductivity`` and the fields of `path`'s Route
            (``rho``, ``correlation``, ``region``, ``bias``, ``mean_abs``, ``figures_for``,
            ``state``, ``p90_abs``, ``measured_T_min``, ``measured_T_max``, ``density_bias``,
            ``density_mean_abs``) - and what each state's call says (``said``: the short names of
            the kinds of warning it owes, comma-separated, "" for none; ``facts``: its compiled
            facts' flags), each a 1-d array over the states in flat (C) order of the broadcast
            shape (``Table.shape``), and ``reason`` (see `errors`); ``pandas.DataFrame(table)``
            takes it as it is. Made from
            what the compiled loop found; the values are those of `path` state by state.
        accept_poor : bool
            As for `conductivity`: a table with a refused state fails (`RefusedError`, naming the
            first and the count) unless True, which gives every number with one ScopeWarning.
        errors : {"raise", "coerce"}
            "raise" (default): a state that fails fails the whole table, naming it. "coerce": a
            state that fails (refused, a phase with no density there, a T or p past the limits
            the companion takes, more than two present on a two-component rule, no finite value)
            is NaN, the other states' numbers are as ever, and one `CoercedWarning` counts the
            failures by reason (as ``pandas.to_numeric(errors="coerce")``); with ``columns=True``
            the column ``reason`` says why each failed ("" where it did not).

        Returns
        -------
        numpy.ndarray
            Thermal conductivity, W/(m K), of the broadcast shape of T, p or rho, and x without
            its last axis: bit for bit a loop over `conductivity`. With ``columns=True``, a
            `Table`.

        Notes
        -----
        Needs numpy. Checks are those of `conductivity`; a state that fails fails the whole
        table, naming it (unless ``errors="coerce"``); every kind of warning a state's call
        gives, the table gives once, with the number of states that owe it and the words of the
        first of them.
        """
        from .evaluate import evaluate as evaluate_states

        return evaluate_states(self, T, x, p=p, rho=rho, phase=phase, eos=eos, basis=basis, gas_rule=gas_rule,
                               workers=workers, threads=threads, progress=progress, columns=columns,
                               accept_poor=accept_poor, errors=errors)


# The steps of a state that the compiled one-state call stands in for.
_STATE_STEPS = ("_state", "_density", "_notes", "_announce", "_Cv_and_notes", "_Cp_range_notes", "Cp", "mole_fractions",
                "_compiled_one_state", "_facts", "_worded", "_answer")
# The facts after which a state owes more than the scope notes its facts alone decide.
_NOT_SCOPE_ONLY = _facts.NO_CV | _facts.LEFT_TO_PYTHON | _facts.STATE["density_note"] | _facts.STATE["refused"]
_REFUSED = _facts.STATE["refused"]
# The one-state call's arguments it takes as they are: the interned "gas" and "liquid", the defaults.
_GAS, _LIQUID = "gas", "liquid"
_PENG_ROBINSON = Mixture.conductivity.__kwdefaults__["eos"]
_COMPILED_KEY = routes.named(_PENG_ROBINSON).map_key  # the compiled one-state call's route (the default)
_MOLE = Mixture.conductivity.__kwdefaults__["basis"]
_CORRESPONDING = Mixture.conductivity.__kwdefaults__["gas_rule"]
