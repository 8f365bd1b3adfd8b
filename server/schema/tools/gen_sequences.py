#!/usr/bin/env python3
"""Prints the triggers that make groups of tables share one identity sequence (used once to
write a migration; the output is committed)."""

GROUPS = {
    # one BillID sequence for the three bill masters (an order is loaded by its negated ID)
    'BillID': ['AAAAABG', 'AAAAABJ', 'AAAAABK'],
    # one BillDetailID sequence for every line table, so that a line keeps its ID when it moves
    'BillDetailID': ['AAAAAAP', 'AAAAAAR', 'AAAAAAT', 'AAAAAAX', 'AAAAAAZ', 'AAAAABB',
                     'AAAABXM', 'AAAABXQ', 'AAAABXU', 'AAAABXY', 'AAAABYC', 'AAAABYG',
                     'AAAABYK', 'AAAABYO', 'AAAABXI'],
}

for key, tables in GROUPS.items():
    for t in tables:
        print("INSERT INTO sqlite_sequence(name, seq) SELECT '%s', 0 "
              "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = '%s');" % (t, t))
    names = ', '.join("'%s'" % t for t in tables)
    print("UPDATE sqlite_sequence SET seq = (SELECT MAX(seq) FROM sqlite_sequence WHERE name IN (%s)) "
          "WHERE name IN (%s);" % (names, names))
    for t in tables:
        others = ', '.join("'%s'" % o for o in tables if o != t)
        print('CREATE TRIGGER "seq_%s" AFTER INSERT ON %s BEGIN\n'
              '  UPDATE sqlite_sequence SET seq = NEW."%s" WHERE name IN (%s) AND seq < NEW."%s";\n'
              'END;' % (t, t, key, others, key))
