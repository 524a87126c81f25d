"""Measured mixtures on the accuracy map (docs/accuracy/mixture_points.csv): every library value
and the summary follow from the committed points without CoolProp, the points hold every
measured row, and with the `validation` extra the densities and heat capacities are CoolProp's.
Then the mixture physics any correct build obeys, on the measured systems' constants and states."""
import csv
import os

import pytest

import Conductivity
from helpers import same_bits
from validation import ACCURACY, grids, mixtures, tables
from validation.formulas import R


@pytest.fixture(scope="module")
def constants():
    return {row["fluid"]: row for row in tables.read(os.path.join(ACCURACY, "constants.csv"))}


@pytest.fixture(scope="module")
def points():
    return tables.read(os.path.join(ACCURACY, "mixture_points.csv"))


def test_every_measured_row_is_on_the_map_with_its_value_and_source(points):
    measured = mixtures.read_measured()
    assert [row["measured_row"] for row in points] == [row["measured_row"] for row in measured]
    for row, source in zip(points, measured):
        for name in ("system", "composition", "components", "x", "T_K", "p_Pa", "band", "lambda_measured",
                     "uncertainty_WmK", "source"):
            assert row[name] == source[name], (row["measured_row"], name)
    assert {row["system"] for row in points} == set(mixtures.SYSTEMS)


def test_every_library_value_is_the_installed_librarys(points, constants):
    differing = []
    for row in points:
        dense, dilute = mixtures.library_values(constants, row)
        committed_dilute = row["lambda_library_dilute"]
        if not same_bits(dense, row["lambda_library"]) or not (
                dilute is None and committed_dilute is None or same_bits(dilute, committed_dilute)):
            differing.append(row["measured_row"])
        assert same_bits(row["deviation_pct"], 100.0 * (row["lambda_library"] / row["lambda_measured"] - 1.0))
    assert differing == []


def test_the_mixture_summary_follows_from_the_points(points):
    with open(os.path.join(ACCURACY, "mixture_summary.csv"), newline="") as source:
        committed = list(csv.reader(source))
    columns = tables.MIXTURE_SUMMARY_COLUMNS
    rows = mixtures.summary_rows(points)
    assert [columns] + [[tables.cell(row.get(name)) for name in columns] for row in rows] == committed


def test_the_densities_and_heat_capacities_are_coolprops(points):
    CoolProp = pytest.importorskip("CoolProp")
    if CoolProp.__version__ != grids.COOLPROP_RELEASE:
        pytest.skip(f"the map was made with CoolProp {grids.COOLPROP_RELEASE}, not {CoolProp.__version__}")
    from validation import reference

    derived = mixtures.add_inputs([dict(row) for row in points], reference.ideal_gas_Cv_at)
    for row, again in zip(points, derived):
        assert again["rho_molm3"] == pytest.approx(row["rho_molm3"], rel=1e-9), row["measured_row"]
        committed_Cv = mixtures.split_floats(row["Cv_each_JmolK"])
        assert mixtures.split_floats(again["Cv_each_JmolK"]) == pytest.approx(committed_Cv, rel=1e-12)


# -- mixture physics, on the measured systems -------------------------------------------------------

BINARIES = [("Methane", "CarbonDioxide"), ("Benzene", "n-Hexane"), ("Methanol", "n-Hexane"), ("Benzene", "Argon")]
# (T / K, rho / (mol/m3), phase key): a dense gas, a dilute gas (about 0.3 Pa) and a liquid state.
STATES = {"dense gas": (400.0, 2000.0, 2), "dilute gas": (400.0, 1e-4, 2), "liquid": (120.0, 0.0, 1)}  # below every Tc
FRACTIONS = [0.1, 0.3, 0.5, 0.8]
CV = {"Methane": 30.4, "CarbonDioxide": 32.8, "Benzene": 107.0, "n-Hexane": 168.0, "Methanol": 40.0,
      "Argon": 1.5 * R}  # J/(mol K), ideal-gas values near 400 K; argon's is exact


def mixture(constants, names):
    obj = Conductivity.cpp_Conductivity(*mixtures.lists_of(constants, names))
    obj.set_Cv([CV[name] for name in names])
    return obj


@pytest.mark.parametrize("names", BINARIES, ids=["-".join(pair) for pair in BINARIES])
@pytest.mark.parametrize("path", list(STATES))
def test_exchanging_the_components_changes_only_rounding(constants, names, path):
    """The pair rules are symmetric: the dense gas may differ by the order of its sums, the
    binary dilute and liquid rules not at all."""
    T, rho, key = STATES[path]
    forward, backward = mixture(constants, names), mixture(constants, names[::-1])
    for x in FRACTIONS:
        a = forward.conductivity(T, rho, [x, 1.0 - x], key)
        b = backward.conductivity(T, rho, [1.0 - x, x], key)
        if path == "dense gas":
            assert b == pytest.approx(a, rel=4e-16 * 8), x
        else:
            assert same_bits(a, b), x


@pytest.mark.parametrize("names", BINARIES, ids=["-".join(pair) for pair in BINARIES])
@pytest.mark.parametrize("path", list(STATES))
def test_a_pure_composition_gives_the_pure_components_value(constants, names, path):
    T, rho, key = STATES[path]
    binary = mixture(constants, names)
    for k in (0, 1):
        pure = mixture(constants, [names[k]]).conductivity(T, rho, [1.0], key)
        x = [1.0, 0.0] if k == 0 else [0.0, 1.0]
        assert binary.conductivity(T, rho, x, key) == pytest.approx(pure, rel=4e-16 * 4), names[k]


def test_a_monatomic_partner_takes_away_the_internal_part_on_the_dense_path_only(points):
    """The measured benzene-argon gas: the dense path is far below both pure components at every
    measured composition, the dilute path between them, as the measurements are."""
    rows = [row for row in points if row["system"] == "benzene-argon"]
    pure = [row for row in rows if mixtures.is_pure(row)]
    lowest_pure = min(row["lambda_measured"] for row in pure)
    for row in rows:
        if mixtures.is_pure(row):
            continue
        assert row["lambda_measured"] > lowest_pure
        assert row["lambda_library"] < 0.85 * lowest_pure
        dilute_pure = [r["lambda_library_dilute"] for r in pure]
        assert min(dilute_pure) < row["lambda_library_dilute"] < max(dilute_pure)
