"""Component data and reference mixture properties from the field's libraries, for
examples/field_data.py (the `field` extra: chemicals, thermo, CoolProp).

- constants by name from `chemicals` and the ideal-gas Cp(T) of `thermo`'s HeatCapacityGas,
  both through the companion's `Mixture.from_chemicals` (molar masses in kg/mol, Cv = Cp - R);
- mixture densities from CoolProp's HEOS backend (multi-fluid Helmholtz energy mixture
  model), or from thermo's Peng-Robinson (PRMIX) with the binary kij of its ChemSep table;
- CoolProp's own mixture conductivity where it has one (for mixtures CoolProp warns that its
  model is highly approximate).
"""
import CoolProp.CoolProp as CoolProp
from chemicals import CAS_from_any, Pc
from thermo import PRMIX, ThermalConductivityLiquid
from thermo.interaction_parameters import IPDB

from conductivity_tools import Mixture
from conductivity_tools.constants import R  # J/(mol K)

KIJ_TABLE = "ChemSep PR"  # thermo's table of Peng-Robinson binary interaction parameters
G_PER_KG = 1000.0


class Components:
    """The named components as the companion reads them from chemicals and thermo
    (`Mixture.from_chemicals`), with what the densities and the comparisons need beside them:
    CAS numbers, critical pressures and thermo's kij table."""

    def __init__(self, names):
        self.mixture = Mixture.from_chemicals(names)
        self.names = self.mixture.names
        self.cas = [CAS_from_any(name) for name in self.names]
        self.Pc = [Pc(cas) for cas in self.cas]  # Pa, for Peng-Robinson only
        missing = [name for name, value in zip(self.names, self.Pc) if value is None]
        if missing:
            raise LookupError(f"chemicals has no Pc for {', '.join(missing)}")

    Tc = property(lambda self: self.mixture.Tc)        # K
    Vc = property(lambda self: self.mixture.Vc)        # m3/mol
    Zc = property(lambda self: self.mixture.Zc)
    omega = property(lambda self: self.mixture.omega)
    M = property(lambda self: self.mixture.M)          # kg/mol
    Tb = property(lambda self: self.mixture.Tb)        # K

    def constructor_lists(self):
        """Tc, Vc, Zc, omega, M, Tb: the six lists cpp_Conductivity takes."""
        return self.Tc, self.Vc, self.Zc, self.omega, self.M, self.Tb

    def ideal_gas_Cv(self, T):
        """Ideal-gas Cv at T (K), J/(mol K): Cp(T) - R, as the mixture hands it to the model."""
        return [Cp - R for Cp in self.mixture.Cp(T)]

    def kij(self):
        """Peng-Robinson kij matrix from thermo's ChemSep table (0 where it has no pair)."""
        return IPDB.get_ip_asymmetric_matrix(KIJ_TABLE, self.cas, "kij")

    def pairs_without_kij(self):
        n = len(self.cas)
        return [(self.names[i], self.names[j]) for i in range(n) for j in range(i + 1, n)
                if not IPDB.has_ip_specific(KIJ_TABLE, [self.cas[i], self.cas[j]], "kij")]

    def liquid_conductivity_correlation(self, T):
        """thermo's recommended pure-liquid conductivity of each component at T, W/(m K),
        and the name of the correlation it took."""
        values = []
        for cas, Tc_i, Pc_i, omega_i, M_i, Tb_i in zip(self.cas, self.Tc, self.Pc, self.omega,
                                                      self.M, self.Tb):
            liquid = ThermalConductivityLiquid(CASRN=cas, MW=M_i * G_PER_KG, Tb=Tb_i, Tc=Tc_i,
                                               Pc=Pc_i, omega=omega_i)
            values.append((liquid.T_dependent_property(T), liquid.method))
        return values


def coolprop_state(components, x):
    """A CoolProp HEOS state of the components present in x (zero fractions dropped), or None
    when CoolProp lacks one of them or the pair."""
    present = [(cas, xi) for cas, xi in zip(components.cas, x) if xi > 0.0]
    try:
        state = CoolProp.AbstractState("HEOS", "&".join(cas for cas, _ in present))
        if len(present) > 1:
            state.set_mole_fractions([xi for _, xi in present])
    except ValueError:
        return None
    return state


def coolprop_density_and_conductivity(state, T, p):
    """Molar density (mol/m3) and CoolProp's conductivity (W/(m K), None where CoolProp has
    none) at T (K) and p (Pa)."""
    state.update(CoolProp.PT_INPUTS, p, T)
    try:
        conductivity = state.conductivity()
    except ValueError:
        conductivity = None
    return state.rhomolar(), conductivity


def peng_robinson_density(components, T, p, x, phase):
    """Molar density (mol/m3) from thermo's Peng-Robinson with its kij at T (K) and p (Pa); of
    the liquid or gas root as phase says, where the cubic has both."""
    eos = PRMIX(Tcs=components.Tc, Pcs=components.Pc, omegas=components.omega, zs=list(x),
                kijs=components.kij(), T=T, P=p)
    wanted, other = ("V_l", "V_g") if phase == "liquid" else ("V_g", "V_l")
    V = getattr(eos, wanted, None) or getattr(eos, other)  # m3/mol
    return 1.0 / V
