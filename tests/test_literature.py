"""Every published value within its tolerance (the sources are in validation/literature.py)."""
import os
import subprocess
import sys

import pytest

from validation import DOCS, ROOT
from validation.literature import CASES, evaluate


@pytest.mark.parametrize("case", CASES, ids=[case["id"] for case in CASES])
def test_published_value(case):
    assert evaluate(case) == pytest.approx(case["published"], rel=case["tolerance"])


def test_the_spot_check_page_and_picture_are_current(tmp_path):
    pytest.importorskip("matplotlib")
    result = subprocess.run([sys.executable, "-m", "validation.spot_checks", str(tmp_path)], cwd=ROOT,
                            capture_output=True, text=True, timeout=300)
    assert result.returncode == 0, result.stderr
    from validation import pictures

    names = ["spot_checks.md"] + (["spot_checks.png"] if pictures.pinned_releases() else [])
    for name in names:  # the picture byte for byte with the matplotlib and Pillow of constraints.txt
        with open(os.path.join(DOCS, name), "rb") as committed:
            assert (tmp_path / name).read_bytes() == committed.read(), name
