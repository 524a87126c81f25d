"""The Cantera phase that the accuracy map and the benchmark compare the library with: GRI-Mech
3.0 species (their transport and critical data) in a Peng-Robinson phase with Cantera's
high-pressure transport, the Ely-Hanley corresponding-states method on Cantera's own species
data. Imported by the peers' scripts inside Cantera's own environment."""
import cantera as ct


def gri_phase(species):
    """A Peng-Robinson gas of GRI-Mech 3.0 species with high-pressure transport.

    Parameters
    ----------
    species : sequence of str
        GRI-Mech 3.0 species names, e.g. ``["CH4", "CO2"]``.

    Returns
    -------
    cantera.Solution
        At 300 K and 1 atm; raises cantera.CanteraError for a species without Peng-Robinson
        or critical data.
    """
    return ct.Solution(yaml=f"""
phases:
- name: gas
  thermo: Peng-Robinson
  species:
  - gri30.yaml/species: [{", ".join(species)}]
  transport: high-pressure
  state: {{T: 300.0, P: 1 atm}}
""")
