"""The spellings people type, against the registry number each means (chemicals' identifier databank,
CoolProp's fluids, ASHRAE 34): abbreviations, refrigerant numbers with their prefixes, handbook names and
formulas. None may land on a wrong compound; an ambiguous one is refused with its candidates; a formula
is read as written, its capitals marking the element symbols."""
import pytest

from conductivity_tools import components
from conductivity_tools.components import UnknownComponentError, table_name

SPELLINGS = [  # (spelling, CAS registry number)
    # solvents (the ACS Style Guide's abbreviations)
    ("MeOH", "67-56-1"), ("EtOH", "64-17-5"), ("IPA", "67-63-0"), ("isopropyl alcohol", "67-63-0"),
    ("MEK", "78-93-3"), ("MIBK", "108-10-1"), ("THF", "109-99-9"), ("DCM", "75-09-2"), ("MTBE", "1634-04-4"),
    ("DMSO", "67-68-5"), ("DMF", "68-12-2"), ("NMP", "872-50-4"), ("DMAc", "127-19-5"), ("EtOAc", "141-78-6"),
    ("AcOH", "64-19-7"), ("DME", "115-10-6"), ("MeCN", "75-05-8"), ("isobutanol", "78-83-1"),
    ("tert-butanol", "75-65-0"), ("methylene chloride", "75-09-2"),
    # gas processing (GPSA, Kohl and Nielsen)
    ("C1", "74-82-8"), ("C2", "74-84-0"), ("C3", "74-98-6"), ("iC4", "75-28-5"), ("nC4", "106-97-8"),
    ("iC5", "78-78-4"), ("nC5", "109-66-0"), ("neoC5", "463-82-1"), ("C6", "110-54-3"), ("C7", "142-82-5"),
    ("C8", "111-65-9"), ("C9", "111-84-2"), ("C10", "124-18-5"), ("nc4", "106-97-8"), ("IC4", "75-28-5"),
    ("C2=", "74-85-1"), ("C3=", "115-07-1"), ("MEG", "107-21-1"), ("DEG", "111-46-6"), ("TEG", "112-27-6"),
    ("TREG", "112-60-7"), ("MEA", "141-43-5"), ("DEA", "111-42-2"), ("MDEA", "105-59-9"), ("DIPA", "110-97-4"),
    ("DGA", "929-06-6"), ("AMP", "124-68-5"), ("PZ", "110-85-0"),
    # handbook names
    ("ethylene oxide", "75-21-8"), ("EO", "75-21-8"), ("propylene oxide", "75-56-9"), ("PO", "75-56-9"),
    ("vinyl chloride", "75-01-4"), ("VCM", "75-01-4"), ("methyl chloride", "74-87-3"),
    ("methyl bromide", "74-83-9"), ("isobutylene", "115-11-7"), ("propylene glycol", "57-55-6"),
    ("furfural", "98-01-1"), ("styrene", "100-42-5"), ("ethylene glycol", "107-21-1"), ("toluol", "108-88-3"),
    ("benzol", "71-43-2"), ("sulphur hexafluoride", "2551-62-4"), ("sulphur dioxide", "7446-09-5"),
    # refrigerants: ASHRAE 34's numbers with and without the prefixes of their composition
    ("R-134a", "811-97-2"), ("R134a", "811-97-2"), ("HFC-134a", "811-97-2"), ("HFC134a", "811-97-2"),
    ("hfc-134a", "811-97-2"), ("HCFC-22", "75-45-6"), ("R-22", "75-45-6"), ("CFC-12", "75-71-8"),
    ("CFC-11", "75-69-4"), ("HFC-32", "75-10-5"), ("HFC-125", "354-33-6"), ("R-125", "354-33-6"),
    ("HFC-143a", "420-46-2"), ("HFC-152a", "75-37-6"), ("HFC-245fa", "460-73-1"), ("R-245fa", "460-73-1"),
    ("HFO-1234yf", "754-12-1"), ("R-1234yf", "754-12-1"), ("R1234yf", "754-12-1"),
    ("HFO-1234ze(E)", "29118-24-9"), ("R-1234ze(E)", "29118-24-9"), ("HCFO-1233zd(E)", "102687-65-0"),
    ("HCFC-123", "306-83-2"), ("HCFC-141b", "1717-00-6"), ("PFC-14", "75-73-0"), ("R-14", "75-73-0"),
    ("HC-290", "74-98-6"), ("R-290", "74-98-6"), ("R-600a", "75-28-5"), ("R-744", "124-38-9"),
    ("R-717", "7664-41-7"), ("RC318", "115-25-3"), ("R-227ea", "431-89-0"), ("HFC-227ea", "431-89-0"),
    # siloxanes (M/D notation)
    ("MM", "107-46-0"), ("HMDSO", "107-46-0"), ("MDM", "107-51-7"), ("MD2M", "141-62-8"), ("MD3M", "141-63-9"),
    ("D4", "556-67-2"), ("D5", "541-02-6"), ("D6", "540-97-6"),
    # formulas: condensed ones name one isomer; one-case ones are read in every way and name the one row
    ("C2H5OH", "64-17-5"), ("CH3OH", "67-56-1"), ("CH3COOH", "64-19-7"), ("CH3COCH3", "67-64-1"),
    ("CO2", "124-38-9"), ("co2", "124-38-9"), ("hcl", "7647-01-0"), ("HCL", "7647-01-0"), ("HCl", "7647-01-0"),
    ("CO", "630-08-0"), ("NO", "10102-43-9"), ("HF", "7664-39-3"), ("CS2", "75-15-0"), ("SF6", "2551-62-4"),
    ("sf6", "2551-62-4"), ("h2s", "7783-06-4"), ("Co", "7440-48-4"), ("Po", "7440-08-6"), ("D2O", "7789-20-0"),
    ("n2", "7727-37-9"), ("N2", "7727-37-9"), ("o2", "7782-44-7"), ("h2", "1333-74-0"), ("ar", "7440-37-1"),
    ("AR", "7440-37-1"), ("he", "7440-59-7"), ("HE", "7440-59-7"), ("nh3", "7664-41-7"), ("so2", "7446-09-5"),
    ("no2", "10102-44-0"), ("n2o", "10024-97-2"), ("cos", "463-58-1"), ("hcn", "74-90-8"), ("ccl4", "56-23-5"),
    ("chcl3", "67-66-3"), ("nf3", "7783-54-2"), ("D2", "7782-39-0"),
    # names as they stood
    ("methane", "74-82-8"), ("Carbon Dioxide", "124-38-9"), ("n_butane", "106-97-8"), ("isopentane", "78-78-4"),
    ("74-82-8", "74-82-8"), ("steam", "7732-18-5"), ("heavy water", "7789-20-0"),
]


@pytest.mark.parametrize("spelling, cas", SPELLINGS)
def test_a_spelling_lands_on_its_compound(spelling, cas):
    assert components._BY_NAME[table_name(spelling)]["CAS"] == cas


@pytest.mark.parametrize("spelling, candidates", [
    ("DMA", ["dimethyl amine", "n,n-dimethylacetamide"]),  # dimethylamine or dimethylacetamide
    ("C4", ["n-butane", "isobutane"]), ("C5", ["n-pentane", "2-methylbutane"]),
    ("co", ["carbon monoxide", "cobalt"]),                   # one case: CO or Co, both rows
    ("C4H10", ["n-butane", "isobutane"]),
])
def test_an_ambiguous_spelling_is_refused_with_its_candidates(spelling, candidates):
    with pytest.raises(UnknownComponentError, match="fits several components") as raised:
        table_name(spelling)
    assert all(candidate in str(raised.value) for candidate in candidates)


@pytest.mark.parametrize("spelling", ["No", "Hf", "Cs2", "Nh3", "TEA", "LPG", "R-410A"])
def test_a_formula_is_read_as_written_and_no_spelling_is_stretched_to_a_wrong_row(spelling):
    """"No" is nobelium, "Hf" hafnium, "Cs2" dicaesium: rows the table lacks, never NO, HF or CS2;
    TEA (triethanolamine or triethylamine), LPG and a blend are no one row."""
    with pytest.raises(UnknownComponentError, match="no component"):
        table_name(spelling)


def test_every_abbreviation_of_the_generator_lands_on_its_row():
    pytest.importorskip("chemicals")
    from validation import component_names

    row_of = {row.CAS: row.name for row in components.components()}
    wrong = [(spelling, cas, components.find(spelling)) for by_cas in component_names.ABBREVIATIONS.values()
             for cas, spellings in by_cas.items() for spelling in spellings
             if cas in row_of and spelling not in ("DMA", "C4", "C5") and components.find(spelling) != row_of[cas]]
    assert wrong == []


@pytest.mark.parametrize("misspelling, first", [
    # a known form with a letter lost, doubled, or swapped with its neighbour
    ("metanol", "methanol"), ("etahne", "ethane"), ("tolune", "toluene"), ("nitrogn", "nitrogen"),
    ("cycloheaxne", "cyclohexane"), ("acteonitrile", "acetonitrile"), ("dmiethylamine", "dimethyl amine"),
    ("diemthyl carbonate", "dimethyl carbonate"), ("xneon", "xenon"), ("n-hpetane", "n-heptane"),
    ("isopropanoll", "2-propanol"), ("74-28-8", "methane"),
    # a known form cut short, or run on past its end
    ("n-heptan", "n-heptane"), ("cyclohexan", "cyclohexane"), ("dichloromethan", "dichloromethane"),
    ("methan", "methane"), ("isobutan", "isobutane"), ("carbon dioxid", "carbon dioxide"),
    ("isopropanol alcohol", "2-propanol"), ("acetonee", "acetone"),
    # abbreviations: one letter more, or two swapped
    ("MEK2", "methyl ethyl ketone"), ("THFF", "tetrahydrofuran"), ("MTBEE", "tert-butyl methyl ether"),
    ("MEDA", "n-methyldiethanolamine"), ("TERG", "tetraethylene glycol"), ("HDMSO", "hexamethyldisiloxane"),
    ("M2DM", "decamethyltetrasiloxane"), ("EOtH", "ethanol"),
    # refrigerant numbers
    ("R32a", "difluoromethane"), ("R-13a4", "1,1,1,2-tetrafluoroethane"), ("HFO-1234fy", "2,3,3,3-tetrafluoropropene"),
])
def test_a_misspelt_known_form_lists_its_row_first_among_the_close_matches(misspelling, first):
    with pytest.raises(UnknownComponentError, match="close matches: ") as raised:
        table_name(misspelling)
    listed = str(raised.value).split("close matches: ")[1].split(". ")[0]
    first_listed = listed.split(", ")[0]
    assert first_listed == first or first_listed.endswith(f" ({first})"), listed


def test_the_close_matches_rank_by_edits_a_swap_of_neighbours_costing_less_than_another_edit():
    from conductivity_tools.spellings import closeness, edit_cost

    assert edit_cost("mdea", "mdea") == 0 and edit_cost("meda", "mdea") < edit_cost("meda", "mea") == 1
    assert edit_cost("kitten", "sitting") == 3 == edit_cost("sitting", "kitten")  # the textbook Levenshtein case
    assert closeness("methan", "methane") < closeness("methan", "methanol") < edit_cost("methan", "methanol")  # cut short
    assert closeness("mek2", "mek") < 1 and closeness("c2", "c2h6") == edit_cost("c2", "c2h6")  # too short to start one
