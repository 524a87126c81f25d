"""A record of the user's own names is built and used without a close-match search: a name the
table lacks is only looked up (the search's message would be thrown away), while from_names still
offers close matches for a misspelt table name."""
import difflib
import warnings

import pytest

from conductivity_tools import Mixture, ScopeWarning
from conductivity_tools.components import UnknownComponentError
from conductivity_tools.heat_capacity import PolingCp


@pytest.fixture
def no_close_match_search(monkeypatch):
    def searched(*args, **kwargs):
        raise AssertionError("a close-match search ran")

    monkeypatch.setattr(difflib, "get_close_matches", searched)


def own_record(names):
    n = len(names)
    return dict(names=names, Tc=[300.0 + k for k in range(n)], Vc=[2e-4] * n, Zc=[0.28] * n, omega=[0.1] * n,
                M=[0.05] * n, Tb=[200.0 + k for k in range(n)], Cp=[PolingCp([4.0, 0.0, 0.0, 0.0, 0.0])] * n)


def test_the_users_own_names_build_and_answer_without_a_close_match_search(no_close_match_search):
    names = ["my fluid A", "Methan", "refrigerant-X", "oil cut 3"]  # one close to a table name
    mixture = Mixture(**own_record(names))
    by_order = mixture.conductivity(250.0, [0.25] * 4, rho=10.0)
    by_name = mixture.conductivity(250.0, {name: 0.25 for name in names}, rho=10.0)
    assert by_order == by_name
    with warnings.catch_warnings():  # both boil below 250 K: liquefied gases' notes
        warnings.simplefilter("ignore", ScopeWarning)
        liquid = mixture.conductivity(250.0, {"my fluid A": 0.5, "Methan": 0.5}, rho=1e4, phase="liquid")
    assert liquid > 0.0


def test_a_misspelt_table_name_still_gets_its_close_matches():
    with pytest.raises(UnknownComponentError, match="close matches: methane"):
        Mixture.from_names(["methan"])
