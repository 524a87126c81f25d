"""The compounds an engineer expects: refrigerants, solvents, glycols, amines, gases, hydrocarbons and
siloxanes, each with its registry number (checked against chemicals' identifier databank when the list
was made). The table holds nearly all of them, and each answers its liquid, and its gas where a
published ideal-gas Cp reaches it; a gas without one is refused with a message that says how to give it."""
import math
import re
import warnings

import pytest

from conductivity_tools import Mixture, components

# (the usual spelling, CAS registry number)
EVERYDAY = [
    ("R-11", "75-69-4"), ("R-12", "75-71-8"), ("R-13", "75-72-9"), ("R-14", "75-73-0"), ("R-22", "75-45-6"),
    ("R-23", "75-46-7"), ("R-32", "75-10-5"), ("R-41", "593-53-3"), ("R-113", "76-13-1"), ("R-114", "76-14-2"),
    ("R-115", "76-15-3"), ("R-116", "76-16-4"), ("R-123", "306-83-2"), ("R-124", "2837-89-0"),
    ("R-125", "354-33-6"), ("R-134a", "811-97-2"), ("R-141b", "1717-00-6"), ("R-142b", "75-68-3"),
    ("R-143a", "420-46-2"), ("R-152a", "75-37-6"), ("R-218", "76-19-7"), ("R-227ea", "431-89-0"),
    ("R-236fa", "690-39-1"), ("R-245fa", "460-73-1"), ("R-365mfc", "406-58-6"), ("R-1234yf", "754-12-1"),
    ("R-1234ze(E)", "29118-24-9"), ("R-1233zd(E)", "102687-65-0"), ("RC318", "115-25-3"), ("methanol", "67-56-1"),
    ("ethanol", "64-17-5"), ("1-propanol", "71-23-8"), ("2-propanol", "67-63-0"), ("1-butanol", "71-36-3"),
    ("2-butanol", "78-92-2"), ("isobutanol", "78-83-1"), ("tert-butanol", "75-65-0"), ("acetone", "67-64-1"),
    ("MEK", "78-93-3"), ("MIBK", "108-10-1"), ("THF", "109-99-9"), ("1,4-dioxane", "123-91-1"),
    ("diethyl ether", "60-29-7"), ("MTBE", "1634-04-4"), ("DCM", "75-09-2"), ("chloroform", "67-66-3"),
    ("carbon tetrachloride", "56-23-5"), ("ethyl acetate", "141-78-6"), ("methyl acetate", "79-20-9"),
    ("butyl acetate", "123-86-4"), ("acetonitrile", "75-05-8"), ("DMSO", "67-68-5"), ("DMF", "68-12-2"),
    ("NMP", "872-50-4"), ("DMAc", "127-19-5"), ("benzene", "71-43-2"), ("toluene", "108-88-3"),
    ("o-xylene", "95-47-6"), ("m-xylene", "108-38-3"), ("p-xylene", "106-42-3"), ("ethylbenzene", "100-41-4"),
    ("styrene", "100-42-5"), ("cumene", "98-82-8"), ("cyclohexane", "110-82-7"), ("methylcyclohexane", "108-87-2"),
    ("acetic acid", "64-19-7"), ("formic acid", "64-18-6"), ("phenol", "108-95-2"), ("aniline", "62-53-3"),
    ("pyridine", "110-86-1"), ("nitrobenzene", "98-95-3"), ("chlorobenzene", "108-90-7"),
    ("trichloroethylene", "79-01-6"), ("tetrachloroethylene", "127-18-4"), ("1,2-dichloroethane", "107-06-2"),
    ("carbon disulfide", "75-15-0"), ("furfural", "98-01-1"), ("sulfolane", "126-33-0"),
    ("propylene carbonate", "108-32-7"), ("ethylene carbonate", "96-49-1"), ("dimethyl carbonate", "616-38-6"),
    ("glycerol", "56-81-5"), ("MEG", "107-21-1"), ("DEG", "111-46-6"), ("TEG", "112-27-6"),
    ("tetraethylene glycol", "112-60-7"), ("propylene glycol", "57-55-6"), ("1,3-propanediol", "504-63-2"),
    ("1,4-butanediol", "110-63-4"), ("MEA", "141-43-5"), ("DEA", "111-42-2"), ("MDEA", "105-59-9"),
    ("triethanolamine", "102-71-6"), ("DIPA", "110-97-4"), ("piperazine", "110-85-0"), ("methylamine", "74-89-5"),
    ("dimethylamine", "124-40-3"), ("trimethylamine", "75-50-3"), ("ethylamine", "75-04-7"),
    ("diethylamine", "109-89-7"), ("triethylamine", "121-44-8"), ("AMP", "124-68-5"), ("diglycolamine", "929-06-6"),
    ("ethylenediamine", "107-15-3"), ("hydrogen", "1333-74-0"), ("helium", "7440-59-7"), ("neon", "7440-01-9"),
    ("argon", "7440-37-1"), ("krypton", "7439-90-9"), ("xenon", "7440-63-3"), ("nitrogen", "7727-37-9"),
    ("oxygen", "7782-44-7"), ("carbon monoxide", "630-08-0"), ("carbon dioxide", "124-38-9"),
    ("water", "7732-18-5"), ("ammonia", "7664-41-7"), ("hydrogen sulfide", "7783-06-4"),
    ("sulfur dioxide", "7446-09-5"), ("nitric oxide", "10102-43-9"), ("nitrogen dioxide", "10102-44-0"),
    ("nitrous oxide", "10024-97-2"), ("hydrogen chloride", "7647-01-0"), ("hydrogen fluoride", "7664-39-3"),
    ("chlorine", "7782-50-5"), ("fluorine", "7782-41-4"), ("SF6", "2551-62-4"),
    ("nitrogen trifluoride", "7783-54-2"), ("carbonyl sulfide", "463-58-1"), ("hydrogen cyanide", "74-90-8"),
    ("ethylene oxide", "75-21-8"), ("propylene oxide", "75-56-9"), ("vinyl chloride", "75-01-4"),
    ("methyl chloride", "74-87-3"), ("methyl bromide", "74-83-9"), ("phosgene", "75-44-5"),
    ("deuterium", "7782-39-0"), ("methane", "74-82-8"), ("ethane", "74-84-0"), ("propane", "74-98-6"),
    ("n-butane", "106-97-8"), ("isobutane", "75-28-5"), ("n-pentane", "109-66-0"), ("isopentane", "78-78-4"),
    ("neopentane", "463-82-1"), ("n-hexane", "110-54-3"), ("n-heptane", "142-82-5"), ("n-octane", "111-65-9"),
    ("isooctane", "540-84-1"), ("n-nonane", "111-84-2"), ("n-decane", "124-18-5"), ("n-dodecane", "112-40-3"),
    ("n-hexadecane", "544-76-3"), ("ethylene", "74-85-1"), ("propylene", "115-07-1"), ("1-butene", "106-98-9"),
    ("isobutylene", "115-11-7"), ("1,3-butadiene", "106-99-0"), ("acetylene", "74-86-2"),
    ("cyclopentane", "287-92-3"), ("naphthalene", "91-20-3"), ("DME", "115-10-6"), ("MM", "107-46-0"),
    ("MDM", "107-51-7"), ("MD2M", "141-62-8"), ("MD3M", "141-63-9"), ("D4", "556-67-2"), ("D5", "541-02-6"),
    ("D6", "540-97-6"),
]

# Compounds of the list the table leaves out, and why (docs/components_left_out.csv): triethanolamine's
# databanks give a Zc that disagrees with their Pc Vc/(R Tc) by more than 5 %.
LEFT_OUT = {"102-71-6"}
ROW_OF_CAS = None


def row_of(cas):
    global ROW_OF_CAS
    if ROW_OF_CAS is None:
        ROW_OF_CAS = {row.CAS: row.name for row in components.components()}
    return ROW_OF_CAS.get(cas)


def test_the_table_holds_all_but_a_few_of_the_compounds_an_engineer_expects():
    assert len(EVERYDAY) >= 146 and len({cas for _, cas in EVERYDAY}) == len(EVERYDAY)
    absent = {cas for _, cas in EVERYDAY if row_of(cas) is None}
    assert absent == LEFT_OUT
    assert len(EVERYDAY) - len(absent) >= 140


@pytest.mark.parametrize("spelling, cas", [(n, c) for n, c in EVERYDAY if c not in LEFT_OUT])
def test_each_answers_its_liquid_and_its_gas_where_a_published_Cp_reaches_it(spelling, cas):
    name = row_of(cas)
    mixture = Mixture.from_names([name])
    Tc, Tb = mixture.Tc[0], mixture.Tb[0]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # scope notes of the components the method is not for
        liquid = mixture.conductivity(min(Tb, 0.8 * Tc), [1.0], rho=2.0 / mixture.Vc[0], phase="liquid",
                                      accept_poor=True)
        assert math.isfinite(liquid) and 0.01 < liquid < 2.0, (name, liquid)
        span = mixture.Cp_range[0]
        T_gas = max(Tb + 20.0, 0.0 if span is None else span[0])
        if components._BY_NAME[name]["Cp_form"]:
            gas = mixture.conductivity(T_gas, [1.0], rho=1e5 / (8.314 * T_gas), accept_poor=True)
            assert math.isfinite(gas) and 0.001 < gas < 1.0, (name, gas)
        else:
            message = f"no published ideal-gas heat capacity for {re.escape(name)}.*Cp=\\[...\\]"
            with pytest.raises(ValueError, match=message):
                mixture.conductivity(T_gas, [1.0], rho=1e5 / (8.314 * T_gas))
            with pytest.raises(ValueError, match="Mixture.from_chemicals"):
                mixture.evaluate([T_gas], [1.0], rho=[40.0])


def test_the_usual_spelling_of_each_resolves_to_its_registry_number_and_none_to_another():
    found = {spelling: components.find(spelling) for spelling, _ in EVERYDAY}
    right = [spelling for spelling, cas in EVERYDAY if found[spelling] is not None and row_of(cas) == found[spelling]]
    wrong = [(spelling, found[spelling]) for spelling, cas in EVERYDAY
             if found[spelling] is not None and row_of(cas) != found[spelling]]
    assert wrong == []
    assert len(right) >= 140 and {cas for spelling, cas in EVERYDAY if spelling not in right} == LEFT_OUT
