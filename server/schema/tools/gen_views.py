#!/usr/bin/env python3
"""Prints the views migration (used once; the output is committed)."""
import os
import sys
sys.path.insert(0, os.path.dirname(__file__))
from gen_ddl import LINE  # noqa: E402

cols = ', '.join('"%s"' % c for c in LINE)


def union(tables, where=None):
    parts = []
    for t in tables:
        w = (' WHERE ' + where[t]) if where and t in where else ''
        parts.append('SELECT %s FROM %s%s' % (cols, t, w))
    return '\nUNION ALL '.join(parts)


print("""-- Views: the lines of every posted bill (<BILL_ALL>), the posted goods lines (AAAACAX), the
-- card views, the bill-type list, and the codes some screens spell with one letter missing.""")
print('CREATE VIEW SRV_BillAllLines AS\n' + union(
    ['AAAAABB', 'AAAAAAP', 'AAAAAAT', 'AAAAAAZ', 'AAAAAAN'],
    {'AAAAAAN': '"Orientation" <> 0'}) + ';')
print('CREATE VIEW AAAACAX AS\n' + union(['AAAAABB', 'AAAAAAP', 'AAAAAAT']) + ';')
print('''CREATE VIEW AAAACBD AS
SELECT A.*, T."MemberTypeName", T."Discount", T."IsSaveCard", T."MinRecharge"
FROM AAAAACW A LEFT JOIN AAAAACZ T ON T."MemberTypeID" = A."MemberTypeID";''')
# Points are worth Money per PerIntegral points (the one rebate rule row).
rate = '(SELECT CASE WHEN "PerIntegral" <> 0 THEN "Money" / "PerIntegral" ELSE 0 END FROM AAAAACR LIMIT 1)'
money = []
for f in ['IntegralFirst', 'IntegralIncSumTo', 'IntegralDecSumTo', 'IntegralSumTo',
          'IntegralLastSumTo']:
    money.append('IFNULL(A."%s" * %s, 0) AS "%sMoney"' % (f, rate, f))
value = '(A."IntegralFirst" + A."IntegralIncSumTo" - A."IntegralDecSumTo")'
print('''CREATE VIEW AAAACBE AS
SELECT A.*, T."MemberTypeName", P."LongName", S."BaseMoney",
  %s AS "IntegralSumValue", IFNULL(%s * %s, 0) AS "IntegralSumValueMoney",
  %s
FROM AAAAACW A
LEFT JOIN AAAAACZ T ON T."MemberTypeID" = A."MemberTypeID"
LEFT JOIN AAAAABY P ON P."SelfID" = A."ClientID"
LEFT JOIN AAAAACS S ON S."MemberTypeID" = A."MemberTypeID";''' % (value, value, rate, ',\n  '.join(money)))
print('CREATE VIEW AAAACBT AS SELECT Y.*, Y."STBillID" AS "BillID" FROM AAAABYW Y;')
print('CREATE VIEW "BillType" AS SELECT "BillType", "SelfID", "LongName", "ShortName", "Memo", '
      '"NodeSum" FROM AAAAABQ;')
for alias, table in [('AAAACZ', 'AAAAACZ'), ('AAAACC', 'AAAAACC'), ('AAAADF', 'AAAAADF')]:
    print('CREATE VIEW %s AS SELECT * FROM %s;' % (alias, table))
