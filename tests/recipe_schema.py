"""The recipe table's fields and indexes as the schema shipped with the demo
data gives them (data/demo/recipes.schema, the form xbtool load reads), for
the tests that make or read recipe tables with programs other than the
suite's."""

import os

SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "recipes.schema")


def read_schema(path=SCHEMA):
    """The fields as (name, type, width, decimals) and the index expressions,
    in the schema's order."""
    fields, indexes = [], []
    with open(path) as f:
        for line in f:
            words = line.split("#")[0].split()
            if words and words[0] == "field":
                fields.append((words[1], words[2], int(words[3]), int(words[4]) if len(words) > 4 else 0))
            elif words and words[0] == "index":
                indexes.append(" ".join(words[2:]))
    return fields, indexes
