"""The density routes as one table (conductivity_tools.routes): a state is quoted the accuracy
map's figures of the route its density came by, a word or map key the table does not hold fails
where it is used (it was once quoted CoolProp's figures), and the command line, the map and the
package's figure file name the same routes."""
import csv
import importlib.util
import json
import warnings

import pytest

from conductivity_tools import Mixture, RangeWarning, cli, routes, scope
from validation import table_figures

TABLE_FIGURES = scope.TABLE_FIGURES
needs_coolprop = pytest.mark.skipif(importlib.util.find_spec("CoolProp") is None, reason="needs CoolProp")
METHANE = {"cas": ["74-82-8"], "names": ["methane"], "x": [1.0]}
AIR_LIKE = {"cas": ["7727-37-9", "7782-44-7"], "names": ["nitrogen", "oxygen"], "x": [0.79, 0.21]}


def quietly(call):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return call()


def figure_rows():
    with open(TABLE_FIGURES, newline="") as source:
        return [row for row in csv.DictReader(source) if row["kind"] != "member"]


# "coolprop" and "peng-robinson" are eos= words, not map keys: the two vocabularies do not mix.
@pytest.mark.parametrize("key", ["srk", "", "CP", "coolprop", "peng-robinson", "given"])
@pytest.mark.parametrize("state", [METHANE, AIR_LIKE], ids=["pure", "mixture"])
def test_a_map_key_of_no_route_raises_rather_than_being_quoted_another_routes_figures(key, state):
    with pytest.raises(KeyError):
        scope.state_figure("moderate-density", key, state["cas"], state["names"], state["x"])
    with pytest.raises(KeyError, match="no density route has the map key"):
        routes.mapped(key)


# "given" names the route of a density given, which eos= does not take; "pr" is a map key.
@pytest.mark.parametrize("eos", ["srk", "PR", "pr", "given", "Peng-Robinson", None, 1])
@pytest.mark.parametrize("call", [
    lambda m, eos: m.conductivity(300.0, [0.9, 0.1], p=5e6, eos=eos),
    lambda m, eos: m.path(300.0, [0.9, 0.1], p=5e6, eos=eos),
    lambda m, eos: m.density(300.0, [0.9, 0.1], p=5e6, eos=eos),
    lambda m, eos: m.evaluate([300.0, 310.0], [0.9, 0.1], p=5e6, eos=eos),
    lambda m, eos: routes.taken(True, eos),
], ids=["conductivity", "path", "density", "evaluate", "routes.taken"])
def test_an_eos_word_of_no_route_is_refused_by_every_entry(call, eos):
    mixture = Mixture.from_names(["methane", "ethane"])
    with pytest.raises(ValueError, match="eos must be one of 'peng-robinson', 'coolprop', not "):
        call(mixture, eos)


def test_the_command_line_refuses_an_eos_of_no_route_and_offers_every_route(capsys):
    assert cli.main(["methane=1", "--T", "300", "--p", "5e6", "--eos", "given"]) == 2
    message = capsys.readouterr().err
    assert all(repr(word) in message or word in message for word in routes.EOS_CHOICES), message


def test_every_route_has_the_maps_figures_and_the_map_no_route_the_table_lacks():
    rows = figure_rows()
    assert {row["route"] for row in rows} == {route.map_key for route in routes.ROUTES}
    present = {(row["kind"], row["path"], row["route"], row["region"]) for row in rows}
    for route in routes.ROUTES:
        for path in ("gas", "liquid"):
            assert ("all", path, route.map_key, "all") in present, (route, path)
    # The map is made by these routes, in the order of its columns, and its page names each.
    assert table_figures.ROUTES == [route.map_key for route in routes.ROUTES]
    assert set(table_figures.ROUTE_NAMES) == set(table_figures.ROUTES)


def own_figure_of(fluid, path, key, region):
    """The committed figure row of a fluid's own states on a route."""
    return next(row for row in figure_rows() if row["kind"] == "fluid" and row["name"] == fluid
                and row["path"] == path and row["route"] == key and row["region"] == region)


@pytest.mark.parametrize("route", [pytest.param(routes.GIVEN, id="given"),
                                   pytest.param(routes.PENG_ROBINSON, id="peng-robinson"),
                                   pytest.param(routes.COOLPROP, id="coolprop", marks=needs_coolprop)])
def test_a_state_is_quoted_the_figures_of_the_route_its_density_came_by(route):
    methane = Mixture.from_names(["methane"])
    given = {"rho": 2000.0} if route is routes.GIVEN else {"p": 5e6, "eos": route.name}
    told = quietly(lambda: methane.path(300.0, [1.0], **given))
    row = own_figure_of("methane", "gas", route.map_key, told.region)
    assert (told.bias, told.mean_abs, told.density_bias) == (
        float(row["bias_pct"]), float(row["mean_abs_pct"]), float(row["density_bias_pct"]))
    assert route.map_label in told.figures_for
    table = quietly(lambda: methane.evaluate([300.0], [1.0], columns=True, **given))
    assert table["bias"].tolist() == [told.bias] and table["figures_for"].tolist() == [told.figures_for]


@needs_coolprop
def test_the_routes_figures_differ_where_the_map_measured_them_apart():
    # Methane at 300 K, 5e6 Pa: the two routes' committed figures differ in their density part,
    # so a route quoted another's would show here.
    methane = Mixture.from_names(["methane"])
    found = {eos: quietly(lambda eos=eos: methane.path(300.0, [1.0], p=5e6, eos=eos)) for eos in routes.EOS_CHOICES}
    assert found["peng-robinson"].density_bias != found["coolprop"].density_bias


@pytest.mark.parametrize("route", [pytest.param(routes.PENG_ROBINSON, id="peng-robinson"),
                                   pytest.param(routes.COOLPROP, id="coolprop", marks=needs_coolprop)])
def test_a_pressure_past_a_routes_limit_is_warned_of_on_that_route_alone(route):
    methane = Mixture.from_names(["methane"])
    p = 2e8  # Pa: past Peng-Robinson's 1e8, within CoolProp's methane (1e9)
    for call in (lambda: methane.conductivity(400.0, [1.0], p=p, eos=route.name),
                 lambda: methane.evaluate([400.0, 410.0], [1.0], p=p, eos=route.name)):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            call()
        past = [w for w in caught
                if issubclass(w.category, RangeWarning) and "densities are good for" in str(w.message)]
        limited = route.pressure_limit is not None and p > route.pressure_limit
        assert bool(past) == limited, [str(w.message) for w in caught]


@pytest.mark.parametrize("route", [pytest.param(routes.PENG_ROBINSON, id="peng-robinson"),
                                   pytest.param(routes.COOLPROP, id="coolprop", marks=needs_coolprop)])
def test_the_command_line_names_the_route_of_its_density(route, capsys):
    arguments = ["methane=1", "--T", "300", "--p", "5e6", "--eos", route.name]
    assert cli.main(arguments) == 0
    assert f"({route.label} at 5000000.0 Pa)" in capsys.readouterr().out
    assert cli.main(arguments + ["--json"]) == 0
    assert json.loads(capsys.readouterr().out)["rho"]["source"] == route.name
    assert cli.main(["methane=1", "--T", "300", "--rho", "2000", "--json"]) == 0
    assert json.loads(capsys.readouterr().out)["rho"]["source"] == routes.GIVEN.name



def test_a_route_the_table_gains_before_the_map_has_its_figures_is_refused_at_its_figures(monkeypatch):
    # A new row (here Peng-Robinson's functions under another word, with no pressure limit, as
    # CoolProp's row has none) computes its numbers at once; its figures are not CoolProp's.
    from conductivity_tools import inputs

    new = routes.PENG_ROBINSON._replace(name="srk", label="SRK", map_key="srk", map_label="SRK density",
                                        pressure_limit=None, compiled=False)
    monkeypatch.setitem(routes._BY_NAME, "srk", new)
    monkeypatch.setattr(routes, "FROM_PRESSURE", routes.FROM_PRESSURE + (new,))
    monkeypatch.setattr(inputs, "EOS_CHOICES", inputs.EOS_CHOICES + ("srk",))
    methane = Mixture.from_names(["methane"])
    value = quietly(lambda: methane.conductivity(300.0, [1.0], p=5e6, eos="srk"))
    assert value == quietly(lambda: methane.conductivity(300.0, [1.0], p=5e6))
    assert quietly(lambda: methane.evaluate([300.0], [1.0], p=5e6, eos="srk")).tolist() == [value]
    with pytest.raises(KeyError, match="'srk'"):
        quietly(lambda: methane.path(300.0, [1.0], p=5e6, eos="srk"))
    with pytest.raises(KeyError, match="'srk'"):
        quietly(lambda: methane.evaluate([300.0], [1.0], p=5e6, eos="srk", columns=True))


def test_a_route_naming_no_function_of_density_fails_when_a_mixture_is_built(monkeypatch):
    broken = routes.COOLPROP._replace(name="srk", map_key="srk", solver="srk_states")
    monkeypatch.setattr(routes, "FROM_PRESSURE", routes.FROM_PRESSURE + (broken,))
    with pytest.raises(LookupError, match="'srk' names 'srk_states', which is no function of density"):
        Mixture.from_names(["methane"])


@pytest.mark.parametrize("change, words", [
    (lambda row: row, None),
    (lambda row: row._replace(pressure_limit=5e7), "which the compiled facts do not judge"),
    (lambda row: row._replace(map_key="pr"), "share a word or a map key"),
    (lambda row: row._replace(name="coolprop"), "share a word or a map key"),
], ids=["a new route", "a pressure limit the facts do not judge", "a map key taken twice", "a word taken twice"])
def test_a_table_of_routes_the_facts_cannot_hold_is_refused(change, words):
    table = routes.ROUTES + (change(routes.COOLPROP._replace(name="srk", map_key="srk")),)
    if words is None:
        routes._held(table)
    else:
        with pytest.raises(ValueError, match=words):
            routes._held(table)
