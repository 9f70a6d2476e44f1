"""`recipes --find` on the demo recipes (imported as the demo's first start
imports them, cutting the one too long) and four recipes with accented
letters, held to a scan of its own: every record of `xbtool dump` read back
from its escapes, decoded from code page 437, each text field folded
(accents dropped through Unicode's decomposition, capitals lowered) and
searched for every word. A table of cases: a word in each kind of field,
several words, capitals and small letters, accented letters typed and
plain ones, words no recipe holds.

    test_find.py RECIPES XBTOOL DEMO_MEALMASTER ACCENTED_MEALMASTER SCHEMA
"""
import os
import subprocess
import sys
import tempfile
import unicodedata
import unittest

RECIPES = XBTOOL = DEMO = ACCENTED = SCHEMA = None

CASES = [
    # Each of these words stands in one kind of field only.
    ("a word of names", ["scrambled"]),
    ("a category", ["Soups"]),
    ("an ingredient", ["yogurt"]),
    ("a word of the instructions", ["whisk"]),
    ("a word of the hints", ["freezes"]),
    ("a word of the remarks", ["servings"]),
    # Words of several kinds of field.
    ("a word of many fields", ["bread"]),
    ("inside longer words", ["ana"]),
    ("several words in one field", ["apple pie"]),
    ("several words in several fields", ["chicken", "rice", "onion"]),
    ("capitals", ["LEMON"]),
    ("capitals and small letters mixed", ["ChOcOlAtE"]),
    ("a plain word for accented text", ["jalapeno"]),
    ("accented letters typed", ["crème", "fraîche"]),
    ("an accented capital typed", ["ÉCLAIRS"]),
    ("a capital the code page lacks", ["CRÈME"]),
    ("a plain capital for accented text", ["PATISSERIE"]),
    ("an accented letter typed for plain text", ["bréad"]),
    ("a word and its accented twin", ["cafe", "CAFÉ"]),
    ("punctuation", ["1/2"]),
    ("nothing holds it", ["kohlrabi"]),
    ("nothing holds both", ["banana", "lentil"]),
]


def folded(text):
    decomposed = unicodedata.normalize("NFD", text)
    return "".join(c for c in decomposed if not unicodedata.combining(c)).lower()


def unescaped(field):
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[field[i + 1]])
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def text_fields():
    """The places of the character fields among a record's fields."""
    fields = []
    with open(SCHEMA, encoding="ascii") as schema:
        for line in schema:
            words = line.split()
            if words and words[0] == "field":
                fields.append(words[2] == "C")
    return fields


def dumped_recipes(folder):
    """Every live recipe of the table: (record, number, name, category, the folded text fields)."""
    dump = subprocess.run([XBTOOL, "dump", os.path.join(folder, "RECIPES.DBF")], capture_output=True, check=True)
    is_text = text_fields()
    recipes = []
    for line in dump.stdout.decode("cp437").split("\n"):
        if not line:
            continue
        columns = line.split("\t")
        record, flag, fields = int(columns[0]), columns[1], [unescaped(f) for f in columns[2:]]
        if flag == "*":
            continue
        texts = [folded(f) for f, text in zip(fields, is_text) if text]
        recipes.append((record, int(fields[0]), fields[1], fields[2], texts))
    return recipes


def expected_lines(recipes, arguments):
    words = [folded(w) for argument in arguments for w in argument.split()]
    holding = [r for r in recipes if all(any(w in t for t in r[4]) for w in words)]
    holding.sort(key=lambda r: (r[1], r[0]))
    return "".join(f"{number}\t{name}\t{category}\n" for _, number, name, category, _ in holding)


class FindTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        for source, options in ((DEMO, ["--cut"]), (ACCENTED, [])):
            subprocess.run([RECIPES, "--import", *options, source], cwd=cls.folder.name, check=True,
                           capture_output=True)
        cls.recipes = dumped_recipes(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_table_holds_the_demo_recipes_and_the_accented_ones(self):
        self.assertEqual(len(self.recipes), 47 + 4)
        self.assertIn("Crème Brûlée", [r[2] for r in self.recipes])

    def test_find_gives_the_recipes_the_scan_of_the_dump_finds(self):
        found_any = nothing_found = 0
        for what, arguments in CASES:
            with self.subTest(what, words=arguments):
                run = subprocess.run([RECIPES, "--find", *arguments], cwd=self.folder.name, capture_output=True)
                expected = expected_lines(self.recipes, arguments)
                self.assertEqual(run.stdout.decode("utf-8"), expected)
                self.assertEqual(run.returncode, 0 if expected else 1)
                self.assertEqual(run.stderr, b"")
                found_any += bool(expected)
                nothing_found += not expected
        self.assertGreaterEqual(found_any, 15, "the cases find something")
        self.assertGreaterEqual(nothing_found, 2)

    def test_the_search_changes_nothing_in_the_folder(self):
        def files():
            contents = {}
            for name in sorted(os.listdir(self.folder.name)):
                with open(os.path.join(self.folder.name, name), "rb") as f:
                    contents[name] = f.read()
            return contents
        before = files()
        subprocess.run([RECIPES, "--find", "bread"], cwd=self.folder.name, capture_output=True, check=True)
        self.assertEqual(files(), before)


if __name__ == "__main__":
    RECIPES, XBTOOL, DEMO, ACCENTED, SCHEMA = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1])
