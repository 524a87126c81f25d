"""Every example runs, prints or writes what it promises, and the validation page is current."""
import csv
import os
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


def test_validation_page_is_generated_from_the_literature_cases(tmp_path):
    pytest.importorskip("matplotlib")
    run("docs/make_validation.py", str(tmp_path))
    with open(os.path.join(ROOT, "docs", "validation.md")) as committed:
        assert (tmp_path / "validation.md").read_text() == committed.read()
    assert (tmp_path / "validation.png").exists()


def test_readme_example_prints_what_its_comments_say(tmp_path):
    readme = open(os.path.join(ROOT, "README.md")).read()
    code = readme.split("```python\n", 1)[1].split("```", 1)[0]
    script = tmp_path / "readme_example.py"
    script.write_text(code)
    result = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    printed = [float(line) for line in result.stdout.split()]
    assert printed == [pytest.approx(0.05457, abs=5e-6), pytest.approx(0.1608, abs=5e-5)]
