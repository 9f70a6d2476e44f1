#!/usr/bin/python3
"""Interoperability with Debian's python3-dbf: a table the kit writes reads
correctly there, and a recipe table written there opens in the kit, gets its
six indexes and checks clean. Usage: python_dbf_interop.py XBTOOL"""
import os
import subprocess
import sys
import tempfile

import dbf

XBTOOL = sys.argv[1]

# The recipe table's fields and indexes, from the schema shipped with the
# demo data (tests/recipe_schema.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from recipe_schema import read_schema  # noqa: E402
FIELDS, INDEXES = read_schema()

ROWS = [
    (5, "Bread", "Baking", "Flour, 2 cups", "Salt", "Yeast"),
    (-12, "Apple Pie", "Dessert", "Apples, 6", "Sugar", ""),
    (0, "Apple", "Fruit", "Apple", "", ""),
    (999, "Zucchini Soup", "Soup", "Zucchini, 3", "Stock", "Onion"),
    (5, "Apple", "Dessert", "Apple, 2", "Cream", ""),
]


def run(*args):
    done = subprocess.run([XBTOOL] + list(args), capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit("xbtool %s failed: %s%s" % (" ".join(args), done.stdout, done.stderr))
    return done.stdout


def kit_writes_python_reads(work):
    schema = os.path.join(work, "recipes.schema")
    with open(schema, "w") as f:
        for name, kind, width, dec in FIELDS:
            f.write("field %s %s %d %d\n" % (name, kind, width, dec))
        for k, expr in enumerate(INDEXES, 1):
            f.write("index RECIPES%d.NTX %s\n" % (k, expr))
    rows = os.path.join(work, "rows.tsv")
    with open(rows, "w") as f:
        for number, name, cat, i1, i2, i3 in ROWS:
            values = [str(number), name, cat, i1, i2, i3] + [""] * 29 + ["30", "remark"]
            f.write("\t".join(values) + "\n")
    data = os.path.join(work, "RECIPES.DBF")
    run("load", schema, rows, data)
    run("check", data, *[os.path.join(work, "RECIPES%d.NTX" % k) for k in range(1, 7)])
    table = dbf.Table(data)
    table.open()
    assert len(table) == len(ROWS), len(table)
    assert table.record_length == 1691, table.record_length
    for record, (number, name, cat, i1, i2, i3) in zip(table, ROWS):
        assert record.number == number, (record.number, number)
        assert record.name.rstrip() == name, record.name
        assert record.catagory.rstrip() == cat
        assert record.item1.rstrip() == i1
        assert record.preptime == 30
        assert record.remarks.rstrip() == "remark"
        assert not dbf.is_deleted(record)
    table.close()


def python_writes_kit_indexes(work):
    data = os.path.join(work, "PYREC.DBF")
    layout = "; ".join("%s %s(%d,%d)" % (n, k, w, d) if k == "N" else "%s C(%d)" % (n, w) for n, k, w, d in FIELDS)
    table = dbf.Table(data, layout, dbf_type="db3", codepage="cp437")
    table.open(dbf.READ_WRITE)
    for number, name, cat, i1, i2, i3 in ROWS:
        values = {"number": number, "name": name, "catagory": cat, "item1": i1, "item2": i2, "item3": i3,
                  "preptime": 10}
        table.append(values)
    dbf.delete(table[2])
    table.close()
    ntx = [os.path.join(work, "PYREC%d.NTX" % k) for k in range(1, 7)]
    for path, expr in zip(ntx, INDEXES):
        run("index", data, path, expr)
    run("check", data, *ntx)
    lines = run("dump", data, ntx[0]).splitlines()
    numbers = [int(line.split("\t")[2]) for line in lines]
    assert numbers == sorted(n for n, *_ in ROWS), numbers
    flags = {line.split("\t")[0]: line.split("\t")[1] for line in lines}
    assert flags["3"] == "*", flags        # deleted there, and its key kept here
    names = [line.split("\t")[3] for line in run("dump", data, ntx[1]).splitlines()]
    assert names == ["Apple", "Apple", "Apple Pie", "Bread", "Zucchini Soup"], names
    # The kit packs it, and python3-dbf still reads it.
    run("pack", data, *ntx)
    run("check", data, *ntx)
    table = dbf.Table(data)
    table.open()
    assert len(table) == len(ROWS) - 1
    assert [r.number for r in table] == [5, -12, 999, 5]
    table.close()


def main():
    with tempfile.TemporaryDirectory() as work:
        kit_writes_python_reads(work)
        python_writes_kit_indexes(work)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
