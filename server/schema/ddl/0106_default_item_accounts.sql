-- The items the server books to where a stock bill, a production or a depreciation names no
-- account of its own: leaves under general expenses and other income, whose own accounts are
-- classes of the items the user adds. New sets get them with their seed rows.
INSERT INTO AAAAAAC("SelfID", "ParentID", "CodeName", "LongName", "NodeIndex", "ParentIndexID")
SELECT n.id, p.SelfID, n.id, n.name, 3, p.IndexID
FROM (SELECT '000040000300008' AS id, '0000400003' AS parent, '其它费用' AS name
      UNION ALL SELECT '000030000300004', '0000300003', '其它收益') n
JOIN AAAAAAC p ON p.SelfID = n.parent AND IFNULL(p.deleted, 0) = 0
WHERE NOT EXISTS (SELECT 1 FROM AAAAAAC a WHERE a.SelfID = n.id);
UPDATE AAAAAAC SET NodeSum = (SELECT COUNT(*) FROM AAAAAAC c WHERE c.ParentID = AAAAAAC.SelfID AND c.SelfID <> AAAAAAC.SelfID AND c.deleted = 0),
  NodeCount = (SELECT COUNT(*) FROM AAAAAAC c WHERE c.ParentID = AAAAAAC.SelfID AND c.SelfID <> AAAAAAC.SelfID AND c.deleted = 0)
WHERE SelfID IN ('0000400003', '0000300003');
INSERT OR IGNORE INTO AAAAAAF("LongName", "AccountID", "Explain")
SELECT r.role, r.id, r.name FROM (SELECT 'ACCOUNT_OTHER_EXPENSE_ID' AS role, '000040000300008' AS id, '其它费用' AS name
      UNION ALL SELECT 'ACCOUNT_OTHER_GAIN_ID', '000030000300004', '其它收益') r
WHERE EXISTS (SELECT 1 FROM AAAAAAC a WHERE a.SelfID = r.id AND a.NodeSum = 0);
