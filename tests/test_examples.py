"""Every example runs and prints or writes what it promises."""
import csv
import os
import pathlib
import re
import subprocess
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(script, *args, cwd=None):
    result = subprocess.run([sys.executable, os.path.join(ROOT, script), *args], capture_output=True,
                            text=True, timeout=600, cwd=cwd)
    assert result.returncode == 0, result.stderr
    return result.stdout


def test_quickstart_prints_both_tables_with_units():
    out = run("examples/quickstart.py")
    assert "p / bar" in out and "lambda / (mW/(m K))" in out and "lambda / (W/(m K))" in out
    methanol_benzene_half = [line for line in out.splitlines() if line.strip().startswith("0.50")]
    assert methanol_benzene_half and float(methanol_benzene_half[0].split()[1]) == pytest.approx(0.1608, rel=0.003)


def test_sweep_writes_csv_and_png(tmp_path):
    pytest.importorskip("matplotlib")
    run("examples/sweep.py", str(tmp_path))
    with open(tmp_path / "methane_co2_pressure.csv") as f:
        rows = list(csv.DictReader(f))
    values = [float(r["conductivity_W_per_m_K"]) for r in rows]
    assert len(rows) == 13 and values == sorted(values)  # conductivity rises with pressure here
    with open(tmp_path / "methanol_benzene_composition.csv") as f:
        assert len(list(csv.DictReader(f))) == 21
    assert (tmp_path / "sweeps.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_scale_out_with_processes():
    assert "processes agree with serial: True" in run("examples/scale_out.py")


def test_scale_out_on_a_local_dask_cluster():
    pytest.importorskip("dask.distributed")
    assert "dask agrees with serial: True" in run("examples/scale_out.py", "--dask")


def test_readme_example_prints_what_its_comments_say(tmp_path):
    readme = pathlib.Path(os.path.join(ROOT, "README.md")).read_text()
    blocks = [part.split("```", 1)[0] for part in readme.split("```python\n")[1:]]
    assert len(blocks) >= 2  # the companion, then the bare module
    for number, code in enumerate(blocks):
        announced = re.findall(r"print\(.*#.*?(\d+\.(\d+)) W/\(m K\)", code)  # value and its decimals
        script = tmp_path / f"readme_example_{number}.py"
        script.write_text(code)
        result = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=60)
        assert result.returncode == 0, result.stderr
        printed = [float(line) for line in result.stdout.split()]
        assert announced and printed == [pytest.approx(float(value), abs=0.5 * 10.0 ** -len(decimals))
                                         for value, decimals in announced], code


@pytest.fixture(scope="module")
def field_data(tmp_path_factory):
    """examples/field_data.py run once: its printed tables and its output folder."""
    for module in ("CoolProp", "chemicals", "thermo", "matplotlib"):  # the `field` extra
        pytest.importorskip(module)
    output_dir = tmp_path_factory.mktemp("field_data")
    return run("examples/field_data.py", str(output_dir)), output_dir


def numbers_or_words(text, wrap=float):
    """The lines of a printed table as tokens, numbers passed through wrap."""
    def token(word):
        try:
            return wrap(float(word.rstrip("%")))
        except ValueError:
            return word
    return [[token(word) for word in line.split()] for line in text.splitlines() if line.strip()]


def test_field_data_gas_follows_coolprop_and_its_densities_agree(field_data):
    _, output_dir = field_data
    with open(output_dir / "natural_gas.csv") as f:
        rows = list(csv.DictReader(f))
    assert {float(r["T_K"]) for r in rows} == {275.0, 300.0, 350.0, 400.0} and len(rows) == 4 * 21
    for r in rows:
        rho_heos, rho_pr = float(r["rho_HEOS_mol_per_m3"]), float(r["rho_PR_mol_per_m3"])
        library, coolprop = float(r["library_on_HEOS_W_per_m_K"]), float(r["CoolProp_W_per_m_K"])
        assert rho_pr == pytest.approx(rho_heos, rel=0.05)  # Peng-Robinson against the multi-fluid model
        # CoolProp's own mixture conductivity is approximate; near the dilute limit both are close
        assert library == pytest.approx(coolprop, rel=0.01 if float(r["p_bar"]) == 1.0 else 0.10)
    for T in (275.0, 300.0, 350.0, 400.0):
        isotherm = [float(r["library_on_HEOS_W_per_m_K"]) for r in rows if float(r["T_K"]) == T]
        assert isotherm == sorted(isotherm)  # a supercritical gas conducts better as it is compressed
    assert (output_dir / "field_data.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_field_data_liquid_takes_peng_robinson_and_matches_the_pure_liquid_fits(field_data):
    out, _ = field_data
    assert "it has no carbon tetrachloride" in out and "density from PR: thermo's Peng-Robinson" in out
    table, fitted = out.split("x benzene", 1)[1].split("thermo's pure-liquid correlations", 1)
    rows = [line.split() for line in table.splitlines()[1:] if line.strip()]
    assert [row[0] for row in rows] == ["0.00", "0.25", "0.50", "0.75", "1.00"]
    # CoolProp has no carbon tetrachloride: Peng-Robinson and no CoolProp value wherever it is present
    assert [(row[2], row[4]) for row in rows[:4]] == [("PR", "n/a")] * 4 and rows[4][2] == "HEOS"
    benzene = float(fitted.split(" benzene ", 1)[1].split()[0])
    carbon_tetrachloride = float(fitted.split(" carbon tetrachloride ", 1)[1].split()[0])
    assert float(rows[4][3]) == pytest.approx(benzene, rel=0.02)
    assert float(rows[4][4]) == pytest.approx(benzene, rel=0.02)  # CoolProp's pure benzene
    assert float(rows[0][3]) == pytest.approx(carbon_tetrachloride, rel=0.02)
    mixture = [float(row[3]) for row in rows]
    assert mixture == sorted(mixture)  # Filippov between the pure liquids, rising towards benzene


def test_field_data_page_is_current(field_data):
    out, _ = field_data
    with open(os.path.join(ROOT, "docs", "field_data.md")) as committed:
        page = committed.read().split("```text\n", 1)[1].split("```", 1)[0]
    printed = out.split("\nwrote ", 1)[0]
    # the last printed digit may differ with the releases of the data libraries' own dependencies
    assert numbers_or_words(page, lambda v: pytest.approx(v, rel=1e-3, abs=1e-3)) == numbers_or_words(printed)


def test_field_data_without_matplotlib_says_it_wrote_the_csv_alone(tmp_path, monkeypatch, capsys):
    for module in ("CoolProp", "chemicals", "thermo"):
        pytest.importorskip(module)
    import field_data as example  # examples/ is on the suite's path, as the script's own folder is to it

    def no_matplotlib(*args):
        raise ImportError("No module named 'matplotlib'")

    monkeypatch.setattr(example, "plot", no_matplotlib)
    example.main(str(tmp_path))
    said = capsys.readouterr().out
    assert "no plot, the CSV file only" in said and said.rstrip().endswith(f"wrote natural_gas.csv to {tmp_path}")
    assert sorted(os.listdir(tmp_path)) == ["natural_gas.csv"]
