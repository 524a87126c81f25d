"""An isotope or isotopologue the map does not measure takes its parent's class, figures and refusals, at the
same reduced temperature: helium-3 is refused where helium-4's reference, scaled to its mass, shows the method
off by more than a factor of two; a compound the map measures itself keeps its own."""
import math
import warnings

import pytest

from conductivity_tools import Mixture, RefusedError, ScopeWarning, components, isotopes, scope


def quiet(call, *args, **kwargs):
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        value = call(*args, **kwargs)
    return value, [str(w.message) for w in given if issubclass(w.category, ScopeWarning)]


@pytest.mark.parametrize("name, parent", [
    ("helium-3", "helium"), ("deuterium", "hydrogen"), ("deuterium hydride", "hydrogen"),
    ("deuterium oxide", "water"), ("trideuteroammonia", "ammonia")])
def test_the_tables_isotopologues_find_their_parent_by_formula(name, parent):
    row = components.components(name)[0]
    found = isotopes.parent(row.CAS, name)
    assert found is not None and found.name == parent and row.formula in found.reason


def test_no_row_of_common_isotopes_has_a_parent_and_the_hand_lists_parents_are_in_the_table():
    rows = components.components()
    plain = [row for row in rows if isotopes.common_formula(row.formula) is None and row.CAS not in isotopes.HAND]
    assert len(plain) > 1000 and all(isotopes.parent(row.CAS, row.name) is None for row in plain)
    table = {row.CAS for row in rows}
    assert all(parent in table and cas not in table for cas, (parent, _) in isotopes.HAND.items())


def test_a_callers_own_record_of_tritium_is_hydrogens_by_its_cas_number():
    hydrogen = Mixture.from_names(["hydrogen"])
    Cp, span = components.heat_capacity("hydrogen")  # a stand-in: the figures do not depend on it
    tritium = Mixture(names=["tritium"], Tc=[40.44], Vc=[5.75e-5], Zc=[0.305], omega=[-0.2], M=[0.00603], Tb=[25.0],
                      Cp=[Cp], Cp_range=[span], cas=["10028-17-8"])
    assert scope.not_for("10028-17-8", "tritium") == "quantum"
    route, said = quiet(tritium.path, 300.0, [1.0], p=1e5)
    own, _ = quiet(hydrogen.path, 300.0, [1.0], p=1e5)
    assert (route.bias, route.mean_abs) == (own.bias, own.mean_abs)
    assert "hydrogen's own figures, for its isotopologue tritium" in route.figures_for
    assert any("not for tritium (quantum)" in text for text in said)


def _helium_4_scaled(T, p, M3):
    """Helium-3's dilute-gas conductivity from helium-4's reference correlation: the same pair
    potential, so lambda goes as M^-1/2 at the same T (kinetic theory)."""
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    return CoolProp.PropsSI("L", "T", T, "P", p, "Helium") * math.sqrt(CoolProp.PropsSI("M", "Helium") / M3)


@pytest.mark.parametrize("T", [200.0, 300.0, 500.0, 1000.0])
def test_helium_3_is_refused_where_it_reads_more_than_twice_helium_4_scaled_to_its_mass(T):
    mixture = Mixture.from_names(["helium-3"])
    forced, _ = quiet(mixture.conductivity, T, [1.0], p=1e5, accept_poor=True)
    assert forced / _helium_4_scaled(T, 1e5, mixture._constants["M"][0]) > 2.0
    for call in (mixture.conductivity, mixture.path):
        with pytest.raises(RefusedError, match=r"helium-3 as a gas from \d+ K up, as for helium, whose isotopologue"):
            quiet(call, T, [1.0], p=1e5)


@pytest.mark.parametrize("T", [20.0, 50.0, 100.0, 130.0])
def test_helium_3_below_its_bound_is_told_helium_4s_figure_and_holds_it(T):
    mixture = Mixture.from_names(["helium-3"])
    route, _ = quiet(mixture.path, T, [1.0], p=1e5)
    value, _ = quiet(mixture.conductivity, T, [1.0], p=1e5)
    deviation = 100.0 * (value / _helium_4_scaled(T, 1e5, mixture._constants["M"][0]) - 1.0)
    assert route.figures_for.startswith("helium's own figures, for its isotopologue helium-3")
    assert abs(deviation) <= 2.0 * route.mean_abs + 3.0


def test_the_bound_is_the_parents_at_the_same_reduced_temperature():
    helium, helium_3 = (scope.refusal(components.CAS[n], n, "gas") for n in ("helium", "helium-3"))
    Tc = {n: components.COMPONENTS[n][0] for n in ("helium", "helium-3")}
    assert helium_3.inherited and not helium.inherited
    assert helium_3.T_from / Tc["helium-3"] == pytest.approx(helium.T_from / Tc["helium"], rel=1e-12)


@pytest.mark.parametrize("name, path, T, p, quoted", [
    # measured itself: its own refusal
    ("deuterium oxide", "liquid", 300.0, 1e5, "deuterium oxide as a liquid: it reads 0.27 to 0.49 times"),
    # not measured: its parent's
    ("trideuteroammonia", "liquid", 250.0, 1e6, "as for ammonia, whose isotopologue it is"),
    ("helium-3", "liquid", 2.0, 1e5, "as for helium, whose isotopologue it is"),
])
def test_a_measured_compound_keeps_its_own_refusal_and_another_takes_its_parents(name, path, T, p, quoted):
    mixture = Mixture.from_names([name])
    with pytest.raises(RefusedError) as raised:
        quiet(mixture.conductivity, T, [1.0], p=p, phase=path)
    assert quoted in str(raised.value)


def test_a_measured_compound_keeps_its_own_figures():
    route, _ = quiet(Mixture.from_names(["deuterium oxide"]).path, 700.0, [1.0], p=1e5)
    assert route.figures_for.startswith("deuterium oxide's own figures")
