"""What a Mixture keeps cannot be corrupted: Cv written to its model, threads sharing one CoolProp
mixture, a subclass through pickle and copy, and compositions by name or by mass giving the
list's value."""
import copy
import pickle
import warnings

import pytest

from conductivity_tools import Mixture
from helpers import coolprop, run_in_threads


def junk_Cv_on_the_model():
    mixture = Mixture.from_names(["methane", "ethane"])
    before = mixture.conductivity(300.0, [0.9, 0.1], p=5e6)
    mixture.model.set_Cv([1.0, 1e6])
    assert mixture.conductivity(300.0, [0.9, 0.1], p=5e6) == before


def mapping_composition():
    mixture = Mixture.from_names(["methane", "ethane"])
    by_list = mixture.conductivity(300.0, [0.9, 0.1], p=5e6)
    assert mixture.conductivity(300.0, {"methane": 0.9, "ethane": 0.1}, p=5e6) == by_list


def mass_composition():
    mixture = Mixture.from_names(["methane", "ethane"])
    x, M = [0.9, 0.1], mixture.M
    total = x[0] * M[0] + x[1] * M[1]
    w = [x[0] * M[0] / total, x[1] * M[1] / total]  # by hand, w_i = x_i M_i / sum x_j M_j
    by_list = mixture.conductivity(300.0, x, p=5e6)
    assert abs(mixture.conductivity(300.0, w, p=5e6, basis="mass") / by_list - 1.0) <= 1e-15


CASES = [junk_Cv_on_the_model, mapping_composition, mass_composition]


@pytest.mark.parametrize("case", CASES, ids=[case.__name__ for case in CASES])
def test_case(case):
    case()


def test_threads_sharing_one_coolprop_mixture_give_the_single_thread_values():
    coolprop()
    mixture = Mixture.from_coolprop(["Methane", "Ethane"])
    compositions = ([0.9, 0.1], [0.6, 0.4])

    def value(x):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            return mixture.conductivity(300.0, x, p=5e6, eos="coolprop")

    alone = [value(x) for x in compositions]
    wrong = []

    def run(x, expected):
        for _ in range(150):
            if value(x) != expected:
                wrong.append(x)

    run_in_threads(run, list(zip(compositions, alone)), 1e-5)
    assert not wrong


class TaggedMixture(Mixture):
    """A user's subclass with an attribute of its own."""

    def __init__(self, names, tag):
        record = Mixture.from_names(names)
        super().__init__(names=record.names, Tc=record.Tc, Vc=record.Vc, Zc=record.Zc, omega=record.omega,
                         M=record.M, Tb=record.Tb, Cp=record.Cp_functions, Cp_range=record.Cp_range)
        self.tag = tag


@pytest.mark.parametrize("duplicate", [lambda m: pickle.loads(pickle.dumps(m)), copy.copy], ids=["pickle", "copy"])
def test_a_subclass_survives_pickle_and_copy(duplicate):
    mixture = TaggedMixture(["methane", "ethane"], tag="line 7")
    again = duplicate(mixture)
    assert type(again) is TaggedMixture and again.tag == "line 7"
    assert again.conductivity(300.0, [0.9, 0.1], p=5e6) == mixture.conductivity(300.0, [0.9, 0.1], p=5e6)
