"""Mixture.evaluate over broadcast tables: bit for bit a loop over Mixture.conductivity, with Cv
set once per distinct temperature; its columns those of path(), in worker processes too. The
serial bits of workers and of Dask are held in test_workers.py."""
import warnings

import numpy as np
import pytest

import conductivity_tools
from conductivity_tools import Mixture, RangeWarning
from conductivity_tools.heat_capacity import PolingCp

NAMES = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
X = [0.85, 0.07, 0.03, 0.03, 0.02]


@pytest.fixture(scope="module")
def gas():
    return Mixture.from_names(NAMES)


ROWS = np.array([[1.0, 0, 0, 0, 0], X, [0.5, 0.2, 0.1, 0.1, 0.1], [0.2, 0.2, 0.2, 0.2, 0.2]])


COLUMN_TABLES = [  # (id, names, T, x, state): states across every region, route and density state
    ("pressures-gas", NAMES, np.array([[250.0], [300.0], [400.0]]), X, dict(p=np.array([1e3, 1e5, 4.6e6, 2e7]))),
    ("near-critical-methane", ["methane", "ethane"], np.array([[193.0], [195.0]]), [1.0, 0.0],
     dict(p=np.array([4.6e6, 5e6]))),
    ("given-rho-rows", NAMES, np.array([300.0, 350.0, 300.0, 400.0]), ROWS, dict(rho=[1e-6, 2000.0, 8000.0, 12000.0])),
    ("liquid-pressures", ["n-hexane", "n-heptane"], np.array([[280.0], [400.0]]), [0.4, 0.6],
     dict(p=np.array([1e5, 5e6]), phase="liquid")),
    ("low-pressure-rule", ["methane", "ethane"], np.array([250.0, 300.0]), [0.6, 0.4],
     dict(rho=np.array([1e-3, 10.0]), gas_rule="low-pressure")),
    ("hydrogen-map-has-its-own", ["hydrogen"], np.array([300.0, 100.0]), [1.0], dict(rho=np.array([40.0, 400.0]))),
]


@pytest.mark.parametrize("names, T, x, state", [row[1:] for row in COLUMN_TABLES],
                         ids=[row[0] for row in COLUMN_TABLES])
def test_evaluate_columns_are_the_routes_of_path(names, T, x, state):
    """evaluate(columns=True) gives per state what path() gives (the CLI's columns), and the conductivity of the
    plain call; pandas takes the table as it is."""
    mixture = Mixture.from_names(names)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        table = mixture.evaluate(T, x, columns=True, **state)
        plain = mixture.evaluate(T, x, **state)
        shape = plain.shape
        T_flat = np.broadcast_to(np.asarray(T, dtype=float), shape).ravel()
        given = "p" if "p" in state else "rho"
        options = {k: v for k, v in state.items() if k not in ("p", "rho")}
        values = np.broadcast_to(np.asarray(state[given], dtype=float), shape).ravel()
        rows = np.broadcast_to(np.asarray(x, dtype=float), shape + (len(names),)).reshape(-1, len(names))
        routes = [mixture.path(float(t), row.tolist(), **{given: float(v)}, **options)
                  for t, v, row in zip(T_flat, values, rows)]
    assert table.shape == shape and list(table) == ["conductivity", "rho", "correlation", "region", "bias",
                                                    "mean_abs", "figures_for", "state", "p90_abs",
                                                    "measured_T_min", "measured_T_max", "density_bias",
                                                    "density_mean_abs", "said", "facts", "reason"]
    assert table.conductivity.tobytes() == plain.ravel().tobytes()
    for field in ("rho", "correlation", "region", "figures_for", "state"):
        assert table[field].tolist() == [getattr(route, field) if getattr(route, field) is not None else ""
                                         for route in routes], field
    for field in ("bias", "mean_abs", "p90_abs", "measured_T_min", "measured_T_max", "density_bias",
                  "density_mean_abs"):
        assert table[field].tolist() == [getattr(r, field) for r in routes], field
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame(table)
    assert list(frame.columns) == list(table) and len(frame) == plain.size


def test_evaluate_columns_in_workers_and_of_an_empty_table(gas, small_tables_in_workers):
    T, rho = table()
    serial = gas.evaluate(T, X, rho=rho, columns=True)
    spread = gas.evaluate(T, X, rho=rho, columns=True, workers=2)
    assert all(np.array_equal(serial[name], spread[name], equal_nan=True) if serial[name].dtype.kind == "f"
               else serial[name].tolist() == spread[name].tolist() for name in serial)
    empty = gas.evaluate(np.array([]), X, rho=[], columns=True)
    assert empty.shape == (0,) and all(column.size == 0 for column in empty.values())
    with pytest.raises(TypeError, match="columns must be True or False"):
        gas.evaluate(300.0, X, rho=1.0, columns="yes")


def table():
    """1200 states: 40 distinct temperatures, each repeated, in no order."""
    rng = np.random.default_rng(7)
    T = rng.choice(np.linspace(250.0, 450.0, 40), size=1200)
    return T, rng.uniform(1e-3, 12000.0, size=1200)


@pytest.fixture
def small_tables_in_workers(monkeypatch):
    """Workers for tables of any size (by default a small table is computed in the caller)."""
    from conductivity_tools import evaluate

    monkeypatch.setattr(evaluate, "STATES_PER_WORKER_AT_LEAST", {"rho": 1, "p": 1})


class CountingCp(PolingCp):
    calls = 0

    def __call__(self, T):
        CountingCp.calls += 1
        return super().__call__(T)


def test_cv_is_set_once_per_distinct_temperature(gas):
    counted = Mixture(names=gas.names, Tc=gas.Tc, Vc=gas.Vc, Zc=gas.Zc, omega=gas.omega, M=gas.M, Tb=gas.Tb,
                      Cp=[CountingCp(f.coefficients) for f in gas._Cp])
    T, rho = table()
    CountingCp.calls = 0
    counted.evaluate(T, X, rho=rho)
    assert CountingCp.calls == len(NAMES) * len(np.unique(T))


def test_a_bad_row_or_state_fails_the_whole_table_clearly(gas):
    with pytest.raises(ValueError, match="per cent"):
        gas.evaluate([300.0, 310.0], [X, [85.0, 7.0, 3.0, 3.0, 2.0]], rho=100.0)
    with pytest.raises(ValueError, match="every T must be a positive"):
        gas.evaluate([300.0, -1.0], X, rho=100.0)
    with pytest.raises(ValueError, match="axis of 5 mole fractions"):
        gas.evaluate(300.0, [0.5, 0.5], rho=100.0)
    with pytest.raises(ValueError, match="for methane .*, carbon dioxide .*not extrapolated"):
        gas.evaluate([300.0, 1200.0], X, rho=100.0)
    # extrapolated, the Cp's range is warned, and so is 1200 K above 6 Tc of methane and of nitrogen
    with pytest.warns(RangeWarning, match="1 of 2 states: T = 1200.0 K is above 6 Tc of nitrogen"):
        with pytest.warns(RangeWarning, match="1 of 2 states: T = 1200.0 K is above 6 Tc of methane"):
            with pytest.warns(RangeWarning, match="for methane .*, carbon dioxide"):
                Mixture.from_names(NAMES, extrapolate_Cp=True).evaluate([300.0, 1200.0], X, rho=100.0)


def test_workers_refuse_cp_functions_that_cannot_travel(gas):
    local = Mixture(names=gas.names, Tc=gas.Tc, Vc=gas.Vc, Zc=gas.Zc, omega=gas.omega, M=gas.M, Tb=gas.Tb,
                    Cp=[lambda T: 40.0] * 5)
    with pytest.raises(TypeError, match="cannot be pickled"):
        local.evaluate([300.0, 310.0], X, rho=100.0, workers=2)


# -- a pandas DataFrame of states, as it stands --------------------------------------------------
def frame_of_states(pandas, by="p"):
    return pandas.DataFrame({"case": ["x", "y", "z"], "T": [300.0, 320.0, 340.0],
                             by: [5e6, 6e6, 7e6] if by == "p" else [2000.0, 2100.0, 2200.0],
                             "CO2": [0.1, 0.2, 0.15], "methane": [0.9, 0.8, 0.85]}, index=["a", "b", "c"])


@pytest.mark.parametrize("by", ["p", "rho"])
def test_evaluate_takes_a_dataframe_of_states_as_the_dask_helper_does(by):
    pandas = pytest.importorskip("pandas")
    pytest.importorskip("dask.dataframe")
    from conductivity_tools.dask import evaluate_dataframe

    gas = Mixture.from_names(["methane", "carbon dioxide"])
    frame = frame_of_states(pandas, by)
    rows = frame[["methane", "CO2"]].to_numpy()
    by_arrays = gas.evaluate(frame["T"].to_numpy(), rows, **{by: frame[by].to_numpy()})
    assert gas.evaluate(frame).tobytes() == by_arrays.tobytes()
    assert gas.evaluate(frame, columns=True).conductivity.tobytes() == by_arrays.tobytes()
    frame = frame.rename(columns={"CO2": "carbon dioxide"})
    dask = evaluate_dataframe(gas, frame, **{by: by}).compute()
    assert dask.to_numpy().tobytes() == by_arrays.tobytes()


def test_a_bad_row_of_a_dataframe_is_named_by_its_label():
    pandas = pytest.importorskip("pandas")
    gas = Mixture.from_names(["methane", "carbon dioxide"])
    liquid = pandas.DataFrame({"T": [150.0, 220.0], "p": [1e5, 1e5], "methane": [0.6, 0.6],
                               "carbon dioxide": [0.4, 0.4]}, index=["first", "second"])
    with pytest.raises(conductivity_tools.PhaseError, match=r"^row 'second' \(state 1\) \(T = 220.0 K"):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            gas.evaluate(liquid, phase="liquid")
    with pytest.warns(conductivity_tools.CoercedWarning, match=r"the first, row 'second' \(state 1\) \(T = 220.0 K"):
        with warnings.catch_warnings():  # the state at 150 K, a metastable liquid of two liquefied gases
            warnings.simplefilter("ignore", conductivity_tools.PhaseWarning)
            warnings.simplefilter("ignore", conductivity_tools.ScopeWarning)
            values = gas.evaluate(liquid, phase="liquid", errors="coerce")
    assert np.isnan(values[1]) and np.isfinite(values[0])
    short = frame_of_states(pandas)
    short.loc["c", "methane"] = 0.5
    with pytest.raises(ValueError, match=r"^row 'c' \(row 2 of x\): .*sum"):
        gas.evaluate(short)


@pytest.mark.parametrize("columns, words", [
    ({"T": [300.0], "methane": [1.0]}, "one of 'p' .* and 'rho'"),
    ({"T": [300.0], "p": [1e5], "rho": [40.0], "methane": [1.0]}, "one of 'p' .* and 'rho'"),
    ({"p": [1e5], "methane": [1.0]}, "a column 'T'"),
    ({"T": [300.0], "p": [1e5], "ethane": [1.0]}, r"a column of fractions per component \(methane, carbon dioxide"),
], ids=["no-p-or-rho", "p-and-rho", "no-T", "no-component"])
def test_a_dataframe_of_states_names_the_columns_it_lacks(columns, words):
    pandas = pytest.importorskip("pandas")
    with pytest.raises(ValueError, match=words):
        Mixture.from_names(["methane", "carbon dioxide"]).evaluate(pandas.DataFrame(columns))


def test_x_is_left_out_only_for_a_dataframe_of_states():
    with pytest.raises(TypeError, match="x is missing"):
        Mixture.from_names(["methane"]).evaluate([300.0], p=[1e5])
