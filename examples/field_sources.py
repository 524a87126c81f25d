"""Component data and reference mixture properties from the field's libraries, for
examples/field_data.py (the `field` extra: chemicals, thermo, CoolProp).

- constants by name from `chemicals` (its critical-property, acentric-factor and boiling-point
  databanks), converted to the units the library takes;
- the ideal-gas Cp(T) of `thermo`'s HeatCapacityGas, with Cv = Cp - R at each temperature;
- mixture densities from CoolProp's HEOS backend (multi-fluid Helmholtz energy mixture
  model), or from thermo's Peng-Robinson (PRMIX) with the binary kij of its ChemSep table;
- CoolProp's own mixture conductivity where it has one (for mixtures CoolProp warns that its
  model is highly approximate).
"""
import CoolProp.CoolProp as CoolProp
from chemicals import MW, CAS_from_any, Pc, Tb, Tc, Vc, Zc, omega
from fluids.constants import R  # J/(mol K), CODATA 2018
from thermo import PRMIX, HeatCapacityGas, ThermalConductivityLiquid
from thermo.interaction_parameters import IPDB

KIJ_TABLE = "ChemSep PR"  # thermo's table of Peng-Robinson binary interaction parameters
G_PER_KG = 1000.0


class Components:
    """Constants of the named components, in the library's units, looked up by name."""

    def __init__(self, names):
        self.names = list(names)
        self.cas = [CAS_from_any(name) for name in self.names]
        self.Tc = self._lookup(Tc)      # K
        self.Pc = self._lookup(Pc)      # Pa (for Peng-Robinson only)
        self.Vc = self._lookup(Vc)      # m3/mol
        self.Zc = self._lookup(Zc)
        self.omega = self._lookup(omega)
        self.M = [m / G_PER_KG for m in self._lookup(MW)]  # chemicals gives g/mol; kg/mol here
        self.Tb = self._lookup(Tb)      # K
        self.ideal_gas_Cp = [HeatCapacityGas(CASRN=cas) for cas in self.cas]

    def _lookup(self, prop):
        values = [prop(cas) for cas in self.cas]
        missing = [name for name, value in zip(self.names, values) if value is None]
        if missing:
            raise LookupError(f"chemicals has no {prop.__name__} for {', '.join(missing)}")
        return values

    def constructor_lists(self):
        """Tc, Vc, Zc, omega, M, Tb: the six lists cpp_Conductivity takes."""
        return self.Tc, self.Vc, self.Zc, self.omega, self.M, self.Tb

    def ideal_gas_Cv(self, T):
        """Ideal-gas Cv at T (K), J/(mol K): Cp(T) - R."""
        return [Cp.T_dependent_property(T) - R for Cp in self.ideal_gas_Cp]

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
