"""A table says of each state what the state's own call says: the same kinds of warning (once,
counted), the same failures, and per state a column of what its call says. Its facts are those
the compiled loop wrote beside each conductivity (the one-state call's own facts): a chunk
crosses into C++ twice, and nothing of the table asks the one-state object or a private method
of Mixture."""
import ast
import pathlib
import re
import warnings

import numpy as np
import pytest

import conductivity_tools
from conductivity_tools import Mixture, _kernels, table_loop
from helpers import caught

MIXTURES = [["methane", "carbon dioxide"], ["nitrogen", "argon"], ["ethane", "propane", "n-butane"]]


def random_states(names, count, seed):
    """States of both phases, both gas rules, from pressures and at densities, one composition
    each (a pure component now and then): T 60-700 K, p 1 kPa-100 MPa, rho 1e-3-3e4 mol/m3."""
    rng = np.random.default_rng(seed)
    for _ in range(count):
        x = rng.dirichlet(np.ones(len(names))).tolist()
        if rng.random() < 0.15:
            x = [1.0] + [0.0] * (len(names) - 1)
        how = {"phase": "liquid" if rng.random() < 0.4 else "gas",
               "gas_rule": "low-pressure" if rng.random() < 0.3 else "corresponding-states"}
        if rng.random() < 0.5:
            how["p"] = float(10.0 ** rng.uniform(3.0, 8.0))
        else:
            how["rho"] = float(10.0 ** rng.uniform(-3.0, 4.5))
        yield float(rng.uniform(60.0, 700.0)), x, how


def categories(given):
    return {type(w.message).__name__ for w in given}


@pytest.mark.parametrize("names", MIXTURES, ids=["-".join(names) for names in MIXTURES])
def test_a_one_state_table_warns_and_fails_as_the_state_s_call(names):
    """160 random states per mixture (480 in all): every category of warning the call gives, the
    table of that one state gives; where the call fails the table fails with its error and text."""
    mixture = Mixture.from_names(names, extrapolate_Cp=True)
    for T, x, how in random_states(names, 160, seed=len(names) * 7 + len(names[0])):
        table_how = {k: [v] if k in ("p", "rho") else v for k, v in how.items()}
        one, said_by_one = caught(lambda: mixture.conductivity(T, x, **how))
        table, said_by_table = caught(lambda: mixture.evaluate([T], x, **table_how))
        where = (T, x, how)
        if isinstance(one, Exception):
            assert type(table) is type(one) and str(one) in str(table), where
            continue
        assert not isinstance(table, Exception), (where, table)
        assert np.array_equal(np.asarray([one]), table, equal_nan=True), where
        assert categories(said_by_table) == categories(said_by_one), where


def test_a_liquid_above_a_component_s_Tc_gets_its_RangeWarning_from_evaluate():
    mixture = Mixture.from_names(["methane", "carbon dioxide"])
    with pytest.warns(conductivity_tools.ScopeWarning, match="2 of 2 states: (Methane|Carbon dioxide) is a liquefied gas"):
        with pytest.warns(conductivity_tools.RangeWarning, match="2 of 2 states: A liquid above the critical "
                                                                 r"temperature of methane \(190.56 K\)") as given:
            values = mixture.evaluate([235.1, 220.0], [0.6, 0.4], p=2.6e7, phase="liquid")
    assert np.isnan(values).all()
    assert {w.filename for w in given} == {__file__}  # each said at the caller's line
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        table = mixture.evaluate([235.1, 220.0], [0.6, 0.4], p=2.6e7, phase="liquid", columns=True)
    assert all("liquid_above_Tc" in said.split(",") for said in table.said.tolist())


def _kinds_said_by(mixture, T, x, how):
    """The short names of the kinds a state's call warns, read from its warnings' texts."""
    _, given = caught(lambda: mixture.conductivity(T, x, **how))
    return [str(w.message) for w in given]


def test_the_said_column_picks_out_the_states_each_warning_is_about():
    """A gas table crossing the near-critical region and the high densities: the states `said`
    marks with a kind are the states whose own calls warn of it, and the table's warning counts them."""
    mixture = Mixture.from_names(["methane", "ethane"])
    T = np.repeat(np.linspace(200.0, 320.0, 9), 8)
    rho = np.tile(np.geomspace(100.0, 3.5e4, 8), 9)
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        table = mixture.evaluate(T, [0.5, 0.5], rho=rho, columns=True)
    texts = [str(w.message) for w in given]
    marks = {"near_critical": "near the critical point", "past_any_liquid": "denser than any liquid",
             "near_critical_band": "in the near-critical band"}
    seen = 0
    for kind, words in marks.items():
        marked = [kind in said.split(",") for said in table.said.tolist()]
        by_state = [any(words in text for text in _kinds_said_by(mixture, t, [0.5, 0.5], {"rho": r}))
                    for t, r in zip(T.tolist(), rho.tolist())]
        assert marked == by_state, kind
        if any(marked):
            seen += 1
            assert sum(text.startswith(f"{sum(marked)} of {T.size} states") and words in text for text in texts) == 1
    assert seen >= 2
    quiet = [said == "" for said in table.said.tolist()]
    assert quiet == [not _kinds_said_by(mixture, t, [0.5, 0.5], {"rho": r}) for t, r in zip(T.tolist(), rho.tolist())]
    assert table.facts.dtype == np.uint32 and (table.facts[np.array(quiet)] & table_loop.STATE["near_critical"] == 0).all()


class Untouchable:
    def __getattr__(self, name):
        raise AssertionError(f"the table asked the one-state object for {name}")


def test_a_chunk_crosses_twice_and_never_asks_the_one_state_object(monkeypatch):
    """Three chunks from pressures: per chunk one compiled density call and one conductivity call
    with its facts; the mixture's one-state object is never asked."""
    mixture = Mixture.from_names(["methane", "ethane", "helium"])
    x = [0.6, 0.39, 0.01]  # helium's trace: a scope note on every state, from the compiled path
    T, p = np.linspace(250.0, 400.0, 30), np.geomspace(1e5, 1e7, 30)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        expected = mixture.evaluate(T, x, p=p)
    calls = []
    conductivities, densities = _kernels.conductivities, table_loop.densities
    monkeypatch.setattr(_kernels, "conductivities", lambda *a, **k: calls.append("conductivities") or
                        conductivities(*a, **k))
    monkeypatch.setattr(table_loop, "densities", lambda *a, **k: calls.append("densities") or densities(*a, **k))
    monkeypatch.setattr(table_loop, "STATES_PER_CHUNK_FROM_PRESSURE", 10)
    monkeypatch.setattr(mixture, "_one_state", Untouchable())
    with pytest.warns(conductivity_tools.ScopeWarning, match="of 30 states: The method is not for helium") as said:
        got = mixture.evaluate(T, x, p=p)
    # one note for each region's figure, counting together every state
    counts = [int(re.match(r"(\d+) of 30", str(w.message)).group(1)) for w in said if "not for helium" in str(w.message)]
    assert sum(counts) == 30
    assert got.tobytes() == expected.tobytes()
    assert calls == ["densities", "conductivities"] * 3


def test_no_module_calls_a_private_member_of_a_mixture():
    """Outside mixture.py, no module of the package reads `mixture._...` (the table path's hooks are gone)."""
    package = pathlib.Path(conductivity_tools.__file__).parent
    found = []
    for path in sorted(package.rglob("*.py")):
        if path.name == "mixture.py":
            continue
        for node in ast.walk(ast.parse(path.read_text())):
            if (isinstance(node, ast.Attribute) and re.fullmatch(r"_[a-z]\w*", node.attr)
                    and "mixture" in ast.unparse(node.value)):
                found.append(f"{path.name}:{node.lineno}")
    assert not found
    assert not any(hasattr(Mixture, hook) for hook in ("_regions_of", "_refused_of", "_denser_than_any_liquid",
                                                       "_facts_at"))


# -- errors="coerce": NaN where a state fails, the others' numbers, one warning that counts them ----
COERCED = [  # (id, names, T, x, state, the reason of each state: "" where it answers)
    ("refused", ["helium", "nitrogen"], [200.0, 300.0, 400.0], [0.5, 0.5], dict(p=101325.0), ["", "refused", "refused"]),
    ("no-liquid", ["methane", "carbon dioxide"], [150.0, 220.0, 160.0], [0.6, 0.4], dict(p=1e5, phase="liquid"),
     ["", "no_phase", ""]),
    ("past-the-limits", ["methane"], [300.0, 1e6, 350.0, 300.0], [1.0], dict(p=[1e5, 1e5, 1e5, 1e13]),
     ["", "range", "", "range"]),
    ("three-present-on-the-liquid-rule", ["n-hexane", "n-heptane", "n-octane"], [300.0, 310.0],
     np.array([[0.0, 0.4, 0.6], [0.2, 0.3, 0.5]]), dict(rho=6000.0, phase="liquid"), ["", "two_components"]),
    ("no-finite-value", ["methane"], 300.0, [1.0], dict(rho=[1.0, 1e30, 2.0]), ["", "no_finite_value", ""]),
]


@pytest.mark.parametrize("names, T, x, state, reasons", [row[1:] for row in COERCED], ids=[row[0] for row in COERCED])
def test_coerce_gives_NaN_where_a_state_fails_and_the_others_exact_numbers(names, T, x, state, reasons):
    mixture = Mixture.from_names(names)
    with pytest.raises(ValueError):  # the default: the table fails
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            mixture.evaluate(T, x, **state)
    values, given = caught(lambda: mixture.evaluate(T, x, errors="coerce", **state))
    table, _ = caught(lambda: mixture.evaluate(T, x, errors="coerce", columns=True, **state))
    assert table.reason.tolist() == reasons
    failing = np.array(reasons) != ""
    assert np.isnan(values[failing]).all() and np.array_equal(table.conductivity, values, equal_nan=True)
    shape = values.shape
    T_all = np.broadcast_to(np.asarray(T, dtype=float), shape)
    rows = np.broadcast_to(np.asarray(x, dtype=float), shape + (len(names),))
    given_name = "p" if "p" in state else "rho"
    values_given = np.broadcast_to(np.asarray(state[given_name], dtype=float), shape)
    options = {k: v for k, v in state.items() if k != given_name}
    for k in np.flatnonzero(~failing).tolist():
        one, _ = caught(lambda: mixture.conductivity(float(T_all[k]), rows[k].tolist(),
                                                     **{given_name: float(values_given[k])}, **options))
        assert np.array_equal([one], [values[k]], equal_nan=True), k
    for k in np.flatnonzero(failing).tolist():  # each failing state's own call fails
        one, _ = caught(lambda: mixture.conductivity(float(T_all[k]), rows[k].tolist(),
                                                     **{given_name: float(values_given[k])}, **options))
        assert isinstance(one, ValueError), k
    coerced = [str(w.message) for w in given if w.category is conductivity_tools.CoercedWarning]
    assert {w.filename for w in given} == {__file__}  # each said at the caller's line
    assert len(coerced) == 1 and coerced[0].startswith(f"{int(failing.sum())} of {failing.size} states failed")
    first = int(np.flatnonzero(failing)[0])
    assert f"state {first}" in coerced[0]


def test_coerce_names_states_by_their_place_in_the_table_in_workers_too(monkeypatch):
    import conductivity_tools.evaluate as evaluate_module

    monkeypatch.setattr(evaluate_module, "STATES_PER_WORKER_AT_LEAST", {"rho": 1, "p": 1})
    mixture = Mixture.from_names(["methane", "carbon dioxide"])
    T = np.full(40, 150.0)
    T[37] = 220.0  # no liquid there at 1 bar: in the last of the workers' ranges
    serial, said = caught(lambda: mixture.evaluate(T, [0.6, 0.4], p=1e5, phase="liquid", errors="coerce"))
    spread, said_spread = caught(lambda: mixture.evaluate(T, [0.6, 0.4], p=1e5, phase="liquid", errors="coerce",
                                                          workers=2))
    assert np.array_equal(serial, spread, equal_nan=True) and np.isnan(serial).sum() == 1
    assert [str(w.message) for w in said] == [str(w.message) for w in said_spread]
    assert any("state 37 (T = 220.0 K" in str(w.message) for w in said)
    with pytest.raises(conductivity_tools.PhaseError, match=r"^state 37 \(T = 220.0 K"):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            mixture.evaluate(T, [0.6, 0.4], p=1e5, phase="liquid", workers=2)


def test_errors_takes_raise_or_coerce():
    with pytest.raises(ValueError, match="errors"):
        Mixture.from_names(["methane"]).evaluate(300.0, [1.0], p=1e5, errors="ignore")


NEW_KIND = r'''
import warnings
import numpy as np
from conductivity_tools import words
from conductivity_tools.state import STATE

def dense_kind(facts, record, place):  # a new note: any state on the dense-gas rule
    return ["the state is on the dense-gas rule"] if facts.correlation == "dense gas" else []

words.RANGE_KINDS += (("on_the_dense_rule", "range", STATE["not_for"] | STATE["monatomic"], dense_kind),)
words.KINDS = words.SCOPE_KINDS + words.RANGE_KINDS + words.RULE_KINDS
from conductivity_tools import Mixture

mixture = Mixture.from_names(["nitrogen", "argon"])
with warnings.catch_warnings(record=True) as one:
    warnings.simplefilter("always")
    mixture.conductivity(300.0, [0.5, 0.5], rho=1000.0)
with warnings.catch_warnings(record=True) as table:
    warnings.simplefilter("always")
    found = mixture.evaluate([300.0, 300.0], [0.5, 0.5], rho=[1000.0, 1e-6], columns=True)
print(any("on the dense-gas rule" in str(w.message) for w in one))
print([str(w.message) for w in table if "on the dense-gas rule" in str(w.message)])
print(found.said.tolist())
'''


def test_a_new_kind_of_note_reaches_tables_with_no_edit_of_the_table_code():
    """A kind added to words.KINDS (its words and the facts that may owe it) is said by the state's call and,
    counted, by the table, and named in the said column: run in a child interpreter, the kind added before the
    table code is imported."""
    import subprocess
    import sys

    result = subprocess.run([sys.executable, "-c", NEW_KIND], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    said_by_one, said_by_table, column = result.stdout.splitlines()
    assert said_by_one == "True"
    assert said_by_table == "['1 of 2 states: The state is on the dense-gas rule (the first of them).']"
    assert "on_the_dense_rule" in column.split("'")[1] and "on_the_dense_rule" not in column.split("'")[3]


def test_a_note_of_some_states_counts_the_states_whose_own_call_says_it():
    """Water in some states, hydrogen in others, near the critical point or not: the table says each note any
    state's call says, and its count is the number of states whose own call says those words (the figure it
    quotes aside: a table quotes the first state's, where each state's call quotes its own at its fractions)."""
    mixture = Mixture.from_names(["methane", "water", "hydrogen"])
    x = np.array([[0.9, 0.1, 0.0], [0.95, 0.05, 0.0], [0.8, 0.0, 0.2], [1.0, 0.0, 0.0], [0.7, 0.0, 0.3]])
    T, p = np.array([400.0, 410.0, 420.0, 192.0, 300.0]), np.array([1e5, 1e5, 1e5, 4.6e6, 1e5])
    values, said_by_table = caught(lambda: mixture.evaluate(T, x, p=p))
    said_by_states = [[str(w.message) for w in caught(lambda: mixture.conductivity(t, row.tolist(), p=q))[1]]
                      for t, row, q in zip(T.tolist(), x, p.tolist())]
    def unquoted(text):
        return re.sub(r": the accuracy map reads .*$", "", text)

    said_by_states = [{unquoted(text) for text in said} for said in said_by_states]
    counted = {}  # the words of one state each table note stands for, and its count
    for note in (str(w.message) for w in said_by_table):
        count, joint, rest = re.match(r"(\d+) of 5 states(: | are )(.*)", note).groups()
        words = unquoted(rest if joint == ": " else "The state is " + rest)
        counted[words] = counted.get(words, 0) + int(count)
    assert counted == {text: sum(text in said for said in said_by_states)
                       for text in {text for said in said_by_states for text in said}}
    assert any("not for water" in note for note in counted) and any("not for hydrogen" in note for note in counted)
    assert any("near-critical band" in note for note in counted)
