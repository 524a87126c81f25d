"""python -m conductivity_tools: the value, density and path of the Python API, its options
documented, and one line with status 2 for bad input."""
import subprocess
import sys

import pytest

from conductivity_tools import Mixture


def cli(*arguments):
    return subprocess.run([sys.executable, "-m", "conductivity_tools", *arguments], capture_output=True,
                          text=True, timeout=120)


def test_prints_the_value_density_and_path_of_the_python_api():
    result = cli("methane=0.9", "ethane=0.1", "--T", "300", "--p", "5e6", "--phase", "gas")
    assert result.returncode == 0, result.stderr
    value, density, path = result.stdout.splitlines()
    gas = Mixture.from_names(["methane", "ethane"])
    assert value == f"thermal conductivity: {gas.conductivity(300.0, [0.9, 0.1], p=5e6)!r} W/(m K)"
    assert density.startswith(f"density: {gas.path(300.0, [0.9, 0.1], p=5e6).rho!r} mol/m3 (Peng-Robinson")
    assert path == "path: dense gas"
    liquid = cli("methanol=0.5", "benzene=0.5", "--T", "273.15", "--rho", "20000", "--phase", "liquid")
    assert liquid.stdout.splitlines()[2] == "path: liquid" and "(given)" in liquid.stdout


def test_help_documents_every_option_with_units():
    result = cli("--help")
    assert result.returncode == 0
    for option in ("NAME=FRACTION", "--T K", "--p PA", "--rho MOL_PER_M3", "--phase", "--eos", "--source",
                   "--version", "temperature, K", "pressure, Pa", "molar density, mol/m3"):
        assert option in result.stdout, option


@pytest.mark.parametrize("arguments, words", [
    (["methane=90", "ethane=10", "--T", "300", "--p", "5e6"], "per cent"),
    (["methan=0.9", "ethane=0.1", "--T", "300", "--p", "5e6"], "close matches: methane"),
    (["methane=0.9", "ethane=0.1", "--T", "300"], "--p --rho is required"),
    (["methane=0.9", "ethane=0.1", "--T", "300", "--p", "1e5", "--rho", "40"], "not allowed with"),
    (["methane=0.9", "ethane=0.1", "--T", "hot", "--p", "5e6"], "invalid float value: 'hot'"),
    (["methane=0.9", "ethane", "--T", "300", "--p", "5e6"], "not NAME=FRACTION"),
    (["methane=0.9", "ethane=0.1", "--T", "300", "--p", "5e6", "--phase", "solid"], "invalid choice: 'solid'"),
    (["methane=1", "--T", "-5", "--p", "5e6"], "T is -5.0"),
], ids=["per-cent", "unknown-name", "no-state", "p-and-rho", "bad-number", "no-fraction", "bad-phase",
        "negative-T"])
def test_bad_input_is_one_line_and_status_2(arguments, words):
    result = cli(*arguments)
    assert result.returncode == 2 and result.stdout == ""
    assert len(result.stderr.splitlines()) == 1 and words in result.stderr, result.stderr
