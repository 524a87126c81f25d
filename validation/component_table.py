"""Writes conductivity_tools/components.csv: the two dozen published rows as they stand, and one
row for every other compound of chemicals' critical databanks, CoolProp's fluids and the published
ideal-gas Cp correlations whose six constants chemicals' databanks hold and that passes the checks
(component_constants, component_identity). Its Cp is the first published correlation that passes
the checks: the polynomial of Poling, Prausnitz and O'Connell's appendix, 5th ed. (chemicals'
``heat_capacity.Cp_data_Poling``), TRC's (``heat_capacity.TRC_gas_data``), thermo's fit to a
reference equation of state's ideal part (its HEOS_FIT) or the NIST WebBook's Shomate equation
(``heat_capacity.WebBook_Shomate_coefficients``); a row with none serves liquids only. Needs
chemicals, thermo and CoolProp (the `field` extra, at the releases of constraints.txt):

    python -m validation.component_table [OUTPUT]      (default: the package's table)

Prints the compounds it leaves out and why (docs/components_left_out.csv keeps that list), and
stops without writing when a row's name, CAS number and formula disagree. The package reads the
table without chemicals.
"""
import csv
import io
import math
import os
import re
import sys

import chemicals
from chemicals import critical, dipole, heat_capacity

from conductivity_tools.constants import R
from conductivity_tools.heat_capacity import FittedCp, PolingCp, ShomateCp, TRCCp
from conductivity_tools.spellings import formula_key
from validation import ROOT, component_constants, component_identity, component_names, refrigerants, warn_unless_pinned
from validation.structure import Molecule

TABLE = os.path.join(ROOT, "conductivity_tools", "components.csv")
LEFT_OUT = os.path.join(ROOT, "docs", "components_left_out.csv")
PUBLISHED_COLUMNS = ["name", "Tc", "Vc", "Zc", "omega", "M", "Tb", "Cv", "natural_gas", "CAS", "Cp_Tmin", "Cp_Tmax",
                     "Cp_a0", "Cp_a1", "Cp_a2", "Cp_a3", "Cp_a4", "note"]
SOURCE_COLUMNS = ["Tc_source", "Vc_source", "Zc_source", "omega_source", "M_source", "Tb_source"]
CLASS_COLUMNS = ["dipole", "dipole_source", "polar", "hydrogen_bonding", "quantum", "halocarbon"]
TRC_COLUMNS = [f"TRC_a{k}" for k in range(8)]
COLUMNS = (PUBLISHED_COLUMNS + ["formula", "synonyms", "not_for", "monatomic", "origin"] + SOURCE_COLUMNS
           + ["Cp_form", "Cp_check"] + TRC_COLUMNS + ["Cp_terms"] + CLASS_COLUMNS)
# chemicals' critical databanks of measured and reviewed constants (group-contribution estimates aside): every
# compound of theirs is a candidate row, with those that have a published Cp correlation.
CRITICAL_DATABANKS = ("critical_data_IUPAC", "critical_data_Matthews", "critical_data_CRC", "critical_data_PSRKR4",
                      "critical_data_PassutDanner", "critical_data_PinaMartines", "critical_data_Yaws")
CAS_NUMBER = re.compile(r"\d{2,7}-\d\d-\d")  # CoolProp's "1333-74-0o" (orthohydrogen) is none
SHOMATE_T = 298.15  # K: of the WebBook's Shomate intervals, the one that holds it is taken
CV_TEMPERATURE = 300.0  # K, where the table's Cv is taken (the nearest end of the polynomial's range outside it)
ZC_TOLERANCE = 0.05  # largest relative gap between Zc and Pc Vc / (R Tc) of the same row's sources

HEADER = """\
# Component constants for the examples, the benchmarks and the tests (Python: conductivity_tools/components.py,
# C++: tests/cpp/mixtures.h). Written by `python -m validation.component_table` (chemicals {chemicals}, CoolProp
# {coolprop}, thermo {thermo}); do not edit by hand; docs/components.md says what it holds.
# Units: critical temperature Tc (K),
# critical molar volume Vc (m3/mol), critical compressibility factor Zc, acentric factor omega, molar mass M (kg/mol),
# normal boiling temperature Tb (K); Cv is the ideal-gas isochoric heat capacity near 300 K, Cp(T) - R at T = 300 K
# or the nearest end of the correlation's range, J/(mol K); empty for a row without a published Cp.
# origin "published": the two dozen rows of Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids,
# 5th ed., Appendix A (the 2-methylbutane row: the constants of its Ely-Hanley worked example), kept as published.
# origin "chemicals": the constants from chemicals' databanks, each column's databank in its *_source column:
# HEOS (CoolProp's fluids), IUPAC (IUPAC critical data reviews), MATTHEWS (Matthews 1972, inorganics),
# CRC (CRC Handbook), PSRK (PSRK revision 4 tables), PD (Passut-Danner), WEBBOOK (NIST Webbook), YAWS (Yaws),
# PINAMARTINES (Pina-Martines), ACENTRIC_DEFINITION (omega from the vapour pressure at 0.7 Tc),
# CRC_ORG/CRC_INORG/COMMON_CHEMISTRY/WIKIDATA (boiling points); group-contribution estimates are never taken.
# M_source "formula": chemicals' molar mass of the formula (g/mol, divided by 1000). Rows whose Zc differs from
# Pc Vc/(R Tc) by more than 5 % take Tc, Vc, Zc from one databank whose own Tc, Pc, Vc, Zc agree (the one nearest
# the median Zc of three or more such), or are left out.
# natural_gas: the place of the component in the natural gas and its heavier tail that mixtures of
# 1 to 20 components are cut from (empty: not part of it).
# CAS: the registry number. Cp_form: the ideal-gas heat capacity correlation, valid from Cp_Tmin to Cp_Tmax (K;
# empty: at every temperature, Cp = 2.5 R of a monatomic gas). "Poling": the polynomial of the same appendix,
# Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 with T in K in Cp_a0 ... Cp_a4 (coefficients already multiplied out of
# the book's 10^3, 10^5, 10^8, 10^11 column scales; chemicals.heat_capacity.Cp_data_Poling). "TRC": the form of the
# Thermodynamics Research Center (chemicals.heat_capacity.TRC_gas_data), Cp/R = a0 + (a1/T^2) exp(-a2/T) + a3 y^2
# + (a4 - a5/(T - a7)^2) y^8, y = (T - a7)/(T + a6) above a7, else 0, coefficients in TRC_a0 ... TRC_a7; taken where
# the appendix has no polynomial or its polynomial fails the check. Cp_check: the other sources whose Cp(298.15 K)
# the correlation meets within 5 % (appendix_A: the appendix's tabulated value, TRC, CRC: the CRC Handbook's,
# CoolProp: its reference equation of state's ideal part; "none": no other source has the compound, and the
# correlation is held to the ideal-gas bounds of its formula only); a correlation that meets none is not taken.
# formula: Hill order, from chemicals. synonyms: other spellings, ';'-separated (the appendix's other name,
# chemicals' common name, curated ones, refrigerant numbers by ASHRAE 34's rule and CoolProp's aliases). not_for:
# why the method is not made for the component (quantum: H2, HD, D2, He, Ne; polar: water, ammonia, HF and other
# hydrogen-bonded ones), empty otherwise. monatomic: 1 for the noble gases. dipole: debye, from chemicals' dipole
# databank named in dipole_source. Classes, 1 or 0 (empty: unknown): polar (dipole >= 1.0 debye), hydrogen_bonding
# (a hydrogen on N, O or F in chemicals' structure of it), quantum (de Boer parameter above about 0.5), halocarbon
# (carbon with F, Cl, Br or I). Fields with commas are in double quotes.
"""


def number(value):
    """A float as the shortest text that reads back to it; whole numbers without '.0'."""
    return str(int(value)) if float(value).is_integer() and abs(value) < 1e15 else repr(float(value))


def published_rows(path):
    """The published rows of the committed table, their values as text, exactly as they are."""
    with open(path, newline="") as table:
        rows = list(csv.DictReader(line for line in table if not line.startswith("#")))
    return [row for row in rows if row.get("origin", "published") == "published"]


def cv_near_300(Tmin, Tmax, coefficients):
    """Ideal-gas Cv = Cp - R, J/(mol K), at 300 K or the nearest end of the polynomial's range."""
    T = CV_TEMPERATURE if not math.isfinite(Tmin) else min(max(CV_TEMPERATURE, Tmin), Tmax)
    Cp_over_R = 0.0
    for power, a in enumerate(coefficients):
        Cp_over_R += a * T ** power
    return R * (Cp_over_R - 1.0)


def formula_counts(formula):
    """{element: count} of a Hill formula."""
    return dict(formula_key(formula) or ())


def structure(smiles):
    """The Molecule of a SMILES, or None when there is none or it cannot be read."""
    try:
        return Molecule(smiles) if smiles else None
    except ValueError:
        return None


def dipole_of(cas):
    """(dipole moment in debye, its databank) from chemicals' first databank, or (None, "")."""
    methods = dipole.dipole_moment_methods(cas)
    return (dipole.dipole_moment(cas, method=methods[0]), methods[0]) if methods else (None, "")


def scope_columns(cas, formula, spellings, name, context):
    """The columns after the published ones that every row has: formula, synonyms, scope marks,
    the class marks and the dipole moment they rest on."""
    _, _, smiles = component_constants.identity(cas)
    counts = formula_counts(formula)
    numbers, _ = refrigerants.refrigerant_numbers(cas, smiles, context["refrigerants"])
    moment, moment_source = dipole_of(cas)
    columns = {"formula": formula,
               "synonyms": ";".join(component_names.synonyms(
                   cas, name, list(spellings) + numbers + component_names.prefixed_numbers(numbers, counts), formula)),
               "not_for": component_names.not_for(cas),
               "monatomic": "1" if cas in component_names.MONATOMIC or (
                   len(counts) == 1 and set(counts) <= component_names.NOBLE_GASES and sum(counts.values()) == 1)
               else "",
               "dipole": "" if moment is None else number(moment), "dipole_source": moment_source}
    columns.update(component_names.class_marks(cas, counts, structure(smiles), moment))
    return columns


def appendix_spellings(appendix_name, chemicals_name):
    """(table name, other spellings) from the appendix's name and chemicals' common name."""
    name, others = component_names.split_name(appendix_name)
    common = component_names.common_name(chemicals_name)
    return name, others + ([common] if common else [])


def trc_spellings(trc_name, chemicals_name):
    """(table name, other spellings) of a compound only TRC's table gives a Cp for: chemicals'
    common name where it is a plain one, TRC's name otherwise, the other as a synonym."""
    trc = component_names.cleaned(trc_name).lower()
    common = component_names.common_name(chemicals_name)
    return (common, [trc]) if common else (trc, [])


def correlations(cas, context):
    """The published ideal-gas Cp correlations of a compound, in the order they are tried:
    (form, Tmin, Tmax, coefficients, source's name of the compound or None) for Poling's
    polynomial, TRC's form, thermo's fit to a reference equation of state's ideal part and the
    NIST WebBook's Shomate equation."""
    found = []
    if cas in context["poling"].index:
        entry = context["poling"].loc[cas]
        found.append(("Poling", float(entry["Tmin"]), float(entry["Tmax"]),
                      [float(entry[f"a{k}"]) for k in range(5)], entry["Chemical"]))
    if cas in context["trc"].index:
        entry = context["trc"].loc[cas]
        found.append(("TRC", float(entry["Tmin"]), float(entry["Tmax"]),
                      [float(entry[f"a{k}"]) for k in range(8)], entry["Chemical"]))
    if cas in context["heos_fit"]:
        Tmin, Tmax, coefficients = context["heos_fit"][cas]
        found.append(("HEOS_fit", Tmin, Tmax, coefficients, None))
    if cas in context["shomate"]:
        Tmin, Tmax, coefficients = context["shomate"][cas]
        found.append(("Shomate", Tmin, Tmax, coefficients, None))
    return found


def cp_function(form, Tmin, Tmax, coefficients):
    """The package's Cp(T) of one correlation."""
    if form == "Poling":
        return PolingCp(coefficients)
    if form == "TRC":
        return TRCCp(coefficients)
    if form == "HEOS_fit":
        return FittedCp(Tmin, Tmax, coefficients)
    return ShomateCp(coefficients)


def heos_fits():
    """CAS number -> (Tmin, Tmax, coefficients) of thermo's fits of the ideal-gas Cp of the reference
    equations of state (REFPROP's), its ``HEOS_FIT`` method."""
    from thermo.utils import t_dependent_property as dependent

    dependent.load_json_based_correlations()
    fits = {}
    for databank in dependent.json_based_correlation_data:
        for cas, properties in databank.items():
            fit = properties.get("HeatCapacityGas", {}).get("stable_polynomial_parameters", {}).get("HEOS_FIT")
            if fit is not None and cas not in fits:
                fits[cas] = (float(fit["Tmin"]), float(fit["Tmax"]), [float(c) for c in fit["coeffs"]])
    return fits


def shomate_intervals():
    """CAS number -> (Tmin, Tmax, [A, B, C, D, E]) of the NIST WebBook's gas Shomate interval that holds
    SHOMATE_T (chemicals' ``heat_capacity.WebBook_Shomate_coefficients``)."""
    found = {}
    for cas, phases in heat_capacity.WebBook_Shomate_coefficients.items():
        for interval in phases[2] or []:
            if interval[0] <= SHOMATE_T <= interval[1]:
                found[cas] = (float(interval[0]), float(interval[1]), [float(c) for c in interval[2:7]])
                break
    return found


def heat_capacity_choice(cas, found, context):
    """(form, Tmin, Tmax, coefficients, the sources it agrees with) of the first correlation that
    passes the checks, or (None, why none does)."""
    atoms = sum(formula_counts(component_constants.identity(cas)[0]).values())
    reasons = []
    for form, Tmin, Tmax, coefficients, _ in correlations(cas, context):
        Cp = cp_function(form, Tmin, Tmax, coefficients)
        wrong = component_constants.problems(found, Tmin, Tmax, coefficients)
        checked, slip = component_constants.heat_capacity_check(cas, form, Cp, context["coolprop"])
        wrong += [slip] if slip else []
        if math.isfinite(Tmin) and not wrong:
            bound = component_constants.heat_capacity_bounds(Cp, Tmin, Tmax, atoms)
            wrong += [bound] if bound else []
        if not wrong:
            return (form, Tmin, Tmax, coefficients, checked), None
        reasons.append("; ".join(wrong))
    return None, "; ".join(reasons)


def cv_near_300_of(form, Tmin, Tmax, coefficients):
    if form == "Poling":
        return cv_near_300(Tmin, Tmax, coefficients)
    return cp_function(form, Tmin, Tmax, coefficients)(min(max(CV_TEMPERATURE, Tmin), Tmax)) - R


def new_row(cas, context):
    """The table row of one compound with a published Cp correlation, or (None, reason)."""
    try:
        component_constants.identity(cas)
    except ValueError:
        return None, "chemicals' identifier databank lacks the CAS number"
    found, reason = component_constants.constants(cas, ZC_TOLERANCE)
    if found is None:
        return None, reason
    wrong = component_constants.problems(found, 100.0, 200.0, [1.0])  # the constants alone
    if wrong:
        return None, "; ".join(wrong)
    refused = record_refusal(cas, found)
    if refused:
        return None, refused
    chosen, reason = heat_capacity_choice(cas, found, context)
    formula, chemicals_name, _ = component_constants.identity(cas)
    source_name = {f: n for f, _, _, _, n in correlations(cas, context) if n is not None}
    if "Poling" in source_name:
        name, spellings = appendix_spellings(source_name["Poling"], chemicals_name)
    elif "TRC" in source_name:
        name, spellings = trc_spellings(source_name["TRC"], chemicals_name)
    elif chemicals_spellings(cas, chemicals_name) is None:
        return None, "chemicals gives it no plain common name (only its registry number or an index name)"
    else:
        name, spellings = chemicals_spellings(cas, chemicals_name)
    named_by = "appendix" if "Poling" in source_name else "TRC" if "TRC" in source_name else "chemicals"
    if cas in component_names.NAME_CORRECTIONS:
        name, spellings = component_names.NAME_CORRECTIONS[cas]
    row = {"name": name, "natural_gas": "", "CAS": cas, "origin": "chemicals", "_named_by": named_by,
           "note": "" if chosen is not None else f"no published ideal-gas Cp ({reason or 'none in the sources'}): "
                                                 "liquids only"}
    if chosen is not None:
        form, Tmin, Tmax, coefficients, checked = chosen
        row.update({"Cv": f"{cv_near_300_of(form, Tmin, Tmax, coefficients):.4g}",
                    "Cp_Tmin": number(Tmin) if math.isfinite(Tmin) else "",
                    "Cp_Tmax": number(Tmax) if math.isfinite(Tmax) else "",
                    "Cp_form": form, "Cp_check": checked})
        if form in ("Poling", "TRC"):
            columns = [f"Cp_a{k}" for k in range(5)] if form == "Poling" else [f"TRC_a{k}" for k in range(8)]
            row.update({column: number(a) for column, a in zip(columns, coefficients)})
        else:
            row["Cp_terms"] = " ".join(number(a) for a in coefficients)
    row.update({key: number(value) for key, (value, _) in found.items()})
    row.update({f"{key}_source": source for key, (_, source) in found.items()})
    row.update(scope_columns(cas, formula, spellings, name, context))
    return row, None


def record_refusal(cas, found):
    """Why the companion's record refuses a compound's constants (a metal's Tb far below its Tc, a
    molar mass past any fluid's), or None: a row must build a Mixture."""
    from conductivity_tools import inputs

    try:
        inputs.constants([cas], {key: [found[key][0]] for key in ("Tc", "Vc", "Zc", "omega", "M", "Tb")})
    except ValueError as error:
        return f"the record refuses its constants ({error})"
    return None


def chemicals_spellings(cas, chemicals_name):
    """(table name, other spellings) of a compound no Cp source names: chemicals' common name where
    it is a plain one (not its registry number, nor an inverted index name), else None (such a
    compound is left out: chemicals' computed IUPAC names, "bis(chloranyl)cobalt", are none an
    engineer would look for, and a row named by its registry number helps nobody)."""
    common = component_names.common_name(chemicals_name)
    return (common, []) if common and not CAS_NUMBER.fullmatch(common) else None


def completed_published_row(row, appendix_entry, context):
    """A published row with the columns that came after it: its values untouched."""
    formula, chemicals_name, _ = component_constants.identity(row["CAS"])
    spellings = []
    if appendix_entry is not None:
        name, others = appendix_spellings(appendix_entry["Chemical"], chemicals_name)
        spellings = [name] + others
    source = "worked_example" if row["note"].startswith("constants of the published worked example") else "appendix_A"
    completed = {column: row[column] for column in PUBLISHED_COLUMNS}
    completed.update(scope_columns(row["CAS"], formula, spellings, row["name"], context))
    coefficients = [float(row[f"Cp_a{k}"]) for k in range(5)]
    checked, _ = component_constants.heat_capacity_check(row["CAS"], "Poling", PolingCp(coefficients),
                                                         context["coolprop"])
    completed.update({"origin": "published", "Cp_form": "Poling", "Cp_check": checked},
                     **{column: source for column in SOURCE_COLUMNS})
    return completed


def without_clashes(rows):
    """The rows with distinct folded names (later clashes dropped), and no synonym equal to
    another row's name; and the dropped rows' (name, CAS, reason). A row that only chemicals names
    (no Cp source) is dropped too where its name is a spelling of a row before it (an enantiomer's
    "2-butanol" beside the racemate's row), so that the spelling keeps its row."""
    names, spelled, kept, dropped = {}, {}, [], []
    for row in rows:
        key = component_names.normal(row["name"])
        if key in names:
            dropped.append((row["name"], row["CAS"], f"its name folds to that of {names[key]}"))
            continue
        if row.get("_named_by") == "chemicals" and key in spelled:
            dropped.append((row["name"], row["CAS"], f"its name is a spelling of {spelled[key]}"))
            continue
        names[key] = row["name"]
        for spelling in row["synonyms"].split(";"):
            spelled.setdefault(component_names.normal(spelling), row["name"])
        kept.append(row)
    for row in kept:
        row["synonyms"] = ";".join(s for s in row["synonyms"].split(";")
                                   if s and names.get(component_names.normal(s), row["name"]) == row["name"])
    return kept, dropped


def context_of():
    """The sources every row is made from, looked up once."""
    poling = heat_capacity.Cp_data_Poling
    return {"poling": poling[poling["a0"].notna()], "trc": heat_capacity.TRC_gas_data,
            "heos_fit": heos_fits(), "shomate": shomate_intervals(),
            "critical": set().union(*(getattr(critical, databank).index for databank in CRITICAL_DATABANKS)),
            "coolprop": component_constants.coolprop_fluids(), "refrigerants": refrigerants.coolprop_numbers()}


def chemicals_name_of(cas):
    """chemicals' name of a registry number, or the number where its identifier databank lacks it."""
    try:
        return component_constants.identity(cas)[1] or cas
    except ValueError:
        return cas


def table_rows(published_path):
    """Every row of the table, the published ones first, and the compounds left out with why.
    Raises SystemExit when a row's name, CAS number and formula disagree (component_identity)."""
    context = context_of()
    published = published_rows(published_path)
    taken = {row["CAS"] for row in published}
    appendix = context["poling"]
    rows = [completed_published_row(row, appendix.loc[row["CAS"]] if row["CAS"] in appendix.index else None,
                                    context) for row in published]
    dropped, new = [], []
    candidates = sorted(set(appendix.index) | set(context["trc"].index) | context["critical"]
                        | {cas for cas in context["coolprop"] if CAS_NUMBER.fullmatch(cas)})
    for cas in candidates:
        if cas in taken:
            continue
        row, reason = new_row(cas, context)
        if row is None:
            names = [n for _, _, _, _, n in correlations(cas, context) if n is not None]
            dropped.append((component_names.cleaned(names[0]) if names else chemicals_name_of(cas), cas, reason))
        else:
            new.append(row)
    # the rows a Poling or TRC correlation names first, so that a later source's row never displaces one
    rows, clashes = without_clashes(rows + sorted(new, key=lambda row: (row["_named_by"] == "chemicals",
                                                                        row["name"].lower())))
    kept, mismatched = identity_checked(rows)
    return kept, dropped + mismatched + clashes


def identity_checked(rows):
    """The rows whose name, CAS number and formula agree (their synonyms that fail dropped), and
    the rows named by TRC that fail, as (name, CAS, reason). Raises SystemExit, writing nothing,
    when a row named otherwise (by the appendix, a published row) fails."""
    kept, dropped, mismatches = [], [], []
    for row in rows:
        row["synonyms"] = ";".join(component_identity.checked_synonyms(row)[0])
        wrong = component_identity.mismatches(row)
        if not wrong:
            kept.append(row)
        elif row.get("_named_by") in ("TRC", "chemicals"):  # the name given disagrees with the CAS number
            dropped.append((row["name"], row["CAS"], "; ".join(wrong)))
        else:
            mismatches += wrong
    if mismatches:
        raise SystemExit("name, CAS number and formula disagree:\n" + "\n".join(mismatches))
    return kept, dropped


def table_text(published_path=TABLE):
    """The table as the generator writes it, and the appendix entries it leaves out."""
    rows, dropped = table_rows(published_path)
    out = io.StringIO()
    import CoolProp

    import thermo

    out.write(HEADER.format(chemicals=chemicals.__version__, coolprop=CoolProp.__version__, thermo=thermo.__version__))
    writer = csv.DictWriter(out, fieldnames=COLUMNS, lineterminator="\n", extrasaction="ignore")
    writer.writeheader()
    writer.writerows(rows)
    return out.getvalue(), len(rows), dropped


def left_out_text(dropped):
    """The compounds left out as CSV: name, CAS number, why."""
    out = io.StringIO()
    out.write("# Compounds of chemicals' databanks and the published ideal-gas Cp correlations that the component\n"
              "# table leaves out, and why;\n"
              "# written with conductivity_tools/components.csv by `python -m validation.component_table`.\n")
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["name", "CAS", "reason"])
    writer.writerows(sorted(dropped, key=lambda item: (item[0].lower(), item[1])))
    return out.getvalue()


def main(argv):
    import CoolProp

    warn_unless_pinned(chemicals, "chemicals")
    warn_unless_pinned(CoolProp, "CoolProp")
    output = argv[1] if len(argv) > 1 else TABLE
    text, count, dropped = table_text(TABLE)
    with open(output, "w", newline="") as table:
        table.write(text)
    if output == TABLE:
        with open(LEFT_OUT, "w", newline="") as left_out:
            left_out.write(left_out_text(dropped))
    print(f"{output}: {count} components, {len(dropped)} left out")
    for name, cas, reason in dropped:
        print(f"left out {name} ({cas}): {reason}")


if __name__ == "__main__":
    main(sys.argv)
