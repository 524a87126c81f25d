"""The class carries exactly its five members. pybind11 releases differ here: from 2.11.2 on
every class gets _pybind11_conduit_v1_, which the module deletes from its class."""
import Conductivity

cls = Conductivity.cpp_Conductivity
MEMBERS = {"__init__", "conductivity", "dkdT", "set_Cv", "set_dCvdT"}


def test_dir_is_what_every_class_has_plus_the_members():
    every_class_has = set(dir(object)) | {"__module__"}
    assert set(dir(cls)) - every_class_has == MEMBERS - {"__init__"}
    assert MEMBERS <= set(vars(cls))


def test_the_only_other_entry_of_the_class_is_the_pickling_refusal():
    # __reduce__ overrides object's (it is in dir() either way): see docs/hardening.md.
    assert set(vars(cls)) - MEMBERS == {"__doc__", "__module__", "__reduce__"}
