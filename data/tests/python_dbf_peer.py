#!/usr/bin/python3
"""An independent xBase reader and writer (Debian's python3-dbf) for the
table access layer's tests.

  python_dbf_peer.py read FILE.DBF           one line per record: the deletion
                                             flag, then every field, tab-separated
  python_dbf_peer.py make-recipes FILE.DBF   a recipe table with six recipes, the
                                             fourth of them deleted
"""
import datetime
import os
import sys

import dbf

# The recipe table's fields and indexes, from the schema shipped with the
# demo data (tests/recipe_schema.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from recipe_schema import read_schema  # noqa: E402
RECIPE_FIELDS, _ = read_schema()

RECIPES = [
    (12, "Pancakes", "Breakfast", ["Flour, 2 cups", "Eggs, 3 large", "Milk"], 20),
    (-5, "Apple Pie", "Dessert", ["Apples, 6", "Sugar"], 90),
    (7, "Bread", "Baking", ["Flour, 4 cups", "Yeast", "Salt"], 180),
    (3, "Old Soup", "Soup", ["Water"], 5),
    (999, "Apple Pie", "Baking", ["Apples, 4", "Butter"], 75),
    (0, "Bartholomew's Grand Fruit Cake", "Dessert", ["Raisins", "3 large eggs"], 240),
]


def text(value):
    if value is None:
        return ""
    if isinstance(value, str):
        return value.rstrip()
    if isinstance(value, datetime.date):
        return value.strftime("%Y%m%d")
    return str(value)


def read(path):
    table = dbf.Table(path)
    table.open()
    for record in table:
        flag = "*" if dbf.is_deleted(record) else " "
        print("\t".join([flag] + [text(record[name]) for name in table.field_names]))
    table.close()


def make_recipes(path):
    layout = "; ".join("%s N(%d,%d)" % (n, w, d) if k == "N" else "%s C(%d)" % (n, w)
                       for n, k, w, d in RECIPE_FIELDS)
    table = dbf.Table(path, layout, dbf_type="db3", codepage="cp437")
    table.open(dbf.READ_WRITE)
    for number, name, category, items, minutes in RECIPES:
        values = {"number": number, "name": name, "catagory": category, "preptime": minutes,
                  "how1": "Mix everything.", "hint1": "Serve warm", "remarks": "from the old book"}
        for k, item in enumerate(items, 1):
            values["item%d" % k] = item
        table.append(values)
    dbf.delete(table[3])
    table.close()


def main():
    command, path = sys.argv[1], sys.argv[2]
    {"read": read, "make-recipes": make_recipes}[command](path)


if __name__ == "__main__":
    main()
