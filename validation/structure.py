"""A molecule's atoms and bonds from its SMILES (Weininger 1988; chemicals' ``smiles`` of a
registry number), for the component table's structure checks: hydrogens on each atom, the
carbon skeleton's longest chain, the two carbons' substituents of an ethane-series halocarbon.

Reads the OpenSMILES subset chemicals writes: the organic-subset atoms with implicit hydrogens at
their lowest normal valence, bracket atoms with an explicit hydrogen count, aromatic atoms in
lower case, bonds - = # : (and / \\ read as single), branches, ring closures (digits and %nn)
and '.' between disconnected parts. Charges and stereo marks are read past.
"""
import re

VALENCES = {"B": (3,), "C": (4,), "N": (3, 5), "O": (2,), "P": (3, 5), "S": (2, 4, 6), "F": (1,), "Cl": (1,),
            "Br": (1,), "I": (1,)}
BOND_ORDERS = {"-": 1.0, "=": 2.0, "#": 3.0, ":": 1.5, "/": 1.0, "\\": 1.0}
_TOKEN = re.compile(r"\[[^\]]+\]|Cl|Br|[BCNOPSFI]|[bcnops]|%\d\d|\d|[-=#:/\\]|[().]")
_BRACKET = re.compile(r"\[(?P<isotope>\d*)(?P<element>[A-Z][a-z]?|[bcnops])(?P<chiral>@*)(?:H(?P<h>\d*))?")


class Molecule:
    """Atoms (element symbols, aromatic ones capitalised), their hydrogen counts, and bonds as
    {atom: {neighbour: bond order}}."""

    def __init__(self, smiles):
        self.elements, self.hydrogens, self.aromatic, self.bonds = [], [], [], []
        self._explicit_h = []
        self._read(smiles)
        for atom, explicit in enumerate(self._explicit_h):
            self.hydrogens.append(explicit if explicit is not None else self._implicit_hydrogens(atom))

    def _read(self, smiles):
        position, previous, branches, rings, bond = 0, None, [], {}, None
        for token in _TOKEN.finditer(smiles):
            if token.start() != position:
                raise ValueError(f"cannot read {smiles!r} at {smiles[position:]!r}")
            position, text = token.end(), token.group()
            if text == "(":
                branches.append(previous)
            elif text == ")":
                previous = branches.pop()
            elif text == ".":
                previous = None
            elif text in BOND_ORDERS:
                bond = BOND_ORDERS[text]
            elif text[0].isdigit() or text[0] == "%":
                if text in rings:
                    other, ring_bond = rings.pop(text)
                    self._bond(previous, other, bond or ring_bond)
                else:
                    rings[text] = (previous, bond)
                bond = None
            else:
                atom = self._atom(text)
                if previous is not None:
                    self._bond(previous, atom, bond)
                previous, bond = atom, None
        if position != len(smiles) or branches or rings:
            raise ValueError(f"cannot read {smiles!r}")

    def _atom(self, text):
        explicit = None
        if text.startswith("["):
            match = _BRACKET.match(text)
            if match is None:
                raise ValueError(f"cannot read the atom {text}")
            symbol, explicit = match.group("element"), int(match.group("h") or (1 if match.group("h") == "" else 0))
        else:
            symbol = text
        self.elements.append(symbol.capitalize() if symbol.islower() else symbol)
        self.aromatic.append(symbol.islower())
        self._explicit_h.append(explicit)
        self.bonds.append({})
        return len(self.elements) - 1

    def _bond(self, a, b, order):
        if order is None:
            order = 1.5 if self.aromatic[a] and self.aromatic[b] else 1.0
        self.bonds[a][b] = self.bonds[b][a] = order

    def _implicit_hydrogens(self, atom):
        valences = VALENCES.get(self.elements[atom])
        if valences is None:
            return 0
        used = sum(self.bonds[atom].values())
        if self.aromatic[atom]:
            used = len(self.bonds[atom]) + 1  # one bond of the aromatic system beside the sigma bonds
        for valence in valences:
            if valence >= used:
                return int(round(valence - used))
        return 0

    def formula_counts(self):
        """{element: count} with the hydrogens (deuterium read as H)."""
        counts = {}
        for element, hydrogens in zip(self.elements, self.hydrogens):
            counts[element] = counts.get(element, 0) + 1
            counts["H"] = counts.get("H", 0) + hydrogens
        return {element: count for element, count in counts.items() if count}

    def is_acyclic_saturated(self):
        """No ring and no multiple or aromatic bond."""
        bonds = sum(len(b) for b in self.bonds) // 2
        parts = self._parts()
        return not any(self.aromatic) and all(order == 1.0 for b in self.bonds for order in b.values()) \
            and bonds == len(self.elements) - parts

    def _parts(self):
        seen, parts = set(), 0
        for start in range(len(self.elements)):
            if start in seen:
                continue
            parts += 1
            stack = [start]
            while stack:
                atom = stack.pop()
                if atom not in seen:
                    seen.add(atom)
                    stack.extend(self.bonds[atom])
        return parts

    def _has_ring(self):
        return sum(len(b) for b in self.bonds) // 2 != len(self.elements) - self._parts()

    def longest_carbon_chain(self):
        """The number of carbons on the longest path through carbon-carbon bonds; None for a
        molecule with a ring."""
        if not self.is_acyclic_saturated() and self._has_ring():
            return None
        carbons = [atom for atom, element in enumerate(self.elements) if element == "C"]

        def farthest(start):
            best, stack = (1, start), [(start, None, 1)]
            while stack:
                atom, came_from, length = stack.pop()
                best = max(best, (length, atom))
                stack.extend((n, atom, length + 1) for n in self.bonds[atom]
                             if n != came_from and self.elements[n] == "C")
            return best

        if not carbons:
            return 0
        return max(farthest(farthest(carbon)[1])[0] for carbon in carbons)

    def hydrogen_on(self, elements):
        """Whether a hydrogen sits on an atom of one of the elements: one the atom carries, or an
        atom of its own bonded to it (an isotope such as deuterium, [2H], is written so)."""
        return any(element in elements and (h > 0 or any(self.elements[n] == "H" for n in self.bonds[atom]))
                   for atom, (element, h) in enumerate(zip(self.elements, self.hydrogens)))

    def substituents(self, carbon):
        """The non-carbon neighbours of a carbon as element symbols, hydrogens included."""
        return sorted([self.elements[n] for n in self.bonds[carbon] if self.elements[n] != "C"]
                      + ["H"] * self.hydrogens[carbon])
