"""Every published value within its tolerance (the sources are in tests/literature.py)."""
import pytest

from literature import CASES, evaluate


@pytest.mark.parametrize("case", CASES, ids=[case["id"] for case in CASES])
def test_published_value(case):
    assert evaluate(case) == pytest.approx(case["published"], rel=case["tolerance"])
