-- Goods saved by the goods dialog or the import kept their base unit by ID only, and the reports
-- read its name from UnitName0: give those goods the name of the unit they point at.
UPDATE AAAAAFT SET UnitName0 = (SELECT n.LongName FROM AAAAAFN n WHERE n.SelfID = AAAAAFT.UnitID),
                   UnitName = (SELECT n.LongName FROM AAAAAFN n WHERE n.SelfID = AAAAAFT.UnitID)
WHERE IFNULL(UnitID, '') <> ''
  AND EXISTS (SELECT 1 FROM AAAAAFN n WHERE n.SelfID = AAAAAFT.UnitID AND IFNULL(n.LongName, '') <> '');
