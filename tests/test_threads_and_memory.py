"""Threads give the serial results; a million calls leave resident memory where it settled."""
import os
import struct
import threading

import pytest

import Conductivity
from conductivity_tools.components import constants, natural_gas

cls = Conductivity.cpp_Conductivity
SANITIZED = bool(os.environ.get("CONDUCTIVITY_SANITIZED"))


def gas_mixture(n=5):
    names, x = natural_gas(n)
    *lists, Cv = constants(names)
    obj = cls(*lists)
    obj.set_Cv(Cv)
    return obj, lists, Cv, x


def bits(values):
    return [struct.pack("<d", v) for v in values]


STATES = [(T, rho, key) for T in (200.0, 300.0, 450.0) for rho in (1e-6, 40.0, 5000.0) for key in (1, 2)]


def test_threads_sharing_one_object_and_with_their_own_give_serial_results():
    shared, lists, Cv, x = gas_mixture()
    serial = bits(shared.conductivity(T, rho, x, key) for T, rho, key in STATES)
    results, errors = {}, []

    def work(name, own):
        obj = shared
        if own:
            obj = cls(*lists)
            obj.set_Cv(Cv)
        try:
            for _ in range(200):
                values = bits(obj.conductivity(T, rho, x, key) for T, rho, key in STATES)
                if values != serial:
                    results[name] = values
                    return
            results[name] = serial
        except Exception as error:  # pragma: no cover - reported below
            errors.append(error)

    threads = [threading.Thread(target=work, args=(k, k % 2 == 1)) for k in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not errors
    assert all(results[k] == serial for k in range(8))


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def calls(count, call):
    for _ in range(count):
        try:
            call()
        except (TypeError, ValueError, RuntimeError):
            pass


obj_for_memory, LISTS, CV, X = gas_mixture(3)
MEMBER_CALLS = {
    "conductivity-dense": lambda: obj_for_memory.conductivity(300.0, 5000.0, X, 2),
    "conductivity-dilute": lambda: obj_for_memory.conductivity(300.0, 1e-6, X, 2),
    "conductivity-liquid": lambda: obj_for_memory.conductivity(200.0, 1.0, X, 1),
    "set_Cv": lambda: obj_for_memory.set_Cv(CV),
    "set_dCvdT": lambda: obj_for_memory.set_dCvdT(CV),
    "__init__": lambda: cls(*LISTS),
}
FAILING_CALLS = {
    "bad-phase-key": lambda: obj_for_memory.conductivity(300.0, 5000.0, X, 7),
    "short-x": lambda: obj_for_memory.conductivity(300.0, 5000.0, X[:1], 2),
    "dkdT": lambda: obj_for_memory.dkdT(300.0, 5000.0, X, 2),
    "type-error": lambda: obj_for_memory.conductivity("300", 5000.0, X, 2),
    "short-set_Cv": lambda: obj_for_memory.set_Cv([1.0]),
    "short-constructor-list": lambda: cls(LISTS[0], LISTS[1][:1], *LISTS[2:]),
}


@pytest.mark.slow
@pytest.mark.skipif(SANITIZED, reason="the sanitizer's quarantine holds freed memory on purpose")
@pytest.mark.parametrize("name, count", [(n, 1_000_000) for n in MEMBER_CALLS] + [(n, 100_000) for n in FAILING_CALLS])
def test_repeated_calls_do_not_grow_resident_memory(name, count):
    call = {**MEMBER_CALLS, **FAILING_CALLS}[name]
    calls(count // 10, call)  # let the allocator settle
    settled = resident_bytes()
    calls(count, call)
    growth = resident_bytes() - settled
    assert growth <= 1 << 20, f"{name}: {growth / 1024:.0f} KiB after {count} calls"
