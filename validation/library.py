"""The library's side of the map: its conductivity on the reference's inputs, the same value
through the printed reference-fluid forms, and the step at the 1 Pa switch. Needs only the
installed library and the transcription in validation/formulas.py, so that the tests can
recompute every committed value without CoolProp."""
import Conductivity
from validation import formulas
from validation.formulas import R

PHASE_KEY = {"liquid": 1, "gas": 2}
CONSTANT_NAMES = ["Tc", "Vc", "Zc", "omega", "M", "Tb"]
SWITCH_SIDE = 1e-12  # relative distance of the two states either side of 1 Pa


def lists(constants):
    return [[constants[name]] for name in CONSTANT_NAMES]


def pure(constants, Cv):
    obj = Conductivity.cpp_Conductivity(*lists(constants))
    obj.set_Cv([Cv])
    return obj


def conductivity(constants, path, T, rho, Cv):
    """The library's value for one pure fluid, W/(m K)."""
    return pure(constants, Cv).conductivity(T, rho, [1.0], PHASE_KEY[path])


def printed_forms(constants, T, rho, Cv):
    """The dense-gas value with the reference fluid as printed, in the independent transcription."""
    mixture = formulas.TranscribedMixture(*lists(constants), Cv=[Cv])
    return mixture.dense_gas(T, rho, [1.0], reference=formulas.lambda_ref_printed)


def switch_densities(T):
    """Molar densities just below and just above an ideal-gas pressure of 1 Pa, mol/m3."""
    rho = 1.0 / (R * T)
    return rho * (1.0 - SWITCH_SIDE), rho * (1.0 + SWITCH_SIDE)


def switch_step(constants, T, Cv):
    """(dilute value below 1 Pa, dense value above it), W/(m K)."""
    obj = pure(constants, Cv)
    below, above = switch_densities(T)
    return obj.conductivity(T, below, [1.0], 2), obj.conductivity(T, above, [1.0], 2)
